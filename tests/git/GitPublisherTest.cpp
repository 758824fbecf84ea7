// Publishing into a Git branch, against real repositories: in a folder, over
// ssh to the test sshd (a plain account, and git-shell), and over https
// through git's http-backend behind Apache. What the branch holds is read
// back with git itself.

#include "git/GitPublisher.h"

#include "sftp/KnownHosts.h"
#include "tests/ftp/support/TestCertificates.h"
#include "tests/sftp/support/SshServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"
#include "tests/webdav/support/ApacheServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using davtest::Git;
using vx::GitError;
using vx::GitPublisher;

namespace {

// Git takes `-c` settings only ahead of the subcommand, so callers write kAuthor + {"commit",
// ...}. The identity then holds for that one command, with no configuration file needed, and
// differs from the publisher's "Page Maker".
const QStringList kAuthor{QStringLiteral("-c"), QStringLiteral("user.name=Someone Else"), QStringLiteral("-c"),
                          QStringLiteral("user.email=else@localhost")};

// The upper bound of bounded() is exclusive, so values run from 0 to 255 and zero bytes and line
// ends can occur. The array starts uninitialized because the loop overwrites every byte.
QByteArray randomBytes(int size) {
  QByteArray b(size, Qt::Uninitialized);
  for (char &c : b) c = static_cast<char>(QRandomGenerator::global()->bounded(256));
  return b;
}

// What a repository's branch holds, read with git.
QByteArray show(const QString &bare, const QString &what) {
  // `what` is a revision and path such as "main:docs/page.html". The bytes come back untrimmed, so
  // a changed line end or a missing last newline shows up in a comparison.
  QString why;
  QByteArray out;
  // A failure comes back as the reason in brackets instead of an empty array, so an EXPECT_EQ on
  // the contents fails and prints why git could not read them.
  if (!Git({QStringLiteral("show"), what}, bare, why, &out)) return "(" + why.toUtf8() + ")";
  return out;
}

// The commit id that `what` resolves to, or an empty string when it does not resolve. Tests rely
// on the empty result: an empty "main~1" on a branch that exists means its tip has no parent.
QString rev(const QString &bare, const QString &what) {
  QString why;
  QByteArray out;
  if (!Git({QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("-q"), what}, bare, why, &out))
    return {};
  return QString::fromLatin1(out.trimmed());
}

// The files a commit changed, sorted.
QStringList touched(const QString &bare, const QString &commit) {
  QString why;
  QByteArray out;
  // The empty --format drops the commit header and leaves only paths, counted from the top of the
  // repository. The result of Git() is not looked at: if it printed nothing, the list is empty and
  // does not match the names a test expects. For a first commit git lists every file as added.
  Git({QStringLiteral("show"), QStringLiteral("--name-only"), QStringLiteral("--format="), commit}, bare, why, &out);
  QStringList files = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  files.sort();
  return files;
}

// A commit of someone else's on the branch, as another clone pushes it.
bool pushFromElsewhere(const QString &bare, const QString &branch, const QString &file, const QByteArray &bytes,
                       QString &why) {
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/vx-git-other-XXXXXX"));
  // The clone goes into a subfolder that git creates itself. The whole temporary folder disappears
  // on return, so only what was pushed remains.
  const QString w = work.path() + QStringLiteral("/w");
  if (!Git({QStringLiteral("clone"), QStringLiteral("-q"), QStringLiteral("-b"), branch, bare, w}, work.path(), why))
    return false;
  vxtest::writeFile(w + QLatin1Char('/') + file, bytes);
  // The chain stops at the first command that fails. The clone was taken just now, so its commit
  // sits directly on the branch's tip and a plain push is accepted.
  return Git({QStringLiteral("add"), QStringLiteral(".")}, w, why) &&
         Git(kAuthor + QStringList{QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"),
                                   QStringLiteral("elsewhere")},
             w, why) &&
         Git({QStringLiteral("push"), QStringLiteral("-q"), QStringLiteral("origin"), branch}, w, why);
}

// A bare repository whose `branch` holds README.md and docs/old.txt.
bool seed(const QString &bare, const QString &branch, QString &why) {
  // With -b the bare repository's HEAD names `branch`, even before a commit exists there.
  if (!Git({QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("--bare"), QStringLiteral("-b"), branch, bare},
           QDir::tempPath(), why))
    return false;
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/vx-git-seed-XXXXXX"));
  const QString w = work.path();
  // The two files are witnesses for the tests: README.md lies outside the "docs" folder that
  // setUp() chooses, and old.txt lies inside it without being put by any publisher.
  vxtest::writeFile(w + QStringLiteral("/README.md"), "# my site\n");
  vxtest::writeFile(w + QStringLiteral("/docs/old.txt"), "from before\n");
  // The working repository starts on a branch of the same name, so the push at the end can name it
  // once for both sides. The push goes to the path directly, without a configured remote.
  return Git({QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), branch}, w, why) &&
         Git({QStringLiteral("add"), QStringLiteral(".")}, w, why) &&
         Git(kAuthor + QStringList{QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("seed")},
             w, why) &&
         Git({QStringLiteral("push"), QStringLiteral("-q"), bare, branch}, w, why);
}

// GoogleTest builds a new fixture for each test, so each one has its own home folder and its own
// place for repositories. SetUp() prepares the environment and the local files, setUp() fills in a
// publisher, run() waits for one operation, and publish() chains the operations into a whole
// publish.
class GitPublish : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running. Without a valid folder, the paths
    // built from it below would point somewhere else.
    ASSERT_TRUE(m_home.isValid());
    // git's own configuration and ~/.ssh are the test's.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/data")));
    // Without an agent, keys loaded in the developer's session cannot log in by accident; what
    // counts is the key a test puts in its own .ssh folder.
    qunsetenv("SSH_AUTH_SOCK");
    QDir().mkpath(m_home.path() + QStringLiteral("/.ssh"));
    // The page ends in CR LF on purpose of comparison: if anything on the way converted line ends,
    // the bytes read back from the branch would differ.
    vxtest::writeFile(local(QStringLiteral("page.html")), "<html><body>one</body></html>\r\n");
    // 200 * 1024 is 204800 bytes, the size that Exists() is later expected to report for the
    // picture.
    vxtest::writeFile(local(QStringLiteral("a.jpg")), randomBytes(200 * 1024));
  }

  QString home() const { return m_home.path(); }
  QString local(const QString &name) const { return m_home.path() + QStringLiteral("/html/") + name; }

  // Runs one operation to its end (bounded).
  bool run(GitPublisher &g, const std::function<void()> &op, const char *what) {
    bool done = false;
    // Connected before op() runs, so a done() emitted from within the call itself is seen too.
    const auto c = QObject::connect(&g, &GitPublisher::done, [&] { done = true; });
    op();
    // The result says only that the operation ended within 30 seconds, not that it succeeded.
    // Callers look at Ok() or Error() afterwards, and tests of refusals depend on that difference.
    const bool ended = vxtest::waitUntil([&] { return done; }, what, 30000);
    // The lambda holds a reference to the local `done`, so the connection must not outlive this
    // call: a later signal would write to a variable that is gone.
    QObject::disconnect(c);
    return ended;
  }

  // A publish of the page and its picture into "docs": open, put, commit,
  // push; false (and a failed test) where a step fails.
  bool publish(GitPublisher &g, const QStringList &files = {QStringLiteral("page.html"), QStringLiteral("a.jpg")}) {
    if (!run(g, [&] { g.Open(); }, "Open")) return false;
    EXPECT_TRUE(g.Ok()) << "Open: " << g.ErrorText().toStdString();
    if (!g.Ok()) return false;
    for (const QString &f : files) {
      // Remote names are relative to the publisher's Folder: "a.jpg" is put as "graphics/a.jpg"
      // and, with the folder "docs", lands at docs/graphics/a.jpg.
      const QString remote = f.endsWith(QLatin1String(".jpg")) ? QStringLiteral("graphics/") + f : f;
      if (!run(g, [&] { g.Put(local(f), remote); }, "Put")) return false;
      EXPECT_TRUE(g.Ok()) << "Put: " << g.ErrorText().toStdString();
    }
    if (!run(g, [&] { g.Publish(QStringLiteral("Publish page with Vornix Express")); }, "Publish")) return false;
    EXPECT_TRUE(g.Ok()) << "Publish: " << g.ErrorText().toStdString();
    return g.Ok();
  }

  // The settings shared by the tests, to be applied before Open(). Tests change single fields
  // afterwards, such as an empty Branch or Folder.
  void setUp(GitPublisher &g, const QString &repository) {
    g.Repository = repository;
    g.Branch = QStringLiteral("main");
    g.Folder = QStringLiteral("docs");
    g.AuthorName = QStringLiteral("Page Maker");
    g.AuthorEmail = QStringLiteral("maker@localhost");
    // Ten seconds is well below the 30 that run() waits, so a server gone quiet can end as an
    // error of the publisher before the wait itself gives up.
    g.IdleTimeOutMs = 10000;
  }

  QTemporaryDir m_repos{QDir::tempPath() + QStringLiteral("/vx-git-repos-XXXXXX")};

 private:
  QTemporaryDir m_home{QDir::tempPath() + QStringLiteral("/vx-git-home-XXXXXX")};
};

// Publishing twice, then a third time with nothing new, through each way
// to a repository: the first commit holds the page and its picture in the
// folder and nothing else of the branch changes; the second holds only the
// page that changed; the third makes no commit. Every byte arrives.
TEST_F(GitPublish, OnlyWhatChangedReachesTheBranchEveryWay) {
  const auto &certs = ftptest::TestCertificates::get();
  ASSERT_TRUE(certs.ok) << certs.why.toStdString();
  davtest::ApacheServer apache;
  apache.setCertificate(certs.server.certFile, certs.server.keyFile);
  QString why;
  ASSERT_TRUE(apache.start(why)) << why.toStdString();
  sftptest::SshServer sshd;
  ASSERT_TRUE(sshd.start(why)) << why.toStdString();
  const QString key = home() + QStringLiteral("/.ssh/id_ed25519");
  // The key takes one of the names ssh tries by default under ~/.ssh. The publisher is given no
  // key path.
  ASSERT_TRUE(sftptest::MakeKey(key, QStringLiteral("ed25519"), {}, why)) << why.toStdString();
  ASSERT_TRUE(sshd.authorize(key + QStringLiteral(".pub")));
  const vx::SshPublicKey hostKey = vx::SshPublicKey::fromLine(sftptest::FirstLine(sshd.hostKeyFile() + QStringLiteral(".pub")));
  // With the host key already known, no hostKeyUnknown question should come up; this test connects
  // nothing that would answer one.
  ASSERT_TRUE(vx::KnownHosts::append(home() + QStringLiteral("/.ssh/known_hosts"), sshd.host(), sshd.port(), hostKey, why));

  // `bare` is where the test reads the repository back on this machine, `address` is how the
  // publisher reaches it. For the folder both are the same.
  struct Way {
    const char *name;
    QString bare;
    QString address;
  };
  const QString folderRepo = m_repos.path() + QStringLiteral("/folder.git");
  const QString sshRepo = m_repos.path() + QStringLiteral("/ssh.git");
  const QString httpsRepo = apache.gitRoot() + QStringLiteral("/https.git");
  // The repository path is absolute and brings its own leading slash, so the ssh pattern has none
  // between port and path: port 2222 and /tmp/r/ssh.git give ...:2222/tmp/r/ssh.git.
  const Way ways[] = {
      {"a folder", folderRepo, folderRepo},
      {"ssh", sshRepo, QStringLiteral("ssh://%1@127.0.0.1:%2%3").arg(sshd.user()).arg(sshd.port()).arg(sshRepo)},
      {"https", httpsRepo, apache.gitUrl(QStringLiteral("https.git"), true)},
  };
  for (const Way &way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_TRUE(seed(way.bare, QStringLiteral("main"), why)) << why.toStdString();
    // True only for the https way, whose repository was placed under Apache's root. Pushing
    // through http-backend is switched on in the repository before it is handed over.
    if (way.bare.startsWith(apache.gitRoot())) {
      ASSERT_TRUE(Git({QStringLiteral("config"), QStringLiteral("http.receivepack"), QStringLiteral("true")}, way.bare, why));
      apache.handOver(way.bare);
    }
    const QString before = rev(way.bare, QStringLiteral("main"));
    // The previous way left the page at "two". Without this reset the first publish would carry
    // the wrong text, and the second would find nothing changed.
    vxtest::writeFile(local(QStringLiteral("page.html")), "<html><body>one</body></html>\r\n");
    {
      GitPublisher g;
      setUp(g, way.address);
      // Login and fingerprint are set for all three ways, though only the https address involves a
      // web login and a certificate. The fingerprint stands in for trust in the authority, which
      // this test does not set up.
      g.UserName = apache.user();
      g.Password = apache.password();
      g.TrustedCertificate = certs.server.fingerprint;
      ASSERT_TRUE(publish(g));
      EXPECT_EQ(g.Pushes(), 1);
      EXPECT_EQ(rev(way.bare, QStringLiteral("main")), g.Commit());
      // The old tip as direct parent shows that exactly one commit was added and that history was
      // kept.
      EXPECT_EQ(rev(way.bare, QStringLiteral("main~1")), before);
      EXPECT_EQ(touched(way.bare, QStringLiteral("main")),
                (QStringList{QStringLiteral("docs/graphics/a.jpg"), QStringLiteral("docs/page.html")}));
      EXPECT_EQ(show(way.bare, QStringLiteral("main:docs/graphics/a.jpg")), vxtest::readFile(local(QStringLiteral("a.jpg"))));
      EXPECT_EQ(show(way.bare, QStringLiteral("main:docs/page.html")), "<html><body>one</body></html>\r\n");
      QByteArray head;
      Git({QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%an <%ae>|%s"), QStringLiteral("main")},
          way.bare, why, &head);
      EXPECT_EQ(head, "Page Maker <maker@localhost>|Publish page with Vornix Express\n");
    }
    // A second run, a publisher of its own on the same clone.
    vxtest::writeFile(local(QStringLiteral("page.html")), "<html><body>two</body></html>\r\n");
    {
      GitPublisher g;
      setUp(g, way.address);
      g.UserName = apache.user();
      g.Password = apache.password();
      g.TrustedCertificate = certs.server.fingerprint;
      ASSERT_TRUE(publish(g));
      // publish() puts the picture again as well, but with the same bytes, so it must not appear
      // in the commit.
      EXPECT_EQ(touched(way.bare, QStringLiteral("main")), QStringList{QStringLiteral("docs/page.html")});
      EXPECT_EQ(g.Changed(), QStringList{QStringLiteral("docs/page.html")});
      qint64 size = 0;
      // Exists() takes names relative to the folder, while Changed() above gives paths from the
      // top of the repository. old.txt was put by no publisher, so finding it shows that the
      // branch's own files are known too.
      EXPECT_TRUE(g.Exists(QStringLiteral("graphics/a.jpg"), &size));
      EXPECT_EQ(size, 200 * 1024);
      EXPECT_TRUE(g.Exists(QStringLiteral("old.txt")));

      const QString second = rev(way.bare, QStringLiteral("main"));
      // publish() returns true here as well, because having nothing to do is no error.
      // NothingToPublish() and the unmoved tip tell the two cases apart.
      ASSERT_TRUE(publish(g));
      EXPECT_TRUE(g.NothingToPublish());
      EXPECT_EQ(rev(way.bare, QStringLiteral("main")), second);
    }
    EXPECT_EQ(show(way.bare, QStringLiteral("main:README.md")), "# my site\n");
  }
}

// The branch moved on the server after it was fetched: the push is
// refused, the branch fetched again, and the commit made again on top of
// the other one, which stays; nothing is forced.
TEST_F(GitPublish, APushRefusedIsMadeAgainOnTop) {
  const QString bare = m_repos.path() + QStringLiteral("/moved.git");
  QString why;
  ASSERT_TRUE(seed(bare, QStringLiteral("main"), why)) << why.toStdString();
  GitPublisher g;
  setUp(g, bare);
  ASSERT_TRUE(run(g, [&] { g.Open(); }, "Open"));
  ASSERT_TRUE(g.Ok()) << g.ErrorText().toStdString();
  ASSERT_TRUE(run(g, [&] { g.Put(local(QStringLiteral("page.html")), QStringLiteral("page.html")); }, "Put"));
  // The order matters: Open() has already fetched the branch and the page is already put, so the
  // publisher's view of the branch is out of date when Publish() starts.
  ASSERT_TRUE(pushFromElsewhere(bare, QStringLiteral("main"), QStringLiteral("README.md"), "# changed elsewhere\n", why))
      << why.toStdString();
  const QString theirs = rev(bare, QStringLiteral("main"));
  ASSERT_TRUE(run(g, [&] { g.Publish(QStringLiteral("Publish page with Vornix Express")); }, "Publish"));
  ASSERT_TRUE(g.Ok()) << g.ErrorText().toStdString();
  // One push that was refused and one that was accepted. The other commit as parent and README.md
  // with its new text then show that nothing of it was overwritten.
  EXPECT_EQ(g.Pushes(), 2);
  EXPECT_EQ(rev(bare, QStringLiteral("main~1")), theirs);
  EXPECT_EQ(touched(bare, QStringLiteral("main")), QStringList{QStringLiteral("docs/page.html")});
  EXPECT_EQ(show(bare, QStringLiteral("main:README.md")), "# changed elsewhere\n");
}

// A repository with nothing in it gets its first commit on the branch; a
// branch the server lacks is made holding the folder alone, and the other
// branches stay as they were.
TEST_F(GitPublish, FirstCommitAndNewBranch) {
  QString why;
  const QString empty = m_repos.path() + QStringLiteral("/empty.git");
  ASSERT_TRUE(Git({QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("--bare"), empty}, m_repos.path(), why));
  {
    GitPublisher g;
    setUp(g, empty);
    g.Branch.clear();  // the repository's own, or main
    ASSERT_TRUE(publish(g));
    EXPECT_EQ(g.BranchName(), QStringLiteral("main"));
    // No parent: the publish made the first commit of the repository.
    EXPECT_EQ(rev(empty, QStringLiteral("main~1")), QString());
    EXPECT_EQ(touched(empty, QStringLiteral("main")),
              (QStringList{QStringLiteral("docs/graphics/a.jpg"), QStringLiteral("docs/page.html")}));
  }
  const QString pages = m_repos.path() + QStringLiteral("/pages.git");
  ASSERT_TRUE(seed(pages, QStringLiteral("main"), why)) << why.toStdString();
  const QString main = rev(pages, QStringLiteral("main"));
  GitPublisher g;
  setUp(g, pages);
  g.Branch = QStringLiteral("gh-pages");
  // An empty folder means the top of the branch, so the paths in the tree checked below carry no
  // "docs/".
  g.Folder.clear();
  // Opened separately first, so that BranchMissing() is read before anything is pushed; publish()
  // then opens the same publisher again.
  ASSERT_TRUE(run(g, [&] { g.Open(); }, "Open"));
  EXPECT_TRUE(g.BranchMissing());
  ASSERT_TRUE(publish(g));
  EXPECT_EQ(rev(pages, QStringLiteral("main")), main);
  // The new branch starts with a commit of its own instead of growing out of main, which is also
  // why README.md is absent from the tree.
  EXPECT_EQ(rev(pages, QStringLiteral("gh-pages~1")), QString());
  QByteArray tree;
  // With -r git descends into folders; otherwise it would print "graphics" instead of the
  // picture's path.
  Git({QStringLiteral("ls-tree"), QStringLiteral("-r"), QStringLiteral("--name-only"), QStringLiteral("gh-pages")}, pages,
      why, &tree);
  EXPECT_EQ(tree, "graphics/a.jpg\npage.html\n");
}

// Questions and refusals come before anything is pushed: a server key the
// user does not trust, a certificate nobody vouches for, a wrong token; and
// a name that would leave the folder is refused.
TEST_F(GitPublish, TrustAndLoginComeFirst) {
  QString why;
  sftptest::SshServer sshd;
  ASSERT_TRUE(sshd.start(why)) << why.toStdString();
  const QString key = home() + QStringLiteral("/.ssh/id_ed25519");
  ASSERT_TRUE(sftptest::MakeKey(key, QStringLiteral("ed25519"), {}, why)) << why.toStdString();
  ASSERT_TRUE(sshd.authorize(key + QStringLiteral(".pub")));
  const QString sshRepo = m_repos.path() + QStringLiteral("/trust.git");
  ASSERT_TRUE(seed(sshRepo, QStringLiteral("main"), why)) << why.toStdString();
  // Unlike the other ssh tests, this one does not write the server's key to known_hosts, so the
  // first connection has to ask.
  const QString before = rev(sshRepo, QStringLiteral("main"));
  {
    GitPublisher g;
    setUp(g, QStringLiteral("ssh://%1@127.0.0.1:%2%3").arg(sshd.user()).arg(sshd.port()).arg(sshRepo));
    int asked = 0;
    QObject::connect(&g, &GitPublisher::hostKeyUnknown, [&](const vx::HostKeyQuestion &q) {
      ++asked;
      EXPECT_EQ(q.key.fingerprint(), sftptest::Fingerprint(sshd.hostKeyFile() + QStringLiteral(".pub")));
      // Queued, the answer arrives from the event loop after the signal handler has returned. The
      // second handler below answers from inside the signal, so both orders are exercised.
      QMetaObject::invokeMethod(&g, [&] { g.AnswerHostKey(vx::HostKeyAnswer::Refuse); }, Qt::QueuedConnection);
    });
    ASSERT_TRUE(run(g, [&] { g.Open(); }, "Open, the key refused"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(g.Error(), GitError::Declined) << g.ErrorText().toStdString();
    // Trusted, it is remembered as ssh remembers it, and the publish goes.
    QObject::disconnect(&g, &GitPublisher::hostKeyUnknown, nullptr, nullptr);
    // The refusing handler is disconnected first; otherwise both would answer the same question.
    QObject::connect(&g, &GitPublisher::hostKeyUnknown, [&](const vx::HostKeyQuestion &) {
      ++asked;
      g.AnswerHostKey(vx::HostKeyAnswer::Trust);
    });
    ASSERT_TRUE(publish(g));
    // One question from the refused Open() and one from this publish. Its later steps ask nothing
    // more, so the answer was remembered.
    EXPECT_EQ(asked, 2);
    EXPECT_NE(rev(sshRepo, QStringLiteral("main")), before);
  }

  const auto &certs = ftptest::TestCertificates::get();
  ASSERT_TRUE(certs.ok) << certs.why.toStdString();
  davtest::ApacheServer apache;
  apache.setCertificate(certs.selfSigned.certFile, certs.selfSigned.keyFile);
  ASSERT_TRUE(apache.start(why)) << why.toStdString();
  const QString httpsRepo = apache.gitRoot() + QStringLiteral("/login.git");
  ASSERT_TRUE(seed(httpsRepo, QStringLiteral("main"), why)) << why.toStdString();
  ASSERT_TRUE(Git({QStringLiteral("config"), QStringLiteral("http.receivepack"), QStringLiteral("true")}, httpsRepo, why));
  apache.handOver(httpsRepo);
  {
    GitPublisher g;
    setUp(g, apache.gitUrl(QStringLiteral("login.git"), true));
    g.UserName = apache.user();
    g.Password = apache.password();
    bool asked = false;
    QObject::connect(&g, &GitPublisher::certificateUnknown, [&](const vx::TlsCertificate &c, bool) {
      asked = true;
      EXPECT_TRUE(vx::SameFingerprint(c.Fingerprint, certs.selfSigned.fingerprint));
      QMetaObject::invokeMethod(&g, [&] { g.AnswerCertificate(false); }, Qt::QueuedConnection);
    });
    ASSERT_TRUE(run(g, [&] { g.Open(); }, "Open, the certificate refused"));
    EXPECT_TRUE(asked);
    EXPECT_EQ(g.Error(), GitError::Declined) << g.ErrorText().toStdString();
    // Apache logged no request at all, so the refusal came before any HTTP request that could have
    // carried the login.
    EXPECT_TRUE(apache.requests().isEmpty()) << apache.requests().join(QLatin1Char('\n')).toStdString();
  }
  {
    GitPublisher g;
    setUp(g, apache.gitUrl(QStringLiteral("login.git"), true));
    g.UserName = apache.user();
    g.Password = QStringLiteral("not the token");
    // With the certificate trusted beforehand, the wrong token is the only thing left to fail.
    g.TrustedCertificate = certs.selfSigned.fingerprint;
    ASSERT_TRUE(run(g, [&] { g.Open(); }, "Open, a wrong token"));
    EXPECT_EQ(g.Error(), GitError::LoginRefused) << g.ErrorText().toStdString();
    // Only the folder's names are taken.
    g.Password = apache.password();
    // The same publisher is opened again after the refused login, so an error must not stick to
    // it.
    ASSERT_TRUE(run(g, [&] { g.Open(); }, "Open"));
    ASSERT_TRUE(g.Ok()) << g.ErrorText().toStdString();
    // The names climb out of the folder, reach for git's own data, or hold an empty part.
    // "x/../../y" starts harmlessly: x, back to the folder, then one level above it, where y would
    // lie.
    for (const char *bad : {"../README.md", ".git/config", "a//b", "x/../../y"}) {
      ASSERT_TRUE(run(g, [&] { g.Put(local(QStringLiteral("page.html")), QString::fromLatin1(bad)); }, "Put"));
      EXPECT_EQ(g.Error(), GitError::Address) << bad;
    }
  }
}

// Publishing over ssh to an account whose shell is git-shell, which runs
// Git's services and nothing else.
TEST_F(GitPublish, ThroughGitShell) {
  QString why;
  sftptest::SshServer sshd;
  // Set before start(), like the certificate of the Apache server.
  sshd.setLoginShell(QStringLiteral("/usr/bin/git-shell"));
  ASSERT_TRUE(sshd.start(why)) << why.toStdString();
  if (!sshd.takesPasswords()) GTEST_SKIP() << "an account with git-shell needs sshd started as root (a throwaway account)";
  // No key is made in this test; the login rests on the password given to the publisher below.
  // known_hosts starts empty and receives just this server's key.
  vxtest::writeFile(home() + QStringLiteral("/.ssh/known_hosts"), {});
  const vx::SshPublicKey hostKey = vx::SshPublicKey::fromLine(sftptest::FirstLine(sshd.hostKeyFile() + QStringLiteral(".pub")));
  ASSERT_TRUE(vx::KnownHosts::append(home() + QStringLiteral("/.ssh/known_hosts"), sshd.host(), sshd.port(), hostKey, why));
  const QString bare = m_repos.path() + QStringLiteral("/shell.git");
  ASSERT_TRUE(seed(bare, QStringLiteral("main"), why)) << why.toStdString();
  GitPublisher g;
  setUp(g, QStringLiteral("ssh://%1@127.0.0.1:%2%3").arg(sshd.user()).arg(sshd.port()).arg(bare));
  g.Password = sshd.password();
  ASSERT_TRUE(publish(g));
  EXPECT_EQ(touched(bare, QStringLiteral("main")),
            (QStringList{QStringLiteral("docs/graphics/a.jpg"), QStringLiteral("docs/page.html")}));
}

// Cancel in the middle of a push over ssh leaves the branch as it was, and
// the next publish goes; a server that accepts and then says nothing ends
// an Open within the idle time-out.
TEST_F(GitPublish, CancelAndSilence) {
  QString why;
  sftptest::SshServer sshd;
  ASSERT_TRUE(sshd.start(why)) << why.toStdString();
  const QString key = home() + QStringLiteral("/.ssh/id_ed25519");
  ASSERT_TRUE(sftptest::MakeKey(key, QStringLiteral("ed25519"), {}, why)) << why.toStdString();
  ASSERT_TRUE(sshd.authorize(key + QStringLiteral(".pub")));
  const vx::SshPublicKey hostKey = vx::SshPublicKey::fromLine(sftptest::FirstLine(sshd.hostKeyFile() + QStringLiteral(".pub")));
  ASSERT_TRUE(vx::KnownHosts::append(home() + QStringLiteral("/.ssh/known_hosts"), sshd.host(), sshd.port(), hostKey, why));
  const QString bare = m_repos.path() + QStringLiteral("/cancel.git");
  ASSERT_TRUE(seed(bare, QStringLiteral("main"), why)) << why.toStdString();
  const QString before = rev(bare, QStringLiteral("main"));
  // Random bytes do not pack smaller: a push of some seconds.
  vxtest::writeFile(local(QStringLiteral("big.jpg")), randomBytes(48 << 20));

  GitPublisher g;
  setUp(g, QStringLiteral("ssh://%1@127.0.0.1:%2%3").arg(sshd.user()).arg(sshd.port()).arg(bare));
  ASSERT_TRUE(run(g, [&] { g.Open(); }, "Open"));
  ASSERT_TRUE(run(g, [&] { g.Put(local(QStringLiteral("big.jpg")), QStringLiteral("big.jpg")); }, "Put"));
  ASSERT_TRUE(g.Ok()) << g.ErrorText().toStdString();
  // run() would wait for the end, but this test has to step in halfway, so it watches done()
  // itself.
  bool done = false;
  const auto c = QObject::connect(&g, &GitPublisher::done, [&] { done = true; });
  // The first news of the push comes as it starts sending.
  bool sending = false;
  // Connected only after Open() and Put() have ended, so their progress cannot be mistaken for the
  // push.
  QObject::connect(&g, &GitPublisher::progress, [&] { sending = true; });
  g.Publish(QStringLiteral("Publish big with Vornix Express"));
  // Waiting for either signal lets a publish that fails early end the wait at once; the next check
  // then reports its error text.
  ASSERT_TRUE(vxtest::waitUntil([&] { return sending || done; }, "the push under way", 30000));
  ASSERT_FALSE(done) << g.ErrorText().toStdString();
  g.Abort();
  // Checked without another turn of the event loop: Abort() must have taken effect by the time it
  // returns.
  EXPECT_TRUE(g.Cancelled());
  EXPECT_FALSE(g.Busy());
  QObject::disconnect(c);
  // The same publisher goes on with the page alone. The big picture was put before the cancel and
  // must not slip into this commit, which the parent and the file list below confirm.
  ASSERT_TRUE(publish(g, {QStringLiteral("page.html")}));
  EXPECT_EQ(rev(bare, QStringLiteral("main~1")), before);
  EXPECT_EQ(touched(bare, QStringLiteral("main")), QStringList{QStringLiteral("docs/page.html")});

  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  QList<QTcpSocket *> held;
  // Connections are accepted and kept open without a byte sent, so the client sees neither a
  // refusal nor a close, only silence. The sockets belong to the server object and go with it.
  QObject::connect(&silent, &QTcpServer::newConnection, [&] { held.append(silent.nextPendingConnection()); });
  for (const QString &address : {QStringLiteral("http://127.0.0.1:%1/site.git").arg(silent.serverPort()),
                                 QStringLiteral("ssh://u@127.0.0.1:%1/site.git").arg(silent.serverPort())}) {
    SCOPED_TRACE(address.toStdString());
    GitPublisher stalled;
    setUp(stalled, address);
    // 400 ms against the 30 seconds of run(): if the time-out did not work, the wait would fail
    // instead of the test passing slowly.
    stalled.IdleTimeOutMs = 400;
    stalled.PlainPasswordAllowed = true;
    ASSERT_TRUE(run(stalled, [&] { stalled.Open(); }, "the idle time-out"));
    EXPECT_EQ(stalled.Error(), GitError::Connection) << stalled.ErrorText().toStdString();
  }
}

}  // namespace

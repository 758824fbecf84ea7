// Cancel at every moment of a publishing session, against pyftpdlib: while
// the session waits for another upload's end, for a server that never
// greets, for a file on its way, for the clearing up, for the pages read
// before pruning, or for the Web, a Cancel ends it soon and quietly, never
// as a success, with the site as it was and the journal true to it; once
// the new files are being put in place it waits for that, and the site is
// the new one. Each Cancel comes from inside the status line's signal, the
// hardest moment: the session is in the middle of its own step.
#include "app/Strings.h"
#include "platform/FileLock.h"
#include "platform/SafeFile.h"
#include "publish/PublishJournal.h"
#include "publish/UploadRun.h"
#include "tests/ftp/support/FtpTestSupport.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/publish/support/UploadFixtures.h"
#include "tests/publish/support/WebServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

using namespace vx;
using namespace publishtest;
using ftptest::RealFtpServer;

namespace {

enum class Expect { Cancelled, Completed };

}  // namespace

TEST(CancelAtEveryMoment, EndsSoonAndQuietlyWithTheSiteAsItWas) {
  RealFtpServer server(RealFtpServer::Kind::Pyftpdlib);
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  WebServer web(server.uploadPath());
  ASSERT_TRUE(web.start(why)) << why.toStdString();
  const ftptest::SilentPort silent;

  const struct {
    const char *name;
    int status;  // the status line's text (its start) at the moment
    Expect expect;
  } moments[] = {
      {"waiting for another upload to end", 353, Expect::Cancelled},
      {"connecting to a server that never greets", 204, Expect::Cancelled},
      {"clearing up what a killed upload left", 282, Expect::Cancelled},
      {"a file on its way", 223, Expect::Cancelled},
      {"putting the files in place", 281, Expect::Completed},
      {"reading the pages on the server before pruning", 348, Expect::Cancelled},
      {"looking at the page on the Web", 277, Expect::Completed},
  };
  for (const auto &m : moments) {
    SCOPED_TRACE(m.name);
    tWWWServerType e;
    e.Name = QStringLiteral("Cancelled");
    e.Address = QStringLiteral("127.0.0.1:%1").arg(server.port());
    e.UserName = server.user();
    e.Password = server.password();
    e.Directory = server.uploadDir();
    QDir(server.uploadPath()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(server.uploadPath()));
    QFile::remove(TPublishJournal::FileNameFor(e.Name));

    // The site as it is before, with a stale picture for the pruning.
    PageFolder f(QStringLiteral("cancelled"));
    addPageFiles(f);
    TUploadRun first;
    first.ServerEntry = e;
    first.PageFile = f.page;
    first.HtmlFolder = f.html;
    first.Resources = f.resources();
    ASSERT_TRUE(upload(first));
    first.Close();
    const QMap<QString, QByteArray> before = tree(server.uploadPath());

    // The next version: every picture new, one of them large, two.gif no
    // longer named.
    addPageFiles(f, 70);
    f.add("graphics/One.JPG", randomBytes(8 << 20, 71));
    f.writePage(QByteArray(kPageText).replace("<IMG SRC=graphics/two.gif>\r\n", ""));
    std::unique_ptr<FileLock> other;
    const QString left = TPublishJournal::TemporaryNameFor("graphics/left.gif");
    TUploadRun r;
    r.Prune = true;
    r.Verify = m.status == 277;
    if (m.status == 353) {
      ASSERT_TRUE(MakeFolderPath(TPublishJournal::Folder(), 0700));
      other = std::make_unique<FileLock>(TPublishJournal::FileNameFor(e.Name) + ".lock");
      ASSERT_TRUE(other->ok());
    } else if (m.status == 204) {
      e.Address = QStringLiteral("127.0.0.1:%1").arg(silent.port());
    } else if (m.status == 282) {
      // A killed upload's temporary file, and the journal that knows it.
      ASSERT_TRUE(vxtest::writeFile(server.uploadPath() + '/' + left, "half a picture"));
      TPublishJournal j(e);
      ASSERT_EQ(j.Load(), TPublishJournal::LoadResult::Loaded);
      j.Temporary = {left};
      ASSERT_TRUE(j.Save());
    } else if (m.status == 277) {
      e.URL = web.url("silent/");
    }
    r.ServerEntry = e;
    r.PageFile = f.page;
    r.HtmlFolder = f.html;
    r.Resources = f.resources();
    Reports rep;
    rep.attach(r);
    bool cancelled = false;
    QObject::connect(&r, &TUploadRun::status, [&](const QString &text) {
      if (cancelled || !text.startsWith(LoadStr(m.status).section(QLatin1Char('%'), 0, 0))) return;
      // The big picture, not the first small one.
      if (m.status == 223 && !text.contains("One.JPG")) return;
      cancelled = true;
      r.Cancel();
    });
    QElapsedTimer clock;
    clock.start();
    const bool ok = upload(r);
    const qint64 took = clock.elapsed();
    r.Close();
    ASSERT_TRUE(cancelled) << rep.statuses.join('|').toStdString();
    // Nothing waited on ends by a time-out: the silent server and the
    // silent web would each hold it for ten seconds or more.
    EXPECT_LT(took, 5000);
    EXPECT_TRUE(rep.messages.isEmpty()) << rep.messages.join('|').toStdString();
    EXPECT_EQ(temporaries(server.uploadPath()), m.status == 282 && QFileInfo::exists(server.uploadPath() + '/' + left)
                                                    ? QStringList{left}
                                                    : QStringList());
    TPublishJournal j(e);
    const bool journal = j.Load() == TPublishJournal::LoadResult::Loaded;
    if (journal) {
      // A temporary file still there is one the journal still knows.
      for (const QString &name : temporaries(server.uploadPath())) EXPECT_TRUE(j.Temporary.contains(name));
    }
    if (m.expect == Expect::Completed) {
      EXPECT_TRUE(ok);
      EXPECT_FALSE(r.Cancelled());
      EXPECT_EQ(tree(server.uploadPath()).value("graphics/One.JPG"), f.files["graphics/One.JPG"]);
      EXPECT_EQ(r.LiveCheck().Result, TLiveCheckResult::Outcome::NotChecked);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(r.Cancelled());
      EXPECT_EQ(rep.statuses.last(), LoadStr(203));
      QMap<QString, QByteArray> now = tree(server.uploadPath());
      if (m.status == 282) now.remove(left);
      // Pruning stops where it was: the new files are in place, the stale
      // picture there as it was or gone.
      if (m.status == 348) {
        for (auto it = f.files.cbegin(); it != f.files.cend(); ++it)
          if (it.key() != "graphics/two.gif") {
            EXPECT_EQ(now.value(it.key()), it.value()) << it.key().toStdString();
          }
        if (now.contains("graphics/two.gif")) {
          EXPECT_EQ(now["graphics/two.gif"], before["graphics/two.gif"]);
        }
      } else {
        EXPECT_EQ(now, before);
      }
    }
  }
}

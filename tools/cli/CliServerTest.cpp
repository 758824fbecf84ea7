// vxexpress-cli test-server and ls: a look at an entry of the server list
// before it is trusted with a page, through the same transports publishing
// uses, running the event loop until the look has finished.
#include "tools/cli/Command.h"

#include "platform/UserProtection.h"
#include "publish/ServerList.h"
#include "publish/ServerPasswords.h"
#include "publish/ServerTest.h"
#include "publish/UploadTransport.h"
#include "sftp/SftpClient.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

using namespace vx;
using vx::cli::PrintError;
using vx::cli::PrintLine;

// The text serves both usage() in runTestServer and the command object at the end. Its promise of
// exit 0 is kept by the last line of runTestServer, so the two must change together.
constexpr char kTestUsage[] =
    "test-server NAME [--password-env VAR | --password-file FILE] [--passphrase-env VAR] [--trust FINGERPRINT] "
    "(connects, logs in, opens the entry's folder, tries passive and active data connections (FTP), writes, "
    "checks, renames and deletes a small test file, prints a line per step and what to change, and stores what "
    "worked in the entry; exit 0 only when a publish would work; --trust as for publish)";
constexpr char kLsUsage[] =
    "ls --server NAME [--password-env VAR | --password-file FILE] [--passphrase-env VAR] [--trust FINGERPRINT] "
    "[FOLDER] (the folders in FOLDER, or in the login folder, one a line; a link as NAME -> TARGET)";

// The entry named on the command line, ready to connect: its password from
// the options, the keyring or the settings file, a trusted key or
// certificate from --trust. nullopt after saying why (`status` then holds
// the exit status).
struct Prepared {
  // A copy of the stored entry, which prepare overwrites with the password and any trusted
  // certificate for this run. Changing it does not touch the settings.
  tWWWServerType entry;
  // Filled only for SFTP entries; a certificate trusted for FTP goes into entry.TrustedCertificate
  // instead.
  QString trustedHostKey;
  // The name of the variable, not the passphrase itself, which is read only when a key asks for
  // it.
  QString passphraseEnv;
};

// Checks run from the cheapest to the slowest: entry name, --trust, environment variables, then
// the password. A mistyped option is thus reported before the keyring is asked. The caller must
// return `status` when the result is nullopt and ignore it otherwise, since it holds 2 on success
// too.
std::optional<Prepared> prepare(const QString &command, const QString &name, const QString &passwordEnv,
                                const QString &passwordFile, const QString &passphraseEnv, const QString &trust,
                                int &status) {
  const QString who = QStringLiteral("vxexpress-cli ") + command;
  // Set before any check, so that each early return below reports 2 unless it sets something else.
  status = 2;
  TServerList list;
  list.LoadServerList();
  // Case does not matter, so "MySite" finds "mysite", and with two such entries the first in the
  // list wins. An entry without a name can never be picked.
  const auto it = std::find_if(list.ServerList.cbegin(), list.ServerList.cend(), [&](const tWWWServerType &e) {
    return !e.Name.isEmpty() && e.Name.compare(name, Qt::CaseInsensitive) == 0;
  });
  if (it == list.ServerList.cend()) {
    PrintError(who + QStringLiteral(": there is no server entry named ") + name +
               QStringLiteral(" (vxexpress-cli servers lists them)"));
    return std::nullopt;
  }
  Prepared p{*it, {}, passphraseEnv};
  if (!trust.isEmpty()) {
    // For SFTP, text that is not a fingerprint leaves trustedHostKey empty. For other entries the
    // given fingerprint replaces the stored one in the copy, so --trust wins over what the entry
    // holds.
    if (IsSftpEntry(*it))
      p.trustedHostKey = SshPublicKey::IsFingerprint(trust.trimmed()) ? trust.trimmed() : QString();
    else
      p.entry.TrustedCertificate = NormalizeFingerprint(trust);
    if (p.trustedHostKey.isEmpty() && p.entry.TrustedCertificate.isEmpty()) {
      PrintError(who + (IsSftpEntry(*it) ? QStringLiteral(": --trust takes the SHA256:... of the server's key, as ssh "
                                                          "prints it")
                                         : QStringLiteral(": --trust takes the SHA-256 fingerprint of the server's "
                                                          "certificate")));
      return std::nullopt;
    }
  }
  // A variable that is set but empty passes this check; only one that does not exist is refused.
  // Without it a misspelt name would read as an empty password or passphrase.
  for (const QString &var : {passwordEnv, passphraseEnv})
    if (!var.isEmpty() && !qEnvironmentVariableIsSet(var.toLocal8Bit().constData())) {
      PrintError(who + QStringLiteral(": the environment variable ") + var + QStringLiteral(" is not set"));
      return std::nullopt;
    }
  // A password given by option replaces the stored one, and the keyring is then not asked at all.
  // parse has already refused both options together, so the order of these branches hides nothing.
  if (!passwordEnv.isEmpty()) {
    p.entry.Password = qEnvironmentVariable(passwordEnv.toLocal8Bit().constData());
  } else if (!passwordFile.isEmpty()) {
    const std::optional<QString> password = vx::cli::ReadPasswordFile(passwordFile, who);
    if (!password) return std::nullopt;
    p.entry.Password = *password;
  } else {
    // ReadyEntryPassword answers through a callback; Await turns that answer into a return value,
    // so the code below can go on in sequence.
    const TEntryPassword ready = vx::cli::Await<TEntryPassword>(
        [&](QObject *context, std::function<void(const TEntryPassword &)> answer) {
          ReadyEntryPassword(p.entry, context, answer);
        });
    // Taken over before Problem is looked at, because an SFTP entry goes on with whatever came
    // back.
    p.entry.Password = ready.Password;
    p.entry.KeyringItem = ready.KeyringItem;
    if (!ready.Notice.isEmpty()) PrintError(who + QStringLiteral(": ") + ready.Notice);
    if (!ready.Problem.isEmpty()) {
      PrintError(who + QStringLiteral(": ") + ready.Problem);
      // Never sent empty in its place. Over SFTP the user's keys may do.
      if (!IsSftpEntry(p.entry)) {
        PrintError(QStringLiteral("  give it with --password-env VAR or --password-file FILE"));
        // Here the command line was well formed but no password could be had, so the status is 1,
        // as for a failed connection, and not the 2 of a wrong call.
        status = 1;
        return std::nullopt;
      }
    }
  }
  return p;
}

// The options both commands take; the rest (FOLDER) in `rest`. False on a
// usage error.
bool parse(const QStringList &args, bool serverOption, QString &name, QString &passwordEnv, QString &passwordFile,
           QString &passphraseEnv, QString &trust, QStringList &rest) {
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString &a = args.at(i);
    // Tested ahead of the other options so that the user gets the reason as well as the usage
    // line.
    if (a == QLatin1String("--password")) {
      PrintError(QStringLiteral("vxexpress-cli: a password is never taken from the command line; use "
                                "--password-env VAR or --password-file FILE"));
      return false;
    }
    const bool server = serverOption && a == QLatin1String("--server");
    if (server || a == QLatin1String("--password-env") || a == QLatin1String("--password-file") ||
        a == QLatin1String("--passphrase-env") || a == QLatin1String("--trust")) {
      // An option in last place has no value to take, and args.at(++i) below would run past the
      // end of the list.
      if (i + 1 >= args.size()) return false;
      QString &target = server                                   ? name
                        : a == QLatin1String("--password-env")   ? passwordEnv
                        : a == QLatin1String("--password-file")  ? passwordFile
                        : a == QLatin1String("--passphrase-env") ? passphraseEnv
                                                                 : trust;
      // A non-empty target means the option was given before. This works only because an empty
      // value is refused two lines down; otherwise a first empty value would go unnoticed.
      if (!target.isEmpty()) return false;
      target = args.at(++i);
      if (target.isEmpty()) return false;
      continue;
    }
    // Catches misspelt options, and --server when the command does not take it. A folder whose
    // name starts with two dashes therefore cannot be given as a bare word.
    if (a.startsWith(QLatin1String("--"))) return false;
    if (!serverOption && name.isEmpty())
      name = a;
    else
      rest << a;
  }
  return !name.isEmpty() && (passwordEnv.isEmpty() || passwordFile.isEmpty());
}

// The one passphrase given: a wrong one does not come right by asking again.
template <typename Asker>
void answerPassphrases(Asker &asker, const QString &passphraseEnv) {
  // Every question must get an answer. The first one gets the variable's value; a repeat, marked
  // by `again`, gets nullopt, which keeps a wrong passphrase from being offered in a loop. The
  // variable's name is captured by value, so the handler does not depend on the caller's string.
  QObject::connect(&asker, &Asker::passphraseQuestion, &asker, [&asker, passphraseEnv](const QString &, bool again) {
    asker.AnswerPassphrase(again || passphraseEnv.isEmpty()
                               ? std::nullopt
                               : std::optional<QString>(qEnvironmentVariable(passphraseEnv.toLocal8Bit().constData())));
  });
}

// What to do about a server key or certificate nothing vouches for.
void trustHint(TUploadTransport *t, const tWWWServerType &entry) {
  // The casts pick the protocol, and a null transport matches neither, so nothing is printed. The
  // FTP hint needs a certificate that was received, is unverified, differs from the one already
  // trusted, and a connection that is not up; after a wrong folder on a working connection it
  // would mislead.
  if (auto *sftp = dynamic_cast<TSftpTransport *>(t); sftp && sftp->Component().LastError() == SshError::HostKeyUnknown)
    PrintError(QStringLiteral("  if this is your server's key, trust it with --trust ") +
               sftp->Component().Session().HostKey().fingerprint());
  if (auto *ftp = dynamic_cast<TFtpTransport *>(t); ftp && !IsSftpEntry(entry) && !ftp->Certificate().isNull() &&
                                                    !ftp->Certificate().Verified && !ftp->Connected() &&
                                                    !SameFingerprint(ftp->Certificate().Fingerprint,
                                                                     entry.TrustedCertificate))
    PrintError(QStringLiteral("  if this is your server's certificate, trust it with --trust ") +
               ftp->Certificate().Fingerprint);
}

int runTestServer(const QStringList &args) {
  // Comes first, before a password or passphrase is read into memory.
  vx::UserProtection::KeepSecretsOutOfCoreDumps();
  QString name, passwordEnv, passwordFile, passphraseEnv, trust;
  QStringList rest;
  const auto usage = [] {
    PrintError(QStringLiteral("usage: vxexpress-cli ") + QLatin1String(kTestUsage));
    return 2;
  };
  if (!parse(args, false, name, passwordEnv, passwordFile, passphraseEnv, trust, rest) || !rest.isEmpty())
    return usage();
  int status = 0;
  const std::optional<Prepared> p = prepare(QStringLiteral("test-server"), name, passwordEnv, passwordFile,
                                            passphraseEnv, trust, status);
  if (!p) return status;

  TServerTest test;
  test.Entry = p->entry;
  test.TrustedHostKey = p->trustedHostKey;
  // Nobody here can answer a question: a key or certificate is trusted
  // only by --trust, and no password is asked for.
  test.Ask = !p->passphraseEnv.isEmpty();
  answerPassphrases(test, p->passphraseEnv);
  // The handlers for questions, lines and the end are all connected before Start, so no signal can
  // pass unheard. Each question is answered with a refusal, which lets the test go on to its end
  // instead of waiting for a user.
  QObject::connect(&test, &TServerTest::certificateQuestion, &test, [&test] { test.AnswerCertificate(false); });
  QObject::connect(&test, &TServerTest::hostKeyQuestion, &test, [&test] { test.AnswerHostKey(false); });
  QObject::connect(&test, &TServerTest::passwordQuestion, &test, [&test] { test.AnswerPassword(std::nullopt); });
  QObject::connect(&test, &TServerTest::line, &test, [](const TTestLine &l) {
    PrintLine(l.Step + QStringLiteral(": ") + l.Text);
  });
  QObject::connect(&test, &TServerTest::finished, &test, [] { QCoreApplication::quit(); });
  test.Start();
  // Blocks until the finished handler calls quit. That signal has to come while the loop runs, as
  // a quit before exec has no effect.
  QCoreApplication::exec();

  for (const QString &advice : test.Advice()) PrintLine(QStringLiteral("to change: ") + advice);
  if (!test.Works()) trustHint(test.Transport(), p->entry);
  // What worked, kept in the entry as a publish would keep it; a trusted
  // fingerprint given on the command line is for this run only.
  for (const QString &value : test.Learnt()) {
    // Read from test.Entry, the test's own copy, and not from p->entry, which stays as prepare
    // left it.
    const tWWWServerType &e = test.Entry;
    // Only these three names are stored; any other gives an empty text and is skipped below, as is
    // a known name without a value.
    const QString text = value == QLatin1String("Connection") ? e.Connection
                         : value == QLatin1String("TLS")      ? e.TLS
                         : value == QLatin1String("TLSData")  ? e.TLSData
                                                              : QString();
    if (text.isEmpty() || !WriteServerValue(e.Name, value, text)) continue;
    // Both values go into one arg call, so a percent sign followed by a digit in the first is not
    // taken for a placeholder. The line appears only when the write succeeded; a failed write does
    // not alter the exit status.
    PrintLine(QStringLiteral("stored: %1=%2").arg(value, text));
  }
  PrintLine(test.Works() ? QStringLiteral("result: a publish to this server would work")
                         : QStringLiteral("result: a publish to this server would not work"));
  return test.Works() ? 0 : 1;
}

// Connects, opens the folder and lists its folders.
class Lister : public QObject {
 public:
  Lister(const Prepared &p, const QString &folder) : m_entry(p.entry), m_folder(folder) {
    if (IsSftpEntry(m_entry))
      m_t = std::make_unique<TSftpTransport>();
    else
      m_t = std::make_unique<TFtpTransport>();
    // The settings come from the entry, then the values given for this run are laid over them.
    // Configure has to see them complete, before start() connects.
    TConnectSettings s = EntrySettings(m_entry);
    s.TrustedHostKey = p.trustedHostKey;
    s.AskPassphrase = !p.passphraseEnv.isEmpty();
    m_t->Configure(s);
    answerPassphrases(*m_t, p.passphraseEnv);
    // One handler serves every operation of the transport; m_stage tells which one has just ended.
    QObject::connect(m_t.get(), &TUploadTransport::done, this, [this](bool ok) { step(ok); });
  }
  void start() { m_t->Connect(true); }
  TUploadTransport *transport() { return m_t.get(); }
  // Stays false until the listing has arrived, so runLs can trust `listing` only when this is true
  // and reads `failure` otherwise.
  bool ok = false;
  QString failure;
  TRemoteListing listing;

 private:
  // Called with the outcome of the operation before it, and starts the next. With folder "pics"
  // the calls find m_stage at 0, 1, 2 and 3: connected, features known, folder opened, listing
  // there. The increment happens before the case runs, so a nested call already sees the next
  // stage.
  void step(bool ok_) {
    switch (m_stage++) {
      case 0:
        if (!ok_) return fail(m_t->ConnectFailureText());
        // MLSD where the server lists it among its features.
        return m_t->AskFeatures();
      case 1:
        // The outcome of AskFeatures is not looked at, so a server that refuses the question can
        // still be listed. With no folder named, the nested call moves straight to stage 2 as if
        // the change had succeeded, and the login folder is listed.
        if (m_folder.isEmpty()) return step(true);
        return m_t->ChangeDir(m_folder);
      case 2:
        if (!ok_) {
          const QString reply = m_t->LastReply().trimmed();
          return fail(QStringLiteral("the folder ") + m_folder + QStringLiteral(" cannot be opened") +
                      (reply.isEmpty() ? QString() : QStringLiteral(" (the server says: ") + reply + ')'));
        }
        return m_t->ListEntries();
      default:
        if (!ok_) return fail(m_t->LastErrorString().isEmpty() ? QStringLiteral("the server did not list the folder")
                                                               : m_t->LastErrorString());
        ok = true;
        // Copied out before Disconnect, so the result no longer depends on the connection.
        listing = m_t->Listing();
        m_t->Disconnect();
        QCoreApplication::quit();
    }
  }
  // Callers build the reason from the transport's replies before this runs, so Disconnect cannot
  // replace it with a later one. quit then returns control to runLs, where ok is still false.
  void fail(const QString &why) {
    failure = why;
    m_t->Disconnect();
    QCoreApplication::quit();
  }

  tWWWServerType m_entry;
  QString m_folder;
  std::unique_ptr<TUploadTransport> m_t;
  int m_stage = 0;
};

int runLs(const QStringList &args) {
  vx::UserProtection::KeepSecretsOutOfCoreDumps();
  QString name, passwordEnv, passwordFile, passphraseEnv, trust;
  QStringList rest;
  const auto usage = [] {
    PrintError(QStringLiteral("usage: vxexpress-cli ") + QLatin1String(kLsUsage));
    return 2;
  };
  if (!parse(args, true, name, passwordEnv, passwordFile, passphraseEnv, trust, rest) || rest.size() > 1)
    return usage();
  // value(0) gives an empty string when no folder was named, which Lister takes as the login
  // folder.
  const QString folder = rest.value(0);
  // FTP commands end at a line break, so a folder name holding one would be sent as more than one
  // command. Such names are refused before anything connects.
  for (const QChar c : folder)
    if (c == u'\r' || c == u'\n' || c == QChar(0)) return usage();
  int status = 0;
  const std::optional<Prepared> p =
      prepare(QStringLiteral("ls"), name, passwordEnv, passwordFile, passphraseEnv, trust, status);
  if (!p) return status;
  Lister lister(*p, folder);
  lister.start();
  QCoreApplication::exec();
  if (!lister.ok) {
    PrintError(QStringLiteral("vxexpress-cli ls: ") + lister.failure);
    trustHint(lister.transport(), p->entry);
    return 1;
  }
  // FoldersOf picks what is shown. A link whose target is not known is printed by its name alone.
  for (const TRemoteEntry &e : FoldersOf(lister.listing.Entries))
    PrintLine(e.Type == TRemoteEntry::Kind::Link && !e.LinkTarget.isEmpty() ? e.Name + QStringLiteral(" -> ") +
                                                                                  e.LinkTarget
                                                                            : e.Name);
  // Names left out are reported but do not make the command fail: the rest of the listing stands
  // and the status is 0.
  if (lister.listing.Refused > 0)
    PrintError(QStringLiteral("vxexpress-cli ls: %1 names were left out: they hold characters a folder's name "
                              "cannot be sent back with")
                   .arg(lister.listing.Refused));
  return 0;
}

// The run functions are reached through these objects. The usage texts are constexpr and so are
// ready before the objects are constructed at program start.
const vx::cli::CliCommand testServer{"test-server", kTestUsage, runTestServer};
const vx::cli::CliCommand ls{"ls", kLsUsage, runLs};

}  // namespace

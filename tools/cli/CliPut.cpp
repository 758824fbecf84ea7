// vxexpress-cli put: uploads files through the program's FTP component, or
// with --sftp its SFTP component, one connection for all of them, by the
// same transports as publishing; it runs the event loop until it is done.
#include "ftp/FtpSettings.h"
#include "ftp/VantrelFtp.h"
#include "net/Tls.h"
#include "publish/PublishJournal.h"
#include "publish/UploadTransport.h"
#include "sftp/SftpClient.h"
#include "tools/cli/Command.h"

#include "platform/UserProtection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vx::TVantrelFTP;
using vx::cli::PrintError;

struct FileJob {
  QString local;
  QString remote;
};

// Splits LOCAL[=REMOTE]. A local file whose own name holds "=" is taken whole.
FileJob parseJob(const QString &arg) {
  const qsizetype eq = arg.lastIndexOf(QLatin1Char('='));
  if (eq <= 0 || QFileInfo::exists(arg)) return {arg, QFileInfo(arg).fileName()};
  FileJob job{arg.left(eq), arg.mid(eq + 1)};
  if (job.remote.isEmpty()) job.remote = QFileInfo(job.local).fileName();
  return job;
}

// Why `local` cannot be sent, or empty text when it can (a missing file is
// left to the upload, which says so). Only regular files go: a FIFO would
// block for ever, a device never end, and a file that says it holds 0 bytes
// yet holds more (as those in /proc do) would arrive empty.
QString notSendable(const QString &local) {
  const QByteArray path = QFile::encodeName(local);
  struct stat st;
  if (::stat(path.constData(), &st) != 0) return {};
  if (!S_ISREG(st.st_mode)) return local + QStringLiteral(" is not a regular file");
  if (st.st_size > 0) return {};
  const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  char byte;
  const ssize_t n = ::read(fd, &byte, 1);
  ::close(fd);
  return n > 0 ? local + QStringLiteral(" is not a regular file: it says it holds 0 bytes and holds more") : QString();
}

// Text files go in ASCII mode, as the upload dialog sends them.
bool isTextFile(const QString &name) {
  static const QStringList text{QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("txt"),
                                QStringLiteral("doc"), QStringLiteral("shtml")};
  return text.contains(QFileInfo(name).suffix().toLower());
}

// The last line of the last non-empty text from the server, for messages.
class ReplyLog {
 public:
  void add(const QString &text) {
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
      const QString line = it->trimmed();
      if (!line.isEmpty()) {
        m_last = line;
        return;
      }
    }
  }
  // The server's words reach a terminal through PrintError, which shows
  // escapes and line ends it sent rather than obeying them.
  QString suffix() const { return m_last.isEmpty() ? QString() : QStringLiteral(" (server: ") + m_last + ')'; }

 private:
  QString m_last;
};

// Progress on a terminal: counters bumped per block, drawn by a timer, so a
// large file's many block reports cost next to nothing.
class Progress {
 public:
  explicit Progress(bool enabled) : m_enabled(enabled) {
    m_timer.setInterval(200);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { draw(); });
  }
  void start(const QString &name) {
    if (!m_enabled) return;
    m_name = name;
    m_total = -1;
    m_done = 0;
    m_timer.start();
  }
  void size(qint64 total) { m_total = total; }
  void block() { m_done += vx::kFtpBlockSize; }
  void done(qint64 bytes) { m_done = bytes; }
  void stop() {
    if (!m_enabled || !m_timer.isActive()) return;
    m_timer.stop();
    vx::cli::ClearProgressLine();
  }

 private:
  void draw() {
    const qint64 done = m_done;
    QString line = m_name + QStringLiteral(": ");
    if (m_total > 0)
      line += QStringLiteral("%1% of %2 bytes").arg(qMin<qint64>(100, done * 100 / m_total)).arg(m_total);
    else
      line += QStringLiteral("waiting for the server");
    vx::cli::DrawProgressLine(line);
  }

  bool m_enabled;
  QTimer m_timer;
  QString m_name;
  qint64 m_total = -1;
  qint64 m_done = 0;
};

constexpr char kPutSynopsis[] =
    "put --host H [--port P] --user U [--password-env NAME | --password-file FILE] [--dir D] [--mkdir] "
    "[--mode auto|ascii|binary] [--connect auto|passive|active] [--tls auto|require|implicit|off] "
    "[--trust SHA256] [--timeout SECONDS] LOCAL[=REMOTE]...\n"
    "   or: put --sftp --host H [--port P] --user U [--password-env NAME | --password-file FILE] "
    "[--passphrase-env NAME] [--dir D] [--mkdir] [--trust SHA256:KEY] [--timeout SECONDS] LOCAL[=REMOTE]...";

// When a signal ended the upload: says so (and, for a file cut short on
// its way, that the one on the server is as it was), and gives the exit
// status (128 and the signal's number); 0 otherwise.
int stoppedBySignal(const QString &remote = QString(), const QString &temporary = QString()) {
  const int sig = vx::cli::SignalWatch::caught();
  if (sig == 0) return 0;
  QString text = QStringLiteral("vxexpress-cli put: stopped by %1; the upload was abandoned")
                     .arg(QLatin1String(sig == SIGINT ? "SIGINT" : "SIGTERM"));
  if (!remote.isEmpty())
    text += QStringLiteral(" (%1 on the server is as it was; what was sent of it may be left as %2)").arg(remote, temporary);
  PrintError(text);
  return 128 + sig;
}

// What an upload sends, and how.
struct PutJob {
  QList<FileJob> jobs;
  QString dir;
  bool makeDir = false;
  bool sftp = false;
  QString mode;  // FTP: auto, ascii or binary
};

// The upload as a state machine over a transport: log in, change into the
// folder, then each file through a temporary name beside its own, so a
// transfer cut short never damages a file already there: the new file
// takes the name only once it is whole. A server that will not rename
// over a file has the old one step aside first, and come back should the
// new one not take its place; one that will not rename at all gets a file
// that is not there yet directly. over() gives the exit status.
class PutRun final : public QObject {
 public:
  PutRun(vx::TUploadTransport &t, PutJob job, const QString &host, bool terminal)
      : m_t(t), m_job(std::move(job)), m_host(host), m_progress(terminal) {
    connect(&t, &vx::TUploadTransport::done, this, [this](bool ok) { step(ok, m_step); });
    connect(&t, &vx::TUploadTransport::progress, this, [this](qint64 done, qint64 total) {
      m_progress.size(total);
      m_progress.done(done);
    });
    connect(&t, &vx::TUploadTransport::notice, this,
            [](const QString &text) { PrintError(QStringLiteral("vxexpress-cli put: ") + text); });
  }
  std::function<void(int status)> over;
  // What a failure of the session (`failure`) or of a file (`refusal`)
  // says: the component's words, else `what` and the server's.
  std::function<QString(const QString &what)> failure, refusal;
  // After the login, and after each file stored.
  std::function<void()> loggedIn, stored;

  void start() {
    m_step = Step::Connect;
    m_t.Connect(false);
  }

 private:
  enum class Step {
    Connect, MakeDir, ChangeDir, Put, DroppedAfterPut, Rename, Size, DroppedBeforeDirect, Direct, Aside, Take,
    DroppedAside, Back, DroppedAfterBack
  };

  const FileJob &job() const { return m_job.jobs[m_index]; }

  void fail(const QString &why, bool withFile = false) {
    m_progress.stop();
    int status = withFile ? stoppedBySignal(job().remote, m_temporary) : stoppedBySignal();
    if (status == 0) {
      PrintError(QStringLiteral("vxexpress-cli put: ") + why);
      status = 1;
    }
    if (m_t.Connected()) m_t.Disconnect();
    over(status);
  }

  void nextFile() {
    if (m_index == m_job.jobs.size()) {
      m_t.Disconnect();
      over(vx::cli::SignalWatch::caught() ? 128 + vx::cli::SignalWatch::caught() : 0);  // a signal after the last file
      return;
    }
    const FileJob &j = job();
    m_ascii = !m_job.sftp && (m_job.mode == QLatin1String("ascii") ||
                              (m_job.mode == QLatin1String("auto") && isTextFile(j.local)));
    m_progress.start(j.local);
    m_clock.start();
    m_temporary = vx::TPublishJournal::TemporaryNameFor(j.remote);
    m_why.clear();
    go(Step::Put);
    m_t.Put(j.local, m_temporary, m_ascii);
  }

  void fileStored() {
    const double seconds = m_clock.nsecsElapsed() / 1e9;
    m_progress.stop();
    if (stored) stored();
    const FileJob &j = job();
    vx::cli::PrintLine(j.local + QStringLiteral(" -> ") + j.remote + QStringLiteral(": ") +
                       QString::number(QFileInfo(j.local).size()) + QStringLiteral(" bytes in ") +
                       QString::number(seconds, 'f', 3) + QStringLiteral(" s") + QLatin1String(m_ascii ? " (ascii)" : ""));
    ++m_index;
    nextFile();
  }

  void go(Step next) { m_step = next; }

  // The temporary file goes, if it can, before the failure is told.
  void dropTemporary(Step then) {
    if (!m_t.Connected()) return step(false, then);
    go(then);
    m_t.Delete(m_temporary);
  }

  void step(bool ok, Step at) {
    switch (at) {
      case Step::Connect:
        if (!ok) return fail(failure(QStringLiteral("could not log in to ") + m_host));
        if (loggedIn) loggedIn();
        if (m_job.dir.isEmpty()) return nextFile();
        if (m_job.makeDir) {
          go(Step::MakeDir);
          return m_t.MakeDir(m_job.dir);  // it may exist already
        }
        [[fallthrough]];
      case Step::MakeDir:
        go(Step::ChangeDir);
        return m_t.ChangeDir(m_job.dir);
      case Step::ChangeDir:
        if (!ok) return fail(failure(QStringLiteral("could not change to the directory ") + m_job.dir));
        return nextFile();
      default: break;
    }
    const QString &remote = job().remote;
    switch (at) {
      case Step::Put:
        if (!ok) {
          // The user knows the file by the name it was to have.
          m_why = refusal(QStringLiteral("the server did not store ") + remote).replace(m_temporary, remote);
          return dropTemporary(Step::DroppedAfterPut);
        }
        go(Step::Rename);
        return m_t.Rename(m_temporary, remote);
      case Step::Rename:
        if (ok) return fileStored();
        m_why = refusal(QStringLiteral("the server did not let ") + remote + QStringLiteral(" take its place"));
        if (!m_t.Connected()) return fail(m_why, true);
        go(Step::Size);
        return m_t.AskSize(remote);
      case Step::Size:
        // Nothing there that a cut transfer could damage.
        if (!ok) return dropTemporary(Step::DroppedBeforeDirect);
        m_aside = vx::TPublishJournal::TemporaryNameFor(remote);
        go(Step::Aside);
        return m_t.Rename(remote, m_aside);
      case Step::DroppedBeforeDirect:
        if (!m_t.Connected()) return fail(m_why, true);
        go(Step::Direct);
        return m_t.Put(job().local, remote, m_ascii);
      case Step::Direct:
        if (ok) return fileStored();
        return fail(refusal(QStringLiteral("the server did not store ") + remote), true);
      case Step::Aside:
        if (!ok) return dropTemporary(Step::DroppedAfterBack);
        go(Step::Take);
        return m_t.Rename(m_temporary, remote);
      case Step::Take:
        if (ok) {
          go(Step::DroppedAside);
          return m_t.Delete(m_aside);
        }
        if (!m_t.Connected()) return dropTemporary(Step::DroppedAfterBack);
        go(Step::Back);
        return m_t.Rename(m_aside, remote);
      case Step::DroppedAside: return fileStored();
      case Step::Back: return dropTemporary(Step::DroppedAfterBack);
      case Step::DroppedAfterPut:
      case Step::DroppedAfterBack: return fail(m_why, true);
      default: return;
    }
  }

  vx::TUploadTransport &m_t;
  PutJob m_job;
  QString m_host;
  Progress m_progress;
  Step m_step = Step::Connect;
  qsizetype m_index = 0;
  bool m_ascii = false;
  QString m_temporary, m_aside, m_why;
  QElapsedTimer m_clock;
};

// Runs the upload in the event loop until it is over; its exit status.
// SIGINT and SIGTERM end it as Cancel does.
int runInEventLoop(vx::TUploadTransport &t, PutRun &run) {
  int status = 1;
  run.over = [&status](int s) {
    status = s;
    QCoreApplication::quit();
  };
  vx::cli::SignalWatch stopSignals([&t] { t.Disconnect(); });
  QMetaObject::invokeMethod(&run, [&run] { run.start(); }, Qt::QueuedConnection);
  QCoreApplication::exec();
  return status;
}

struct SftpPut {
  QString host;
  quint16 port = vx::kDefaultSftpPort;
  QString user, password, passphraseEnv, dir, trust;
  bool makeDir = false;
  double timeout = 0;
  QList<FileJob> jobs;
};

// The same upload over SFTP: log-in by the user's ssh-agent, key files or
// the password; a server not in ~/.ssh/known_hosts is trusted only by
// --trust with its key's fingerprint. Files are sent as they are (SFTP has
// no text mode).
int putOverSftp(const SftpPut &put) {
  vx::TSftpTransport t;
  vx::TConnectSettings settings;
  settings.Host = put.host;
  settings.Port = put.port;
  settings.UserName = put.user;
  settings.Password = put.password;
  settings.IdleTimeOutMs = static_cast<int>(put.timeout * 1000);
  settings.TrustedHostKey = put.trust;
  settings.AskPassphrase = !put.passphraseEnv.isEmpty();
  t.Configure(settings);
  QObject::connect(&t, &vx::TUploadTransport::passphraseQuestion, &t, [&t, &put](const QString &, bool again) {
    // Asked once: a wrong one will not come right by asking again.
    if (again) return t.AnswerPassphrase(std::nullopt);
    t.AnswerPassphrase(qEnvironmentVariable(put.passphraseEnv.toLocal8Bit().constData()));
  });
  PutRun run(t, PutJob{put.jobs, put.dir, put.makeDir, true, {}}, put.host, isatty(STDERR_FILENO) == 1);
  vx::SftpClient &sftp = t.Component();
  run.failure = run.refusal = [&sftp](const QString &what) {
    // The server's own words may be in it: PrintError shows escapes, never
    // obeys them.
    const QString reason = sftp.LastErrorString();
    QString text = reason.isEmpty() ? what : reason;
    if (sftp.LastError() == vx::SshError::HostKeyUnknown)
      text += QStringLiteral("\n  if this is your server's key, trust it with --trust ") +
              sftp.Session().HostKey().fingerprint();
    return text;
  };
  return runInEventLoop(t, run);
}

int usage() {
  PrintError(QStringLiteral("usage: vxexpress-cli ") + QLatin1String(kPutSynopsis));
  return 2;
}

QString utcText(const QDateTime &t) { return t.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'")); }

// What the user needs to decide whether to trust a certificate the trust
// store does not vouch for, and how to.
void printCertificate(const vx::TlsCertificate &c) {
  PrintError(QStringLiteral("  subject: ") + c.Subject);
  PrintError(QStringLiteral("  issuer: ") + c.Issuer);
  PrintError(QStringLiteral("  valid: from %1 to %2").arg(utcText(c.NotBefore), utcText(c.NotAfter)));
  PrintError(QStringLiteral("  SHA-256 fingerprint: ") + c.Fingerprint);
  PrintError(QStringLiteral("  if this is your server's certificate, trust it with --trust ") + c.Fingerprint);
}

int runPut(const QStringList &args) {
  // Passwords come in through the environment, a file or the store.
  vx::UserProtection::KeepSecretsOutOfCoreDumps();
  QString host, user, passwordEnv, passwordFile, dir, mode = QStringLiteral("auto");
  int port = 21;
  // Seconds without an answer before giving up; the user's setting unless
  // given.
  double timeout = vx::ReadIdleTimeOutMs() / 1000.0;
  vx::ConnectionMode connection = vx::ConnectionMode::Auto;
  vx::TlsMode tls = vx::TlsMode::Auto;
  QString trust, passphraseEnv;
  bool portGiven = false;
  bool makeDir = false;
  bool sftp = false;
  QStringList ftpOnly;  // options that mean nothing over SFTP
  QList<FileJob> jobs;

  bool optionsDone = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString &a = args.at(i);
    if (optionsDone || !a.startsWith(QLatin1String("--"))) {
      jobs.append(parseJob(a));
      continue;
    }
    if (a == QLatin1String("--")) {
      optionsDone = true;
      continue;
    }
    if (a == QLatin1String("--mkdir")) {
      makeDir = true;
      continue;
    }
    if (a == QLatin1String("--sftp")) {
      sftp = true;
      continue;
    }
    if (a == QLatin1String("--password")) {
      PrintError(
          QStringLiteral("vxexpress-cli put: a password is never taken from the command line; "
                         "use --password-env NAME or --password-file FILE"));
      return 2;
    }
    static const QStringList valued{"--host", "--port",    "--user",    "--password-env", "--password-file",
                                    "--dir",  "--mode",    "--connect", "--timeout",      "--tls",
                                    "--trust", "--passphrase-env"};
    if (!valued.contains(a) || i + 1 >= args.size()) return usage();
    const QString v = args.at(++i);
    bool ok = true;
    if (a == QLatin1String("--mode") || a == QLatin1String("--connect") || a == QLatin1String("--tls")) ftpOnly.append(a);
    if (a == QLatin1String("--host"))
      host = v;
    else if (a == QLatin1String("--port"))
      port = v.toInt(&ok), ok = ok && port > 0 && port < 65536, portGiven = true;
    else if (a == QLatin1String("--user"))
      user = v;
    else if (a == QLatin1String("--password-env"))
      passwordEnv = v;
    else if (a == QLatin1String("--password-file"))
      passwordFile = v;
    else if (a == QLatin1String("--dir"))
      dir = v;
    else if (a == QLatin1String("--mode"))
      mode = v, ok = mode == QLatin1String("auto") || mode == QLatin1String("ascii") || mode == QLatin1String("binary");
    else if (a == QLatin1String("--connect")) {
      const auto parsed = vx::ConnectionModeFromName(v);
      ok = parsed.has_value();
      if (ok) connection = *parsed;
    } else if (a == QLatin1String("--tls")) {
      const auto parsed = vx::TlsModeFromName(v);
      ok = parsed.has_value();
      if (ok) tls = *parsed;
    } else if (a == QLatin1String("--trust")) {
      trust = v;  // read below, once it is known which protocol it is for
    } else if (a == QLatin1String("--passphrase-env")) {
      passphraseEnv = v;
    } else if (a == QLatin1String("--timeout"))
      timeout = v.toDouble(&ok), ok = ok && timeout >= 0 && timeout <= 86400;
    if (!ok) return usage();
  }
  if (host.isEmpty() || user.isEmpty() || jobs.isEmpty() || (!passwordEnv.isEmpty() && !passwordFile.isEmpty()))
    return usage();
  if (sftp && !ftpOnly.isEmpty()) {
    PrintError(QStringLiteral("vxexpress-cli put: ") + ftpOnly.join(QStringLiteral(", ")) +
               QStringLiteral(" do not apply to --sftp"));
    return 2;
  }
  if (!sftp && !passphraseEnv.isEmpty()) {
    PrintError(QStringLiteral("vxexpress-cli put: --passphrase-env is for the key files of --sftp"));
    return 2;
  }
  if (!trust.isEmpty()) {
    // A certificate's SHA-256 for FTP over TLS; an SSH key's fingerprint,
    // as ssh prints it, for SFTP.
    trust = sftp ? (vx::SshPublicKey::IsFingerprint(trust.trimmed()) ? trust.trimmed() : QString())
                 : vx::NormalizeFingerprint(trust);
    if (trust.isEmpty()) return usage();
  }

  for (const FileJob &job : jobs) {
    if (const QString why = notSendable(job.local); !why.isEmpty()) {
      PrintError(QStringLiteral("vxexpress-cli put: ") + why);
      return 1;
    }
  }

  QString password;
  if (!passwordEnv.isEmpty()) {
    if (!qEnvironmentVariableIsSet(passwordEnv.toLocal8Bit().constData())) {
      PrintError(QStringLiteral("vxexpress-cli put: the environment variable ") + passwordEnv +
                 QStringLiteral(" is not set"));
      return 2;
    }
    password = qEnvironmentVariable(passwordEnv.toLocal8Bit().constData());
  } else if (!passwordFile.isEmpty()) {
    const std::optional<QString> read = vx::cli::ReadPasswordFile(passwordFile, QStringLiteral("vxexpress-cli put"));
    if (!read) return 2;
    password = *read;
  }

  if (sftp) {
    if (!passphraseEnv.isEmpty() && !qEnvironmentVariableIsSet(passphraseEnv.toLocal8Bit().constData())) {
      PrintError(QStringLiteral("vxexpress-cli put: the environment variable ") + passphraseEnv +
                 QStringLiteral(" is not set"));
      return 2;
    }
    return putOverSftp({host, static_cast<quint16>(portGiven ? port : vx::kDefaultSftpPort), user, password,
                        passphraseEnv, dir, trust, makeDir, timeout, jobs});
  }

  vx::TFtpTransport t;
  vx::TConnectSettings settings;
  settings.Host = host;
  settings.Port = static_cast<quint16>(tls == vx::TlsMode::Implicit && !portGiven ? vx::kImplicitTlsPort : port);
  settings.UserName = user;
  settings.Password = password;
  settings.IdleTimeOutMs = static_cast<int>(timeout * 1000);
  settings.Connection = connection;
  settings.Security = tls;
  settings.TrustedCertificate = trust;
  t.Configure(settings);
  TVantrelFTP &ftp = t.Component();
  ReplyLog replies;
  const auto reports = ftp.OnFtpInfo;
  ftp.OnFtpInfo = [&replies, reports](QObject *sender, vx::tFtpInfo info, const QString &text) {
    if (info == vx::infReceived && !text.isEmpty()) replies.add(text);
    reports(sender, info, text);
  };
  PutRun run(t, PutJob{jobs, dir, makeDir, false, mode}, host, isatty(STDERR_FILENO) == 1);
  run.failure = [&ftp, &replies](const QString &what) {
    const QString reason = ftp.LastErrorString();
    return reason.isEmpty() ? what + replies.suffix() : reason;
  };
  run.refusal = [&ftp](const QString &what) {
    const QString reason = ftp.LastErrorString();
    if (!reason.isEmpty()) return reason;
    const QString reply = ftp.LastReply();
    return reply.isEmpty() ? what : what + QStringLiteral(" (server: ") + reply + QLatin1Char(')');
  };
  run.loggedIn = [&ftp, tls] {
    if (tls == vx::TlsMode::Auto && !ftp.TlsUsed())
      PrintError(
          QStringLiteral("vxexpress-cli put: this server does not offer TLS; the password and the files went "
                         "unencrypted (--tls require refuses such servers)"));
  };
  bool fellBackNoted = false;
  run.stored = [&ftp, &fellBackNoted, connection] {
    if (connection == vx::ConnectionMode::Auto && !fellBackNoted &&
        ftp.WorkingConnectionMode() == vx::ConnectionMode::Active) {
      fellBackNoted = true;
      PrintError(
          QStringLiteral("vxexpress-cli put: passive mode did not work with this server; "
                         "using active mode (--connect active skips the attempt)"));
    }
  };
  const int status = runInEventLoop(t, run);
  if (status == 1 && ftp.LastError() == vx::errCertificate) printCertificate(ftp.Certificate());
  return status;
}

const vx::cli::CliCommand put{"put", kPutSynopsis, runPut};

}  // namespace

// vxexpress-cli put: uploads files through the program's FTP component, or
// with --sftp its SFTP component, one connection for all of them.
#include "ftp/FtpSettings.h"
#include "ftp/VantrelFtp.h"
#include "net/Tls.h"
#include "publish/PublishJournal.h"
#include "sftp/SftpClient.h"
#include "tools/cli/Command.h"

#include "platform/UserProtection.h"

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

// SIGINT and SIGTERM end an upload the way Cancel does: the running
// transfer's data connection is reset, so the server sees an aborted upload
// rather than a whole one, and then the control connection is closed. The
// handler only writes to a pipe; the event loop does the rest.
class SignalWatch {
 public:
  explicit SignalWatch(std::function<void()> onSignal) : m_onSignal(std::move(onSignal)) {
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    s_pipe = m_pipe[1];
    struct sigaction sa {};
    sa.sa_handler = &SignalWatch::handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_RESETHAND;  // a second signal ends us at once
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
      char c;
      while (::read(m_pipe[0], &c, 1) > 0) {
      }
      m_notifier->setEnabled(false);
      m_onSignal();
    });
  }
  ~SignalWatch() {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    s_pipe = -1;
    m_notifier.reset();
    for (int fd : m_pipe)
      if (fd >= 0) ::close(fd);
  }
  // The signal that arrived, or 0.
  static int caught() { return s_caught; }

 private:
  static void handler(int sig) {
    s_caught = sig;
    const char c = 1;
    if (s_pipe >= 0) (void)!::write(s_pipe, &c, 1);
  }

  static inline volatile sig_atomic_t s_caught = 0;
  static inline int s_pipe = -1;
  int m_pipe[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> m_notifier;
  std::function<void()> m_onSignal;
};

// Puts `local` under `remote` through a temporary name beside it
// (`temporary`), as publishing does, so a transfer cut short never damages
// a file already there: the new file takes the name only once it is whole.
// A server that will not rename over a file has the old one step aside
// first, and come back should the new one not take its place; one that
// will not rename at all gets a file that is not there yet directly.
// `why` says what failed.
// Why a call failed, in the component's words, or `what` and the server's
// last reply.
QString failure(const TVantrelFTP &ftp, const QString &what) {
  const QString reason = ftp.LastErrorString();
  if (!reason.isEmpty()) return reason;
  const QString reply = ftp.LastReply();
  return reply.isEmpty() ? what : what + QStringLiteral(" (server: ") + reply + QLatin1Char(')');
}
QString failure(const vx::SftpClient &sftp, const QString &what) {
  const QString reason = sftp.LastErrorString();
  return reason.isEmpty() ? what : reason;
}

template <typename Component>
bool putThroughTemporary(Component &c, const QString &local, const QString &remote, const QString &temporary,
                         QString &why) {
  const auto dropTemporary = [&] {
    if (c.Connected()) c.Delete(temporary);
  };
  if (!c.Put(local, temporary)) {
    // The user knows the file by the name it was to have.
    why = failure(c, QStringLiteral("the server did not store ") + remote).replace(temporary, remote);
    dropTemporary();
    return false;
  }
  if (c.Rename(temporary, remote)) return true;
  why = failure(c, QStringLiteral("the server did not let ") + remote + QStringLiteral(" take its place"));
  if (!c.Connected()) return false;
  qint64 size = 0;
  if (!c.Size(remote, size)) {
    // Nothing there that a cut transfer could damage.
    dropTemporary();
    if (!c.Connected()) return false;
    if (c.Put(local, remote)) return true;
    why = failure(c, QStringLiteral("the server did not store ") + remote);
    return false;
  }
  const QString aside = vx::TPublishJournal::TemporaryNameFor(remote);
  if (c.Rename(remote, aside)) {
    if (c.Rename(temporary, remote)) {
      c.Delete(aside);
      return true;
    }
    if (c.Connected()) c.Rename(aside, remote);
  }
  dropTemporary();
  return false;
}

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
  const int sig = SignalWatch::caught();
  if (sig == 0) return 0;
  QString text = QStringLiteral("vxexpress-cli put: stopped by %1; the upload was abandoned")
                     .arg(QLatin1String(sig == SIGINT ? "SIGINT" : "SIGTERM"));
  if (!remote.isEmpty())
    text += QStringLiteral(" (%1 on the server is as it was; what was sent of it may be left as %2)").arg(remote, temporary);
  PrintError(text);
  return 128 + sig;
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
  vx::SftpClient sftp;
  Progress progress(isatty(STDERR_FILENO) == 1);
  sftp.SetServer(put.host);
  sftp.SetPort(put.port);
  sftp.SetUserName(put.user);
  sftp.SetUserPassword(put.password);
  sftp.SetIdleTimeOut(static_cast<int>(put.timeout * 1000));
  sftp.Session().TrustedFingerprint = put.trust;
  sftp.OnNeedPassphrase = [&put](const QString &, bool again) -> std::optional<QString> {
    // Asked once: a wrong one will not come right by asking again.
    if (put.passphraseEnv.isEmpty() || again) return std::nullopt;
    return qEnvironmentVariable(put.passphraseEnv.toLocal8Bit().constData());
  };
  sftp.OnNotice = [](const QString &text) { PrintError(QStringLiteral("vxexpress-cli put: ") + text); };
  sftp.OnProgress = [&progress](qint64 done, qint64 total) {
    progress.size(total);
    progress.done(done);
  };
  SignalWatch stopSignals([&sftp] { sftp.Disconnect(); });

  auto fail = [&](const QString &remote = QString(), const QString &temporary = QString(),
                  const QString &why = QString()) {
    progress.stop();
    if (const int status = stoppedBySignal(remote, temporary)) {
      sftp.Disconnect();
      return status;
    }
    // The server's own words may be in it: PrintError shows escapes, never
    // obeys them.
    PrintError(QStringLiteral("vxexpress-cli put: ") + (why.isEmpty() ? sftp.LastErrorString() : why));
    if (sftp.LastError() == vx::SshError::HostKeyUnknown)
      PrintError(QStringLiteral("  if this is your server's key, trust it with --trust ") +
                 sftp.Session().HostKey().fingerprint());
    sftp.Disconnect();
    return 1;
  };

  if (!sftp.Connect()) return fail();
  if (!put.dir.isEmpty()) {
    if (put.makeDir) sftp.MakeDir(put.dir);  // it may exist already
    if (!sftp.ChangeDir(put.dir)) return fail();
  }
  for (const FileJob &job : put.jobs) {
    progress.start(job.local);
    QElapsedTimer clock;
    clock.start();
    const QString temporary = vx::TPublishJournal::TemporaryNameFor(job.remote);
    QString why;
    const bool stored = putThroughTemporary(sftp, job.local, job.remote, temporary, why);
    const double seconds = clock.nsecsElapsed() / 1e9;
    progress.stop();
    if (!stored) return fail(job.remote, temporary, why);
    vx::cli::PrintLine(job.local + QStringLiteral(" -> ") + job.remote + QStringLiteral(": ") +
                       QString::number(QFileInfo(job.local).size()) + QStringLiteral(" bytes in ") +
                       QString::number(seconds, 'f', 3) + QStringLiteral(" s"));
  }
  sftp.Disconnect();
  if (const int sig = SignalWatch::caught()) return 128 + sig;  // came after the last file
  return 0;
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

  TVantrelFTP ftp;
  ReplyLog replies;
  Progress progress(isatty(STDERR_FILENO) == 1);
  ftp.OnFtpInfo = [&](QObject *, vx::tFtpInfo info, const QString &text) {
    switch (info) {
      case vx::infProgress: progress.block(); break;
      case vx::infTransferSize: progress.size(text.toLongLong()); break;
      case vx::infReceived:
        if (!text.isEmpty()) replies.add(text);
        break;
      case vx::infTlsFellBack: PrintError(QStringLiteral("vxexpress-cli put: ") + text); break;
      default: break;
    }
  };
  ftp.SetServer(host);
  ftp.SetPort(tls == vx::TlsMode::Implicit && !portGiven ? vx::kImplicitTlsPort : port);
  ftp.SetSecurity(tls);
  ftp.SetTrustedCertificate(trust);
  ftp.SetUserName(user);
  ftp.SetUserPassword(password);
  ftp.SetIdleTimeOut(static_cast<qint32>(timeout * 1000));
  ftp.SetConnectionMode(connection);
  SignalWatch stopSignals([&ftp] { ftp.Disconnect(); });

  // `why`: what went wrong with a file, said in full already.
  auto fail = [&](const QString &what, const QString &remote = QString(), const QString &temporary = QString(),
                  const QString &why = QString()) {
    progress.stop();
    if (const int status = stoppedBySignal(remote, temporary)) {
      if (ftp.Connected()) ftp.Disconnect();
      return status;
    }
    QString message = why.isEmpty() ? ftp.LastErrorString() : why;
    if (message.isEmpty()) message = what + replies.suffix();
    PrintError(QStringLiteral("vxexpress-cli put: ") + message);
    if (ftp.LastError() == vx::errCertificate) printCertificate(ftp.Certificate());
    if (ftp.Connected()) ftp.Disconnect();
    return 1;
  };

  if (!ftp.Connect()) return fail(QStringLiteral("could not log in to ") + host);
  if (tls == vx::TlsMode::Auto && !ftp.TlsUsed())
    PrintError(
        QStringLiteral("vxexpress-cli put: this server does not offer TLS; the password and the files went "
                       "unencrypted (--tls require refuses such servers)"));
  if (!dir.isEmpty()) {
    if (makeDir) ftp.MakeDir(dir);  // it may exist already
    if (!ftp.ChangeDir(dir)) return fail(QStringLiteral("could not change to the directory ") + dir);
  }

  bool fellBackNoted = false;
  for (const FileJob &job : jobs) {
    const bool ascii = mode == QLatin1String("ascii") || (mode == QLatin1String("auto") && isTextFile(job.local));
    ftp.SetTransferMode(ascii ? vx::ttAsciiTransfer : vx::ttBinaryTransfer);
    progress.start(job.local);
    QElapsedTimer clock;
    clock.start();
    const QString temporary = vx::TPublishJournal::TemporaryNameFor(job.remote);
    QString why;
    const bool stored = putThroughTemporary(ftp, job.local, job.remote, temporary, why);
    const double seconds = clock.nsecsElapsed() / 1e9;
    progress.stop();
    if (!stored) return fail(QString(), job.remote, temporary, why);
    if (connection == vx::ConnectionMode::Auto && !fellBackNoted &&
        ftp.WorkingConnectionMode() == vx::ConnectionMode::Active) {
      fellBackNoted = true;
      PrintError(
          QStringLiteral("vxexpress-cli put: passive mode did not work with this server; "
                         "using active mode (--connect active skips the attempt)"));
    }
    const qint64 size = QFileInfo(job.local).size();
    vx::cli::PrintLine(job.local + QStringLiteral(" -> ") + job.remote + QStringLiteral(": ") + QString::number(size) +
                       QStringLiteral(" bytes in ") + QString::number(seconds, 'f', 3) + QStringLiteral(" s") +
                       QLatin1String(ascii ? " (ascii)" : ""));
  }
  ftp.Disconnect();
  if (const int sig = SignalWatch::caught()) return 128 + sig;  // came after the last file
  return 0;
}

const vx::cli::CliCommand put{"put", kPutSynopsis, runPut};

}  // namespace

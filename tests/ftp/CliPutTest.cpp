// vxexpress-cli put, run as a program against vsftpd and against the
// scripted server.
#include "tests/ftp/support/FakeFtpServer.h"
#include "tests/ftp/support/FtpTestSupport.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/ftp/support/TestCertificates.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ftptest;

namespace {

// put sends each file under a temporary name beside its own, then renames
// it into place.
std::vector<Step> renamedInPlace(const QByteArray &remote) {
  // The tail of the temporary name differs from run to run, so RNFR is matched with an asterisk,
  // while RNTO must name the final file exactly. Callers append these steps after the 226 reply,
  // because the rename may come only once the transfer is complete.
  return {expect("RNFR .vxexpress-*"), say("350 ready for the new name\r\n"), expect("RNTO " + remote),
          say("250 renamed\r\n")};
}

// What one run left behind. The exit stays -1 when the program did not finish or died by a signal,
// a value that matches no exit code a test expects.
struct CliRun {
  int exit = -1;
  QString out, err;
};

// An unset and an empty VX_BIN_DIR both read as an empty string, and both fall back to the path
// fixed at build time.
QString cliPath() {
  const QString dir = qEnvironmentVariable("VX_BIN_DIR");
  return dir.isEmpty() ? QStringLiteral(VX_CLI_PATH) : dir + QStringLiteral("/vxexpress-cli");
}

// Takes a process that was already started and waits at most 20 seconds for its end. A hang is
// recorded as a failure without stopping the test, and the caller then gets exit -1 with empty
// texts.
CliRun finish(QProcess &p) {
  CliRun r;
  // A program that could not be started ends up here as well, since waitForFinished returns false
  // for it too. Waiting again after the kill reaps the process before its QProcess goes away.
  if (!p.waitForFinished(20000)) {
    p.kill();
    p.waitForFinished();
    ADD_FAILURE() << "vxexpress-cli did not finish: " << p.errorString().toStdString();
    return r;
  }
  // exitCode means something only after a normal exit, so death by a signal is mapped to -1 here.
  // A test that expects such a death asks exitStatus of the process itself.
  r.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  // QProcess goes on collecting both channels during the wait, so the program cannot block on a
  // full pipe, and the texts read here are complete.
  r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

// Starts put against the scripted server on `port`, as bob with password pw,
// in plain FTP (the scripted server speaks no TLS) unless `args` say
// otherwise.
void startScripted(QProcess &p, quint16 port, const QStringList &args) {
  // Starts from the system's environment and adds to it, so the program still finds its usual
  // settings. It has to be set before start, which hands it to the child.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("VX_TEST_FTP_PW"), QStringLiteral("pw"));
  p.setProcessEnvironment(env);
  // Looks for "--tls" as an argument of its own: {"--tls", "auto"} is passed on unchanged, while
  // {"big.bin"} becomes {"--tls", "off", "big.bin"}. An option written as one word, "--tls=auto",
  // would not be noticed and would get "--tls off" in front of it.
  p.start(cliPath(),
          QStringList{QStringLiteral("put"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                      QStringLiteral("--port"), QString::number(port), QStringLiteral("--user"), QStringLiteral("bob"),
                      QStringLiteral("--password-env"), QStringLiteral("VX_TEST_FTP_PW")} +
              (args.contains(QStringLiteral("--tls")) ? args : QStringList{QStringLiteral("--tls"), QStringLiteral("off")} + args));
}

// Gives each test a vsftpd of its own and a file with that server's password. Tests build their
// command lines from server() or login(), run them through put(), and look at the result on disk
// through stored().
class CliPut : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    ASSERT_TRUE(m_server.start(why)) << why.toStdString();
    m_passwordFile = vxtest::scratchDir() + QStringLiteral("/password");
    // The line break at the end must not count as part of the password. The IPv6 test writes its
    // file without one, so both forms are covered.
    ASSERT_TRUE(vxtest::writeFile(m_passwordFile, m_server.password().toUtf8() + "\n"));
    // Owner-only access is a precondition for every login by file: put refuses a password file
    // that the group can read, as FailuresAndUsageErrors shows.
    ASSERT_TRUE(QFile::setPermissions(m_passwordFile, QFile::ReadOwner | QFile::WriteOwner));
  }

  // Runs put against the server with the common options before `args`.
  CliRun put(QStringList args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment()) {
    // A new process for each run, so no output or state is carried over from one run to the next
    // within a test.
    QProcess p;
    p.setProcessEnvironment(env);
    args.prepend(QStringLiteral("put"));
    p.start(cliPath(), args);
    const CliRun r = finish(p);
    // Checked on every run, failed ones included, so a message that quotes the password is caught
    // whichever test provokes it.
    EXPECT_FALSE((r.out + r.err).contains(m_server.password())) << "the password was shown";
    return r;
  }
  // Leaves the password out, so that a test can choose where it comes from: a file, the
  // environment, or a source that put must refuse.
  QStringList server() const {
    return {QStringLiteral("--host"),         QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
            QString::number(m_server.port()), QStringLiteral("--user"),    m_server.user()};
  }
  QStringList login() const { return server() + QStringList{QStringLiteral("--password-file"), m_passwordFile}; }
  // Writes into the shared scratch folder and returns the full path. Using a name twice in one
  // test overwrites the earlier file.
  QString local(const QString &name, const QByteArray &bytes) {
    const QString path = vxtest::scratchDir() + QLatin1Char('/') + name;
    EXPECT_TRUE(vxtest::writeFile(path, bytes));
    return path;
  }
  // Reads the server's folder directly from the disk, not over FTP, so a conversion on the way
  // back cannot hide a wrong upload. The name is relative to the folder the server calls pub.
  QByteArray stored(const QString &name) { return vxtest::readFile(m_server.uploadPath() + '/' + name); }

  RealFtpServer m_server{RealFtpServer::Kind::Vsftpd};
  QString m_passwordFile;
};

}  // namespace

// Three runs cover the modes chosen by file name, then binary and ASCII forced by --mode. Every
// local file has CR LF in it, so the stored bytes tell which mode was really used.
TEST_F(CliPut, StoresEachFileInOrderWithItsModeAndName) {
  // Ten bytes here, of which the server keeps nine: ASCII mode turns the CR LF into the server's
  // LF. The capitals in the extension must not keep the file from being taken for text.
  const QString page = local(QStringLiteral("Page.HTML"), "<p>a</p>\r\n");
  // The length is given because the data holds a zero byte, where a plain C string would end. The
  // CR LF in the middle has to survive, which it does only in binary mode.
  const QString pic = local(QStringLiteral("pic.jpg"), QByteArray("\xFF\xD8\r\n\x00\xFF", 6));
  const QString notes = local(QStringLiteral("notes.txt"), "x\r\ny\r\n");
  // Qt's plain POSIX event dispatcher sleeps differently from the GLib one;
  // both must wake up for every outcome.
  QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
  plain.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));
  // The folder site does not exist yet, so --mkdir has to create it. The last argument has the
  // form local=remote and stores notes.txt under another name.
  CliRun r = put(login() + QStringList{QStringLiteral("--dir"), QStringLiteral("pub/site"), QStringLiteral("--mkdir"),
                                       page, pic, notes + QStringLiteral("=renamed.txt")},
                 plain);
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // One line for each file and nothing else, so that the checks below can go by position and
  // thereby prove the order. The assertion also keeps the indexing within the list.
  ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
  // The count is that of the local file, 10 bytes, although only 9 end up on the server's disk.
  EXPECT_TRUE(lines[0].startsWith(page + QStringLiteral(" -> Page.HTML: 10 bytes in "))) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("(ascii)")));
  EXPECT_TRUE(lines[1].startsWith(pic + QStringLiteral(" -> pic.jpg: 6 bytes in ")));
  EXPECT_FALSE(lines[1].endsWith(QStringLiteral("(ascii)")));
  EXPECT_TRUE(lines[2].startsWith(notes + QStringLiteral(" -> renamed.txt: 6 bytes in ")));
  EXPECT_EQ(stored(QStringLiteral("site/Page.HTML")), QByteArray("<p>a</p>\n"));
  EXPECT_EQ(stored(QStringLiteral("site/pic.jpg")), QByteArray("\xFF\xD8\r\n\x00\xFF", 6));
  EXPECT_EQ(stored(QStringLiteral("site/renamed.txt")), QByteArray("x\ny\n"));

  // Again into the existing folder, with the password from the environment
  // and the modes forced.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("VX_TEST_FTP_PW"), m_server.password());
  // With site already there, --mkdir must not turn into an error. Forcing binary on a .txt file
  // keeps all 6 bytes, where the first run stored 4.
  r = put(server() + QStringList{QStringLiteral("--password-env"), QStringLiteral("VX_TEST_FTP_PW"),
                                 QStringLiteral("--dir"), QStringLiteral("pub/site"), QStringLiteral("--mkdir"),
                                 QStringLiteral("--mode"), QStringLiteral("binary"), notes},
          env);
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(stored(QStringLiteral("site/notes.txt")), QByteArray("x\r\ny\r\n"));
  // The reverse case: ASCII forced on a picture drops the CR, so 6 bytes become 5. The zero byte
  // and the bytes above 127 still have to pass unchanged.
  r = put(login() + QStringList{QStringLiteral("--dir"), QStringLiteral("pub"), QStringLiteral("--mode"),
                                QStringLiteral("ascii"), pic + QStringLiteral("=pic.asc")});
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(stored(QStringLiteral("pic.asc")), QByteArray("\xFF\xD8\n\x00\xFF", 5));
}

// Exit 1 stands for a run that failed at its work, and 2 for a command line or a source of the
// password that put turns down.
TEST_F(CliPut, FailuresAndUsageErrors) {
  const QString file = local(QStringLiteral("f.bin"), "data");
  const QString missing = vxtest::scratchDir() + QStringLiteral("/missing.bin");
  const QString wrongPassword = local(QStringLiteral("wrong"), "not-it\n");
  // Owner-only, so that this file is read and the login itself fails. With wider permissions the
  // row would end with exit 2 instead.
  ASSERT_TRUE(QFile::setPermissions(wrongPassword, QFile::ReadOwner | QFile::WriteOwner));
  // As ssh treats a key: a password file others may read is refused unread.
  const QString openPassword = local(QStringLiteral("open"), "pw\n");
  // Group read added to owner read and write makes 0600 into 0640, the mode the expected message
  // quotes.
  ASSERT_TRUE(QFile::setPermissions(openPassword, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  // Each message is a piece to be found somewhere in the error output, not the whole of it. The
  // refused store reaches the server because "=none/f.bin" names a folder missing on the remote
  // side, which only the server can report.
  const struct {
    const char *name;
    QStringList args;
    int exit;
    QString message;
  } cases[] = {
      {"wrong password", server() + QStringList{QStringLiteral("--password-file"), wrongPassword, file}, 1,
       QStringLiteral("Couldn't log in.  Please check that the UserName and Password are correct.")},
      {"missing local file", login() + QStringList{QStringLiteral("--dir"), QStringLiteral("pub"), missing}, 1,
       QStringLiteral("Error opening ") + missing},
      {"missing directory", login() + QStringList{QStringLiteral("--dir"), QStringLiteral("pub/none"), file}, 1,
       QStringLiteral("could not change to the directory pub/none")},
      {"refused store", login() + QStringList{file + QStringLiteral("=none/f.bin")}, 1,
       QStringLiteral("the server did not store none/f.bin (server: 553")},
      {"closed port",
       QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("1"),
                   QStringLiteral("--user"), QStringLiteral("u"), file},
       1, QStringLiteral("The server refused the connection.")},
      {"password file others can read", server() + QStringList{QStringLiteral("--password-file"), openPassword, file},
       2, QStringLiteral("the password file ") + openPassword + QStringLiteral(" is open to other users (mode 0640)")},
      {"password on the command line", server() + QStringList{QStringLiteral("--password"), QStringLiteral("x"), file},
       2, QStringLiteral("never taken from the command line")},
      {"unset password variable",
       server() + QStringList{QStringLiteral("--password-env"), QStringLiteral("VX_NO_SUCH_VARIABLE_SET"), file}, 2,
       QStringLiteral("is not set")},
      {"no host", QStringList{QStringLiteral("--user"), QStringLiteral("u"), file}, 2, QStringLiteral("usage:")},
      {"no file", login(), 2, QStringLiteral("usage:")},
      {"bad mode", login() + QStringList{QStringLiteral("--mode"), QStringLiteral("text"), file}, 2,
       QStringLiteral("usage:")},
      {"bad connection mode", login() + QStringList{QStringLiteral("--connect"), QStringLiteral("pasv"), file}, 2,
       QStringLiteral("usage:")},
      {"negative time-out", login() + QStringList{QStringLiteral("--timeout"), QStringLiteral("-1"), file}, 2,
       QStringLiteral("usage:")},
  };
  for (const auto &c : cases) {
    // Names the row in any failure. The checks do not stop the loop, so one wrong row does not
    // hide the rest.
    SCOPED_TRACE(c.name);
    const CliRun r = put(c.args);
    EXPECT_EQ(r.exit, c.exit);
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
  }
}

// Only regular files are sent, and nothing at all when one of them is not:
// a FIFO would block for ever, /dev/zero never end, and a /proc file that
// says 0 bytes would arrive empty. A file of 0 bytes goes as 0 bytes.
TEST_F(CliPut, OnlyRegularFiles) {
  const QString fifo = vxtest::scratchDir() + QStringLiteral("/fifo");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString file = local(QStringLiteral("first.bin"), "data");
  for (const QString &odd : {fifo, QStringLiteral("/dev/zero"), QStringLiteral("/proc/self/status")}) {
    // The regular file comes first on purpose: a put that checked each file only when its turn
    // came would have uploaded first.bin before it met the odd one. That this file is missing from
    // the server afterwards proves that all are checked beforehand.
    const CliRun r = put(login() + QStringList{QStringLiteral("--dir"), QStringLiteral("pub"), file, odd});
    EXPECT_EQ(r.exit, 1) << odd.toStdString();
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("vxexpress-cli put: ") + odd + QStringLiteral(" is not a regular file")))
        << r.err.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(m_server.uploadPath() + QStringLiteral("/first.bin")));

  const QString empty = local(QStringLiteral("empty.txt"), QByteArray());
  const CliRun r = put(login() + QStringList{QStringLiteral("--dir"), QStringLiteral("pub"), empty});
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith(empty + QStringLiteral(" -> empty.txt: 0 bytes in "))) << r.out.toStdString();
  // Checks for the file itself, so that the comparison of contents with an empty array is not the
  // only evidence that it arrived.
  EXPECT_TRUE(QFileInfo(m_server.uploadPath() + QStringLiteral("/empty.txt")).isFile());
  EXPECT_EQ(stored(QStringLiteral("empty.txt")), QByteArray());
}

// IPv6: a literal address as --host, in both connection modes.
TEST(CliPutIPv6, UploadsToALiteralIPv6Address) {
  if (!hasIPv6Loopback()) GTEST_SKIP() << "this machine has no IPv6 loopback address (::1)";
  RealFtpServer server(RealFtpServer::Kind::Vsftpd, RealFtpServer::Offers::Both, true);
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  const QString password = vxtest::scratchDir() + QStringLiteral("/password6");
  ASSERT_TRUE(vxtest::writeFile(password, server.password().toUtf8()));
  ASSERT_TRUE(QFile::setPermissions(password, QFile::ReadOwner | QFile::WriteOwner));
  const QString file = localFile(QStringLiteral("six.bin"), pattern(100000));
  // The mode is part of the remote name, giving six-passive and six-active, so the second round
  // cannot pass on the file the first one left.
  for (const char *mode : {"passive", "active"}) {
    SCOPED_TRACE(mode);
    QProcess p;
    p.start(cliPath(),
            {QStringLiteral("put"), QStringLiteral("--host"), QStringLiteral("::1"), QStringLiteral("--port"),
             QString::number(server.port()), QStringLiteral("--user"), server.user(), QStringLiteral("--password-file"),
             password, QStringLiteral("--connect"), QLatin1String(mode), QStringLiteral("--dir"), server.uploadDir(),
             file + QStringLiteral("=six-") + QLatin1String(mode)});
    const CliRun r = finish(p);
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    // Compared inside EXPECT_TRUE, so that a mismatch does not print two texts of 100000 bytes.
    EXPECT_TRUE(vxtest::readFile(server.uploadPath() + QStringLiteral("/six-") + QLatin1String(mode)) ==
                vxtest::readFile(file));
  }
}

// SIGINT and SIGTERM mid-file: the server sees the data connection reset,
// never an orderly end, and put exits as a shell expects. Even SIGKILL,
// which put never sees, leaves the server a reset.
TEST(CliPutScripted, ASignalResetsTheRunningTransfer) {
  // 64 MiB, or 67108864 bytes, is far more than the server takes before the signal, so the
  // transfer is still under way when it comes.
  const QString big = localFile(QStringLiteral("big.bin"), QByteArray(64 << 20, 'v'));
  for (const int sig : {SIGINT, SIGTERM, SIGKILL}) {
    SCOPED_TRACE(sig);
    // The server takes 65536 bytes, pauses, and then reads on to the end of the connection. The
    // pause leaves room for the signal, and the drain finds out how the connection ended.
    FakeFtpServer server(login() + storStart(".vxexpress-*") +
                         std::vector<Step>{dataOpen(4096), dataTake(65536), pause(300), dataDrain()});
    QProcess p;
    startScripted(p, server.port(), {big});
    // Bounds the wait at ten seconds, so a program that never gets to sending fails the assertion
    // below and does not hang the test.
    QElapsedTimer clock;
    clock.start();
    while (server.data().size() < 65536 && clock.elapsed() < 10000) QThread::msleep(5);
    // Only now is the transfer known to be running. A signal sent earlier could hit the login and
    // would say nothing about the data connection.
    ASSERT_GE(server.data().size(), 65536);
    ::kill(static_cast<pid_t>(p.processId()), sig);
    const CliRun r = finish(p);
    if (sig == SIGKILL) {
      // SIGKILL cannot be caught, so there is no message and no exit code of the program's own.
      // The reset must then come from how the socket was set up beforehand, as no code of put runs
      // any more.
      EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    } else {
      // The shell's convention for an end by signal: SIGINT is 2 and gives 130, SIGTERM is 15 and
      // gives 143.
      EXPECT_EQ(r.exit, 128 + sig);
      EXPECT_TRUE(
          r.err.contains(sig == SIGINT ? QStringLiteral("stopped by SIGINT") : QStringLiteral("stopped by SIGTERM")))
          << r.err.toStdString();
    }
    // Waits for the script to finish first, as the way the data connection ended is known only
    // after the drain.
    EXPECT_TRUE(server.waitScript());
    // In FTP's stream mode the close of the data connection marks the end of the file. An orderly
    // close would therefore make the server take the piece it has for the whole file.
    EXPECT_EQ(server.dataEnd(), QStringLiteral("reset"));
    EXPECT_LT(server.data().size(), 64 << 20);
    EXPECT_TRUE(server.waitHangUp());
    EXPECT_EQ(server.problems(), QStringList());
  }
}

namespace {

// Runs `argv` in `dir` with core files allowed (as far as the hard limit
// lets), sends it SIGABRT once `ready` holds, and tells whether the kernel
// dumped its core (wherever core_pattern sends it).
bool abortDumpsCore(const QStringList &argv, const QString &dir, const std::function<bool(pid_t)> &ready) {
  // Owns the encoded arguments that args points into, so it must stay alive and unchanged until
  // execv. Everything is built before the fork, which leaves the child only system calls to make.
  QList<QByteArray> bytes;
  for (const QString &a : argv) bytes.append(QFile::encodeName(a));
  std::vector<char *> args;
  for (QByteArray &b : bytes) args.push_back(b.data());
  // execv finds the end of the arguments by this null pointer.
  args.push_back(nullptr);
  const QByteArray folder = QFile::encodeName(dir);
  // The child is started by hand because the answer lies in the raw status from waitpid, which has
  // the core dump flag.
  const pid_t pid = ::fork();
  if (pid == 0) {
    rlimit core{};
    ::getrlimit(RLIMIT_CORE, &core);
    // A process may raise its soft limit up to the hard one without privileges. The limit survives
    // execv, so the program starts with core files allowed unless it changes that itself.
    core.rlim_cur = core.rlim_max;
    ::setrlimit(RLIMIT_CORE, &core);
    // A relative core_pattern puts the core in the working folder, hence the change to it. _exit
    // leaves without running the exit handlers or flushing the buffers inherited from the test,
    // and 127 is the shell's code for a command that could not be run.
    if (::chdir(folder.constData()) != 0) ::_exit(127);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  EXPECT_GT(pid, 0);
  QElapsedTimer clock;
  clock.start();
  while (!ready(pid) && clock.elapsed() < 10000) QThread::msleep(5);
  // Asks once more after the loop, which also ends when the ten seconds are up. Without this
  // check, a program aborted too early would look like one that dumps no core.
  EXPECT_TRUE(ready(pid)) << "the program did not get to the moment of the crash";
  ::kill(pid, SIGABRT);
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  // Makes sure that the SIGABRT ended the program. One that had already exited, for example with
  // 127 after a failed execv, is reported here.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "status " << status;
  // WCOREDUMP has a meaning only for a process ended by a signal, so WIFSIGNALED is asked first.
  return WIFSIGNALED(status) && WCOREDUMP(status);
}

}  // namespace

// A crash while the password is in memory leaves no core file that holds
// it: the process cannot dump core (nor be read by a debugger) once it has
// a password.
TEST(CliPutScripted, ACrashWithThePasswordInMemoryDumpsNoCore) {
  const QString dir = vxtest::scratchDir() + QStringLiteral("/cores");
  ASSERT_TRUE(QDir().mkpath(dir));
  rlimit core{};
  ASSERT_EQ(::getrlimit(RLIMIT_CORE, &core), 0);
  // With a hard limit of 0 the child could not raise its soft limit, and no program would dump,
  // whatever it did about it.
  if (core.rlim_max == 0) GTEST_SKIP() << "core files are forbidden here (hard limit 0)";
  // A program that holds no secret dumps its core here, so the check below
  // means something.
  const QString sleep = QFileInfo(QStringLiteral("/bin/sleep")).canonicalFilePath();
  // Between fork and execv the link in /proc still leads to the test program, so this turns true
  // only once sleep itself runs. Both sides are resolved paths, as /bin/sleep may be reached
  // through links.
  const auto running = [&sleep](pid_t pid) {
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == sleep;
  };
  if (!abortDumpsCore({QStringLiteral("/bin/sleep"), QStringLiteral("30")}, dir, running))
    GTEST_SKIP() << "this system dumps no core at all (core_pattern, limits)";

  // After the password the script falls silent, so put is held waiting for the answer while the
  // password is in its memory.
  FakeFtpServer server(std::vector<Step>{say("220 fake ready\r\n"), expect("USER bob"), say("331 password please\r\n"),
                                         expect("PASS pw"), pause(8000)});
  const QString file = localFile(QStringLiteral("core.bin"), "data");
  // Set in the test's own environment, because the child made by fork and execv inherits it. It is
  // removed again right after the run.
  ASSERT_EQ(::setenv("VX_TEST_FTP_PW", "pw", 1), 0);
  // The same helper as for sleep, but here the moment is judged by the server: once it has logged
  // PASS, put must have the password. The process id is not needed for that.
  const bool dumped = abortDumpsCore(
      {cliPath(), QStringLiteral("put"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
       QString::number(server.port()), QStringLiteral("--user"), QStringLiteral("bob"), QStringLiteral("--password-env"),
       QStringLiteral("VX_TEST_FTP_PW"), QStringLiteral("--tls"), QStringLiteral("off"), file},
      dir, [&server](pid_t) { return server.commands().contains(QStringLiteral("PASS pw")); });
  ::unsetenv("VX_TEST_FTP_PW");
  EXPECT_FALSE(dumped) << "a core was dumped with the password in it";
  // The run of sleep may have left its core in this folder, depending on core_pattern.
  for (const QFileInfo &f : QDir(dir).entryInfoList(QDir::Files)) QFile::remove(f.filePath());
}

// A put over a file already on the server that is cut off half-way (here
// by SIGTERM, against a server that takes its time) leaves that file whole
// and as it was: the new one goes under a temporary name and takes the
// real one only once it has all arrived, as the next put shows.
TEST(CliPutCut, AFileCutOffHalfWayLeavesTheOldOneWhole) {
  RealFtpServer server(RealFtpServer::Kind::Pyftpdlib);
  // Slows the server down so that 1 MiB takes long enough for the signal to arrive before the
  // upload is complete.
  server.slowUploads();
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  // The old, new and small files differ in size and in the second argument of pattern, so a
  // comparison tells which of them is on the server.
  const QByteArray old = pattern(300000, 11);
  const QString live = server.uploadPath() + QStringLiteral("/f.bin");
  ASSERT_TRUE(vxtest::writeFile(live, old));
  const QString password = localFile(QStringLiteral("cut-password"), server.password().toUtf8());
  ASSERT_TRUE(QFile::setPermissions(password, QFile::ReadOwner | QFile::WriteOwner));
  // Only starts the program and does not wait, as the first run has to be interrupted while it is
  // at work. The caller ends each run with finish.
  const auto put = [&](QProcess &p, const QString &file) {
    p.start(cliPath(), {QStringLiteral("put"), QStringLiteral("--host"), server.host(), QStringLiteral("--port"),
                        QString::number(server.port()), QStringLiteral("--user"), server.user(),
                        QStringLiteral("--password-file"), password, QStringLiteral("--dir"), server.uploadDir(),
                        file + QStringLiteral("=f.bin")});
  };
  // Gives the size of the temporary file on the server's disk, or 0 as long as there is none. Its
  // name starts with a dot, so without QDir::Hidden the listing would leave it out and the wait
  // would run into its limit.
  const auto arrived = [&] {
    for (const QFileInfo &f : QDir(server.uploadPath()).entryInfoList(QDir::Files | QDir::Hidden))
      if (f.fileName().startsWith(QLatin1String(".vxexpress-"))) return f.size();
    return qint64(0);
  };

  QProcess p;
  put(p, localFile(QStringLiteral("new.bin"), pattern(1 << 20, 12)));
  QElapsedTimer clock;
  clock.start();
  while (arrived() < 65536 && p.state() != QProcess::NotRunning && clock.elapsed() < 10000) QThread::msleep(5);
  // Proves that the signal comes in the middle of the upload. Before any data had arrived, the old
  // file would be untouched in any case.
  ASSERT_GE(arrived(), 65536) << "the new file never began to arrive";
  ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  const CliRun r = finish(p);
  EXPECT_EQ(r.exit, 128 + SIGTERM) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("f.bin on the server is as it was"))) << r.err.toStdString();
  // On failure only the sizes are printed, not the 300000 bytes.
  EXPECT_TRUE(vxtest::readFile(live) == old) << vxtest::readFile(live).size() << " bytes left of " << old.size();

  // Shorter than the old file on purpose: written over it in place, these 20000 bytes could leave
  // 280000 old ones behind them. The run also shows that the interrupted put does not stand in the
  // way of the next.
  const QByteArray small = pattern(20000, 13);
  QProcess again;
  put(again, localFile(QStringLiteral("small.bin"), small));
  EXPECT_EQ(finish(again).exit, 0);
  EXPECT_TRUE(vxtest::readFile(live) == small);
}

// What the server says reaches the terminal with its control characters
// shown as escapes; a server that stops answering ends put after --timeout;
// a fall-back to active mode is mentioned.
TEST(CliPutScripted, WhatTheUserSeesOfAMisbehavingServer) {
  const QString file = localFile(QStringLiteral("f.bin"), "data");
  {
    // The refusal carries an escape sequence, a bell and a lone carriage return. The attempt to
    // delete the temporary file then fails with 550, which must not replace the 553 as the reason
    // given.
    FakeFtpServer server(login() + std::vector<Step>{expect("TYPE I"), say("200 ok\r\n"), epsv(),
                                                     expect("STOR .vxexpress-*"),
                                                     say("553 \x1b]0;owned\x07\x1b[2J no\rall files stored\r\n"),
                                                     expect("DELE .vxexpress-*"), say("550 no such file\r\n")});
    QProcess p;
    startScripted(p, server.port(), {file});
    const CliRun r = finish(p);
    EXPECT_EQ(r.exit, 1);
    // Each control character becomes \x and two hexadecimal digits: escape is \x1b, bell \x07 and
    // carriage return \x0d. Printable characters of the sequence, such as [2J, stay as they are.
    EXPECT_TRUE(r.err.contains(QStringLiteral(
        "the server did not store f.bin (server: 553 \\x1b]0;owned\\x07\\x1b[2J no\\x0dall files stored)")))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QChar(0x1b)));
    // A raw carriage return would send the cursor back to the start of the line, and "all files
    // stored" would be written over the refusal.
    EXPECT_FALSE(r.err.contains(QLatin1Char('\r')));
  }
  {
    FakeFtpServer server(login() + std::vector<Step>{expect("TYPE I"), pause(5000)});
    QProcess p;
    QElapsedTimer clock;
    clock.start();
    startScripted(p, server.port(), {QStringLiteral("--timeout"), QStringLiteral("0.3"), file});
    const CliRun r = finish(p);
    // The limit is below the script's pause of 5000, so put must have ended by its own time-out of
    // 0.3 seconds and not because the server went away.
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(r.exit, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("The server stopped answering while preparing to receive f.bin.")))
        << r.err.toStdString();
  }
  {
    // Refusing both EPSV and PASV leaves only active mode. The first four numbers of PORT are the
    // address, and the last two encode the port, which is not known beforehand and is therefore
    // left open.
    FakeFtpServer server(login() +
                         std::vector<Step>{expect("TYPE I"), say("200 ok\r\n"), expect("EPSV"), say("500 no\r\n"),
                                           expect("PASV"), say("500 no\r\n")} +
                         std::vector<Step>{expect("PORT 127,0,0,1,*"), say("200 ok\r\n"), expect("STOR .vxexpress-*"),
                                           say("150 go\r\n"), dataOpen(), dataDrain(), say("226 done\r\n")} +
                         renamedInPlace("f.bin"));
    QProcess p;
    startScripted(p, server.port(), {file});
    const CliRun r = finish(p);
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    // The upload succeeds, yet the change of mode is still reported on the error output.
    EXPECT_TRUE(r.err.contains(QStringLiteral("using active mode"))) << r.err.toStdString();
    EXPECT_EQ(server.data(), QByteArray("data"));
  }
}

// Over TLS: a certificate the trust store does not vouch for is shown with
// its fingerprint and refused before the login; --trust with that
// fingerprint lets the upload through, by explicit or implicit TLS. A plain
// server never hears the login with --tls require, and with the default the
// user is told that it went unencrypted.
TEST(CliPutTls, CertificatesAndRequiredTls) {
  const TestCertificates &c = TestCertificates::get();
  ASSERT_TRUE(c.ok) << c.why.toStdString();
  const QString file = localFile(QStringLiteral("tls.bin"), pattern(300000, 3));
  for (const bool implicit : {false, true}) {
    SCOPED_TRACE(implicit ? "implicit" : "explicit");
    RealFtpServer server(RealFtpServer::Kind::Vsftpd);
    QString why;
    ASSERT_TRUE(startWithTls(server, c.selfSigned, why, implicit)) << why.toStdString();
    const QString passwordFile = localFile(QStringLiteral("tls-password"), server.password().toUtf8());
    ASSERT_TRUE(QFile::setPermissions(passwordFile, QFile::ReadOwner | QFile::WriteOwner));
    // Leaves the file out, so that the second run can put --trust before it and otherwise use the
    // very same options.
    const QStringList common{QStringLiteral("put"),           QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                             QStringLiteral("--port"),        QString::number(server.port()),
                             QStringLiteral("--user"),        server.user(),
                             QStringLiteral("--password-file"), passwordFile,
                             QStringLiteral("--tls"),         QLatin1String(implicit ? "implicit" : "require"),
                             QStringLiteral("--dir"),         server.uploadDir()};
    QProcess p;
    p.start(cliPath(), common + QStringList{file});
    CliRun r = finish(p);
    EXPECT_EQ(r.exit, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("not trusted (self-signed certificate)"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("SHA-256 fingerprint: ") + c.selfSigned.fingerprint));
    EXPECT_TRUE(r.err.contains(QStringLiteral("--trust ") + c.selfSigned.fingerprint));
    EXPECT_TRUE(r.err.contains(QStringLiteral("subject: O = Vornix Test, CN = self")));
    // Shows on the server's side that the refusal came before the login: no USER means that the
    // password was not sent either.
    EXPECT_TRUE(server.receivedCommands().filter(QStringLiteral("USER")).isEmpty());

    // The process object is used again, which works because finish has waited for the first run
    // and read its output.
    p.start(cliPath(), common + QStringList{QStringLiteral("--trust"), c.selfSigned.fingerprint, file});
    r = finish(p);
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    // With TLS in use and the certificate accepted there is nothing to warn about, so even a
    // single line here is a failure.
    EXPECT_EQ(r.err, QString());
    EXPECT_TRUE(vxtest::readFile(server.uploadPath() + QStringLiteral("/tls.bin")) == vxtest::readFile(file));
  }
  {
    // TLS 1.2 too (capped by OpenSSL's configuration), several files in one
    // session, each data connection resuming the session.
    RealFtpServer server(RealFtpServer::Kind::Vsftpd);
    QString why;
    ASSERT_TRUE(startWithTls(server, c.server, why)) << why.toStdString();
    // The cap reaches only the program, through OPENSSL_CONF in its environment. The test's own
    // OpenSSL is not affected.
    const QString config = localFile(QStringLiteral("tls12.cnf"),
                                     "openssl_conf = init\n[init]\nssl_conf = ssl\n[ssl]\nsystem_default = caps\n"
                                     "[caps]\nMaxProtocol = TLSv1.2\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OPENSSL_CONF"), config);
    // Turns on the debug messages of the vx.ftp category, for the checks on the error output
    // below.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vx.ftp.debug=true"));
    env.insert(QStringLiteral("VX_TEST_FTP_PW"), server.password());
    QProcess p;
    p.setProcessEnvironment(env);
    const QString second = localFile(QStringLiteral("tls2.bin"), pattern(5000, 4));
    p.start(cliPath(), {QStringLiteral("put"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                        QStringLiteral("--port"), QString::number(server.port()), QStringLiteral("--user"),
                        server.user(), QStringLiteral("--password-env"), QStringLiteral("VX_TEST_FTP_PW"),
                        QStringLiteral("--tls"), QStringLiteral("require"), QStringLiteral("--trust"),
                        c.server.fingerprint, QStringLiteral("--dir"), server.uploadDir(), file, second, file + "=again.bin"});
    const CliRun r = finish(p);
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("secured with TLSv1.2"))) << r.err.toStdString();
    // Three files mean three data connections, and each must have resumed the session. A smaller
    // count would mean that one of them made a full handshake.
    EXPECT_EQ(r.err.count(QStringLiteral("session resumed")), 3) << r.err.toStdString();
    EXPECT_TRUE(vxtest::readFile(server.uploadPath() + QStringLiteral("/again.bin")) == vxtest::readFile(file));
    EXPECT_TRUE(vxtest::readFile(server.uploadPath() + QStringLiteral("/tls2.bin")) == vxtest::readFile(second));
  }
  for (const char *mode : {"require", "auto"}) {
    SCOPED_TRACE(mode);
    const bool required = QLatin1String(mode) == QLatin1String("require");
    // The server answers AUTH TLS with 530. With --tls require the script ends here, so any
    // further command would not be part of it.
    std::vector<Step> script = {say("220 plain\r\n"), expect("AUTH TLS"), say("530 Please login with USER and PASS.\r\n")};
    if (!required)
      script = script + std::vector<Step>{expect("USER bob"), say("331 pw\r\n"), expect("PASS pw"), say("230 ok\r\n"),
                                          expect("SYST"), say("215 UNIX\r\n"), expect("TYPE I"), say("200 ok\r\n"),
                                          epsv(), expect("STOR .vxexpress-*"), say("150 go\r\n"), dataOpen(),
                                          dataDrain(), say("226 done\r\n")} +
               renamedInPlace("tls.bin");
    FakeFtpServer server(script);
    QProcess p;
    startScripted(p, server.port(), {QStringLiteral("--tls"), QLatin1String(mode), file});
    const CliRun r = finish(p);
    // Waits until the client has hung up, so that the problems and commands read below cover the
    // whole conversation.
    EXPECT_TRUE(server.waitHangUp());
    EXPECT_EQ(server.problems(), QStringList());
    if (required) {
      EXPECT_EQ(r.exit, 1);
      EXPECT_TRUE(r.err.contains(QStringLiteral("password were not sent"))) << r.err.toStdString();
      // Compares the complete list, so not just USER and PASS but any other command after the
      // refused AUTH TLS would fail the test.
      EXPECT_EQ(server.commands(), QStringList{QStringLiteral("AUTH TLS")});
    } else {
      EXPECT_EQ(r.exit, 0) << r.err.toStdString();
      EXPECT_TRUE(r.err.contains(QStringLiteral("does not offer TLS; the password and the files went unencrypted")))
          << r.err.toStdString();
    }
  }
  for (const char *bad : {"--tls=maybe", "--trust=AB:CD", "--trust=SHA256:zz"}) {
    const QString option = QString::fromLatin1(bad);
    QProcess p;
    // section splits at the first equals sign, so "--tls=maybe" becomes "--tls" and "maybe", and
    // startScripted then does not add its own "--tls off". Nothing listens on the port: a value
    // wrongly accepted would lead to a refused connection and exit 1, not the 2 expected here.
    startScripted(p, closedPort(), {option.section(QLatin1Char('='), 0, 0), option.section(QLatin1Char('='), 1), file});
    EXPECT_EQ(finish(p).exit, 2) << bad;
  }
}

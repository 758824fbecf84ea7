/*
 * Runs a headless browser as a child process and exchanges JSON messages with it over two pipes,
 * each message ended by a zero byte. start() spawns it and attaches to one tab, whose session id
 * then goes with every in-page call; show() loads a page there for screenshot() and evaluate() to
 * work on. Commands go through call(), which waits for the reply bearing its own id and keeps
 * events that come first in m_events, where waitForEvent() looks before reading on. Both take
 * their messages from readMessage(), which cuts them out of the bytes in m_pending.
 */
#include "tests/window/ui/support/Chromium.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace vxtest {

namespace {

// The browser reads the protocol from its descriptor 3 and writes to 4.
constexpr int kBrowserReads = 3, kBrowserWrites = 4;
// How long the browser may take to start and to close.
constexpr int kStartMsecs = 30000, kCloseMsecs = 10000;

// VX_CHROMIUM wins over the PATH search and must be a path, since posix_spawn() does not search
// PATH. An empty result means nothing was found, which start() reports.
QString chromiumProgram() {
  const QString set = qEnvironmentVariable("VX_CHROMIUM");
  if (!set.isEmpty()) return set;
  return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

}  // namespace

Chromium::Chromium() = default;

// m_pid is set only after a successful spawn, so a browser that never started is not waited for.
// The clock starts after the close call, which has its own limit, so a browser that hangs can take
// about 20 seconds: 10 for the call and 10 for the exit.
Chromium::~Chromium() {
  if (m_pid > 0) {
    // Closing asks the browser to end; one that does not is ended.
    if (m_toBrowser >= 0) call(QStringLiteral("Browser.close"), {}, false, kCloseMsecs);
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    // With WNOHANG, 0 means the browser still runs; its pid or -1 ends the loop.
    while (waitpid(static_cast<pid_t>(m_pid), &status, WNOHANG) == 0) {
      if (clock.elapsed() > kCloseMsecs) {
        kill(static_cast<pid_t>(m_pid), SIGKILL);
        // This wait blocks, so the killed process is reaped and leaves no zombie.
        waitpid(static_cast<pid_t>(m_pid), &status, 0);
        break;
      }
      usleep(20000);
    }
  }
  if (m_toBrowser >= 0) close(m_toBrowser);
  if (m_fromBrowser >= 0) close(m_fromBrowser);
}

bool Chromium::start() {
  const QString program = chromiumProgram();
  if (program.isEmpty()) {
    m_error = QStringLiteral("no chromium on PATH (scripts/setup installs it)");
    return false;
  }
  if (!m_profile.isValid()) {
    m_error = QStringLiteral("no folder for the browser's profile");
    return false;
  }
  int toBrowser[2], fromBrowser[2];
  // Close-on-exec keeps this side's pipe ends out of the browser.
  if (pipe2(toBrowser, O_CLOEXEC) != 0 || pipe2(fromBrowser, O_CLOEXEC) != 0) {
    m_error = QStringLiteral("no pipe for the browser");
    return false;
  }
  QStringList args = {QStringLiteral("--headless"),
                      QStringLiteral("--disable-gpu"),
                      QStringLiteral("--disable-quic"),
                      QStringLiteral("--no-first-run"),
                      QStringLiteral("--disable-background-networking"),
                      QStringLiteral("--disable-component-update"),
                      QStringLiteral("--disable-sync"),
                      QStringLiteral("--user-data-dir=") + m_profile.path(),
                      QStringLiteral("--remote-debugging-pipe"),
                      QStringLiteral("--hide-scrollbars"),
                      QStringLiteral("--force-device-scale-factor=1"),
                      QStringLiteral("--allow-file-access-from-files")};
  // Its sandbox cannot work for root, and a user has no need to turn it off.
  if (geteuid() == 0) args << QStringLiteral("--no-sandbox");
  args << QStringLiteral("about:blank");

  QList<QByteArray> argBytes = {QFile::encodeName(program)};
  for (const QString &a : std::as_const(args)) argBytes << a.toLocal8Bit();
  std::vector<char *> argv;
  // The pointers lead into argBytes, so that list must be complete before this loop and outlive
  // the spawn.
  for (QByteArray &a : argBytes) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Moved out of the way first, so that placing one on 3 or 4 cannot close
  // the other; what is left above is closed on exec.
  posix_spawn_file_actions_adddup2(&actions, toBrowser[0], 100);
  posix_spawn_file_actions_adddup2(&actions, fromBrowser[1], 101);
  // dup2 makes copies without close-on-exec, so 3 and 4 stay open in the browser. Were the pipes
  // 3,4 and 5,6, the read end would go from 3 to 100 and back to 3, the write end from 6 to 101
  // and on to 4.
  posix_spawn_file_actions_adddup2(&actions, 100, kBrowserReads);
  posix_spawn_file_actions_adddup2(&actions, 101, kBrowserWrites);
  posix_spawn_file_actions_addclose(&actions, 100);
  posix_spawn_file_actions_addclose(&actions, 101);
  // What it says goes nowhere: it reports its closed network at length.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The browser's ends are closed here whether or not it started. If this process kept the write
  // end, reading would never meet end of file after the browser died.
  close(toBrowser[0]);
  close(fromBrowser[1]);
  // Stored before the result is checked, so the destructor closes them after a failed spawn too.
  m_toBrowser = toBrowser[1];
  m_fromBrowser = fromBrowser[0];
  if (spawned != 0) {
    m_error = QStringLiteral("chromium could not be started: ") + QString::fromLocal8Bit(strerror(spawned));
    return false;
  }
  m_pid = pid;
  // A write to a browser that died must fail, not end the test.
  signal(SIGPIPE, SIG_IGN);

  const QJsonObject version = call(QStringLiteral("Browser.getVersion"), {}, false, kStartMsecs);
  if (version.isEmpty()) {
    m_error = QStringLiteral("chromium did not answer on its DevTools pipe: ") + m_error;
    return false;
  }
  const QJsonObject target = call(QStringLiteral("Target.createTarget"), {{"url", "about:blank"}}, false);
  m_target = target.value(QStringLiteral("targetId")).toString();
  const QJsonObject attached =
      call(QStringLiteral("Target.attachToTarget"), {{"targetId", m_target}, {"flatten", true}}, false);
  m_session = attached.value(QStringLiteral("sessionId")).toString();
  if (m_session.isEmpty()) {
    m_error = QStringLiteral("no tab in chromium: ") + m_error;
    return false;
  }
  // Success may bring an empty result, so m_error, cleared at the start of each call, has to
  // decide. Without this command the load event show() waits for would not be sent.
  return !call(QStringLiteral("Page.enable"), {}, true).isEmpty() || m_error.isEmpty();
}

bool Chromium::show(const QString &url, int width, int minHeight) {
  m_width = width;
  const QJsonObject metrics = {{"width", width}, {"height", minHeight}, {"deviceScaleFactor", 1}, {"mobile", false}};
  call(QStringLiteral("Emulation.setDeviceMetricsOverride"), metrics, true);
  // A load event kept from an earlier page would end the wait below at once. Events arriving
  // during the navigate call itself are kept, so a fast load is not missed.
  m_events.clear();
  const QJsonObject nav = call(QStringLiteral("Page.navigate"), {{"url", url}}, true);
  if (nav.contains(QStringLiteral("errorText"))) {
    m_error = url + QStringLiteral(" did not load: ") + nav.value(QStringLiteral("errorText")).toString();
    return false;
  }
  if (!waitForEvent(QStringLiteral("Page.loadEventFired"), 30000)) {
    m_error = QStringLiteral("the load event of ") + url + QStringLiteral(" did not come: ") + m_error;
    return false;
  }
  // As tall as the page, so the screenshot holds all of it.
  const int height = evaluate(QStringLiteral("document.documentElement.scrollHeight")).toInt();
  QJsonObject tall = metrics;
  // A page 2400 high with minHeight 100 gets a height of 2400. If the script fails, toInt() gives
  // 0 and minHeight stands.
  tall[QStringLiteral("height")] = std::max(minHeight, height);
  call(QStringLiteral("Emulation.setDeviceMetricsOverride"), tall, true);
  return true;
}

// A failed call gives no data and so a null image, with the reason in error().
QImage Chromium::screenshot() {
  const QJsonObject shot = call(QStringLiteral("Page.captureScreenshot"), {{"format", "png"}}, true);
  const QByteArray png = QByteArray::fromBase64(shot.value(QStringLiteral("data")).toString().toLatin1());
  return QImage::fromData(png, "PNG");
}

QJsonValue Chromium::evaluate(const QString &expression, int msecs) {
  const QJsonObject r = call(QStringLiteral("Runtime.evaluate"),
                             {{"expression", expression}, {"awaitPromise", true}, {"returnByValue", true}}, true, msecs);
  // A script that throws still gets an ordinary reply, so call() sees no error and the exception
  // must be looked for here.
  if (r.contains(QStringLiteral("exceptionDetails"))) {
    m_error = QStringLiteral("the script threw: ") +
              QString::fromUtf8(QJsonDocument(r.value(QStringLiteral("exceptionDetails")).toObject()).toJson());
    return {};
  }
  return r.value(QStringLiteral("result")).toObject().value(QStringLiteral("value"));
}

QJsonObject Chromium::call(const QString &method, const QJsonObject &params, bool inPage, int msecs) {
  m_error.clear();
  const int id = ++m_nextId;
  QJsonObject message = {{"id", id}, {"method", method}, {"params", params}};
  if (inPage) message[QStringLiteral("sessionId")] = m_session;
  QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
  bytes.append('\0');
  // write() may take only part of a long message, so the rest is sent in further rounds.
  for (qsizetype sent = 0; sent < bytes.size();) {
    const ssize_t n = write(m_toBrowser, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_error = method + QStringLiteral(": the browser's pipe is closed");
      return {};
    }
    sent += n;
  }
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    QJsonObject reply;
    // Events use up the same time limit: after 12000 of 30000 ms, 18000 remain. At 0 a message
    // already buffered is still returned.
    if (!readMessage(reply, std::max<int>(0, msecs - static_cast<int>(clock.elapsed())))) {
      m_error = method + QStringLiteral(": no answer within ") + QString::number(msecs) + QStringLiteral(" ms");
      return {};
    }
    if (!reply.contains(QStringLiteral("id"))) {
      m_events.append(reply);
      continue;
    }
    // A different id belongs to an earlier call that gave up waiting; its late reply is dropped.
    if (reply.value(QStringLiteral("id")).toInt() != id) continue;
    if (reply.contains(QStringLiteral("error"))) {
      m_error = method + QStringLiteral(": ") +
                reply.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
      return {};
    }
    return reply.value(QStringLiteral("result")).toObject();
  }
}

bool Chromium::waitForEvent(const QString &method, int msecs) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    for (const QJsonObject &e : std::as_const(m_events))
      if (e.value(QStringLiteral("method")).toString() == method) return true;
    // None of the kept events matched, so they are discarded, as are other messages read below. No
    // reply is lost, because call() does not return while still waiting for one.
    m_events.clear();
    QJsonObject message;
    if (!readMessage(message, std::max<int>(0, msecs - static_cast<int>(clock.elapsed())))) {
      m_error = QStringLiteral("no ") + method + QStringLiteral(" within ") + QString::number(msecs) +
                QStringLiteral(" ms");
      return false;
    }
    if (message.value(QStringLiteral("method")).toString() == method) return true;
  }
}

// Buffered messages are handed out before the time is checked. False means time ran out, the pipe
// closed or reading failed.
bool Chromium::readMessage(QJsonObject &message, int msecs) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    const qsizetype end = m_pending.indexOf('\0');
    if (end >= 0) {
      message = QJsonDocument::fromJson(m_pending.left(end)).object();
      // Bytes after the zero stay for the next call: one read may bring a whole message and half
      // of another.
      m_pending.remove(0, end + 1);
      return true;
    }
    const int left = msecs - static_cast<int>(clock.elapsed());
    if (left <= 0) return false;
    pollfd p{m_fromBrowser, POLLIN, 0};
    const int ready = poll(&p, 1, left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buf[65536];
    const ssize_t n = read(m_fromBrowser, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    m_pending.append(buf, n);
  }
}

}  // namespace vxtest

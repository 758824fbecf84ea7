/*
 * Ends the program on request and keeps exceptions out of the event loop. SIGTERM travels in
 * stages: the signal handler writes a byte into a socket pair, a notifier reads it inside the
 * event loop and posts kAppMessageQuit, and the filter turns that event into TerminateApplication.
 * That calls the hook if one is set, and otherwise leaves the event loop.
 */
#include "window/AppEvents.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtGlobal>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace vx {

namespace {

bool g_terminating = false;

// Built on first use, so it does not depend on the order in which globals are set up.
std::function<void()> &terminateHook() {
  static std::function<void()> hook;
  return hook;
}

class TAppMessageFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject *, QEvent *event) override {
    // The filter sits on the application object and so sees events for any object of the main
    // thread; returning true ends their delivery.
    if (event->type() != static_cast<QEvent::Type>(kAppMessageQuit)) return false;
    TerminateApplication();
    return true;
  }
};

int g_signalPipe[2] = {-1, -1};

void onTermSignal(int) {
  const char byte = 1;
  // Only async-signal-safe work here: the notifier below does the rest.
  [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

}  // namespace

void LogDiscardedException(const char *what) {
  if (what)
    qWarning("An event handler stopped on an exception, which was discarded: %s", what);
  else
    qWarning("An event handler stopped on an exception of no known type, which was discarded");
}

void TerminateApplication() {
  // Set before the hook runs, so AppTerminating() is already true inside it.
  g_terminating = true;
  if (terminateHook()) {
    terminateHook()();
    return;
  }
  QCoreApplication::exit(0);
}

void SetTerminateHook(std::function<void()> hook) {
  terminateHook() = std::move(hook);
  g_terminating = false;
}

bool AppTerminating() { return g_terminating; }

void InstallAppMessageFilter() {
  static TAppMessageFilter *filter = nullptr;
  QCoreApplication *app = QCoreApplication::instance();
  if (filter || !app) return;
  filter = new TAppMessageFilter(app);
  app->installEventFilter(filter);
}

bool InstallTermSignalBridge() {
  QCoreApplication *app = QCoreApplication::instance();
  if (!app) return false;
  // An open pair marks the bridge as installed.
  if (g_signalPipe[0] >= 0) return true;
  // The main window installs the filter as it starts; a SIGTERM that comes
  // earlier (the desktop logging out during the splash) must end the
  // program too.
  InstallAppMessageFilter();
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return false;
  // The pair and its notifier come before sigaction, so the handler has a place to write from its
  // first call.
  auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, app);
  QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
    char byte = 0;
    [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
    QCoreApplication::postEvent(QCoreApplication::instance(),
                                new QEvent(static_cast<QEvent::Type>(kAppMessageQuit)));
  });
  struct sigaction action = {};
  action.sa_handler = onTermSignal;
  sigemptyset(&action.sa_mask);
  // System calls that the signal interrupts are restarted where possible, not failed with EINTR.
  action.sa_flags = SA_RESTART;
  return ::sigaction(SIGTERM, &action, nullptr) == 0;
}

TVornixApplication::TVornixApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TVornixApplication::notify(QObject *receiver, QEvent *event) {
  return DeliverDiscardingExceptions([&] { return QApplication::notify(receiver, event); });
}

}  // namespace vx

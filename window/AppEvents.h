#pragma once

// Application-wide event handling: the private quit message, the bridge
// from SIGTERM to it, and the application object that discards exceptions
// escaping an event handler.

#include <QApplication>
#include <QObject>

#include <exception>
#include <functional>

namespace vx {

// The private message that ends the program at once (the first user
// message number, 1024, plus 124). Another program (or SIGTERM) may post it.
constexpr int kAppMessageQuit = 1148;

// Ends the program at once: every event loop ends, no question is asked and
// the main window's close handling does not run. Tests put a recorder in
// place of the real ending; an empty function restores it.
void TerminateApplication();
void SetTerminateHook(std::function<void()> hook);
// True once the program is ending; waiting loops of our own stop on it.
bool AppTerminating();

// Writes a warning that an event handler stopped on an exception, with its
// what() text when it had one.
void LogDiscardedException(const char *what);

// Installs (once) the filter that turns kAppMessageQuit, posted to any
// object of the program, into TerminateApplication.
void InstallAppMessageFilter();

// From now on SIGTERM posts kAppMessageQuit to the application, so the
// program ends the same way, also before the main window exists (this
// installs the filter). False when the signal could not be hooked.
bool InstallTermSignalBridge();

// The application object: an exception that escapes an event handler stops
// that handler and is discarded without a message; the program goes on.
class TVornixApplication : public QApplication {
 public:
  TVornixApplication(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;
};

// Runs `deliver` (an event delivery) and discards any exception it raises,
// answering "not handled"; TVornixApplication::notify wraps Qt's own
// delivery in it. The interrupted handler simply stops and the user is not
// troubled, but what was discarded goes to the log.
template <typename Deliver>
bool DeliverDiscardingExceptions(Deliver &&deliver) {
  try {
    return deliver();
  } catch (const std::exception &e) {
    LogDiscardedException(e.what());
  } catch (...) {
    LogDiscardedException(nullptr);
  }
  return false;
}

}  // namespace vx

// Program entry of Vornix Express: the application, its title, the splash
// (which brings up the main window) and the message loop, which runs until
// the main window closes or the quit message arrives.

#include "app/Translations.h"
#include "platform/UserProtection.h"
#include "program/Splash.h"
#include "window/AppEvents.h"
#include "window/MainWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextStream>

namespace {

// VX_REPORT_FIRST_PAINT=1 makes the program print when the main window is
// first painted, and how long the splash waited, then end: the start-up
// benchmark reads it. With 2 the program prints the same and runs on, for
// tests that look at the window it shows.
class FirstPaintReporter : public QObject {
 public:
  FirstPaintReporter(const QElapsedTimer &clock, const vx::TfrmSplash &splash, bool end)
      : m_clock(clock), m_splash(splash), m_end(end) {}

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (!m_done && event->type() == QEvent::Paint && qobject_cast<vx::TfrmMain *>(watched)) {
      m_done = true;
      QTextStream(stdout) << "first-paint-ms " << m_clock.elapsed() << "\nsplash-wait-ms "
                          << m_splash.waitedMilliseconds() << Qt::endl;
      if (m_end) vx::TerminateApplication();
    }
    return false;
  }

 private:
  const QElapsedTimer &m_clock;
  const vx::TfrmSplash &m_splash;
  const bool m_end;
  bool m_done = false;
};

}  // namespace

int main(int argc, char **argv) {
  QElapsedTimer clock;
  clock.start();
  // The server list, passwords and all, is read at start-up and kept.
  vx::UserProtection::KeepSecretsOutOfCoreDumps();
  vx::TVornixApplication app(argc, argv);
  // The application title. It is not set as Qt's display name as well: Qt's
  // X11 back end would add that to every window title a second time.
  QCoreApplication::setApplicationName(QStringLiteral("Vornix Express"));
  // Before any window or text is made: the user's language.
  vx::InstallTranslations();
  vx::InstallTermSignalBridge();
  vx::TfrmSplash splash(QCoreApplication::arguments().value(1));
  const int report = qEnvironmentVariableIntValue("VX_REPORT_FIRST_PAINT");
  FirstPaintReporter reporter(clock, splash, report == 1);
  if (report) app.installEventFilter(&reporter);
  splash.FormCreate();
  QApplication::setWindowIcon(splash.windowIcon());
  if (vx::AppTerminating()) return 0;
  return app.exec();
}

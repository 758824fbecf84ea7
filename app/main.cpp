// Program entry of Vornix Express: the application, its title, the splash
// (which brings up the main window) and the message loop, which runs until
// the main window closes or the quit message arrives.

#include "app/exe/Splash.h"
#include "window/AppEvents.h"
#include "window/MainWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextStream>

namespace {

// VX_REPORT_FIRST_PAINT=1 makes the program print when the main window is
// first painted, and how long the splash waited, then end: the start-up
// benchmark reads it.
class FirstPaintReporter : public QObject {
 public:
  FirstPaintReporter(const QElapsedTimer &clock, const vx::TfrmSplash &splash) : m_clock(clock), m_splash(splash) {}

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (!m_done && event->type() == QEvent::Paint && qobject_cast<vx::TfrmMain *>(watched)) {
      m_done = true;
      QTextStream(stdout) << "first-paint-ms " << m_clock.elapsed() << "\nsplash-wait-ms "
                          << m_splash.waitedMilliseconds() << Qt::endl;
      vx::TerminateApplication();
    }
    return false;
  }

 private:
  const QElapsedTimer &m_clock;
  const vx::TfrmSplash &m_splash;
  bool m_done = false;
};

}  // namespace

int main(int argc, char **argv) {
  QElapsedTimer clock;
  clock.start();
  vx::TVornixApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Vornix Express"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Vornix Express"));
  vx::InstallTermSignalBridge();
  vx::TfrmSplash splash(QCoreApplication::arguments().value(1));
  FirstPaintReporter reporter(clock, splash);
  if (qEnvironmentVariableIntValue("VX_REPORT_FIRST_PAINT")) app.installEventFilter(&reporter);
  splash.FormCreate();
  QApplication::setWindowIcon(splash.windowIcon());
  if (vx::AppTerminating()) return 0;
  return app.exec();
}

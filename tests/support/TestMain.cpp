// GoogleTest entry for every test program. Each process gets its own
// configuration, data and temporary folders, so tests never touch the user's
// settings and can run in parallel.
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// A wait armed by a test (a dialog to answer, say) ends with that test, so
// it can never act in the next one.
class PendingWaitsEnd : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo &) override { vxtest::PendingWait::endAll(); }
};

}  // namespace

#ifdef VX_TEST_WIDGETS
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QWidget>
using TestApp = QApplication;

namespace {

// A modal dialog that stays up this long has nobody to answer it (a test
// forgot to, or its answer did not close it): it fails the running test and
// is closed, so its exec() returns instead of waiting for ctest's limit.
// Longer than any wait of a test's own, which should say more.
constexpr int kModalLeftUpMs = 3 * vxtest::kWaitMs;

class ModalWatchdog : public QObject {
 public:
  ModalWatchdog() {
    m_timer.callOnTimeout(this, &ModalWatchdog::check);
    m_timer.start(250);
  }

 private:
  void check() {
    QWidget *modal = QApplication::activeModalWidget();
    if (modal != m_seen) {
      m_seen = modal;
      m_since.start();
      return;
    }
    if (!modal || m_since.elapsed() < kModalLeftUpMs) return;
    ADD_FAILURE() << vxtest::modalName(modal) << " stayed up " << kModalLeftUpMs / 1000
                  << " s with nothing to answer it; closed it";
    m_seen = nullptr;
    vxtest::forceClose(modal);
  }

  QTimer m_timer;
  QPointer<QWidget> m_seen;
  QElapsedTimer m_since;
};

// Every test that makes windows ends with none of them left on the screen:
// one left open would take the next test's keys and clicks, or hide a
// dialog the code under test forgot to close. Checked once the fixture is
// gone, so whatever it owned has been freed.
class NoWindowLeftOpen : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo &) override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      open << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
      w->hide();
    }
    if (!open.isEmpty()) ADD_FAILURE() << "windows left open: " << open.join(QStringLiteral(", ")).toStdString();
  }
};

}  // namespace
#else
#include <QGuiApplication>
using TestApp = QGuiApplication;
#endif

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Where the sources and the built program are, for fixtures and for tests
  // that run the program's executables.
  if (qEnvironmentVariableIsEmpty("VX_SOURCE_DIR")) qputenv("VX_SOURCE_DIR", VX_SOURCE_DIR_FALLBACK);
  if (qEnvironmentVariableIsEmpty("VX_BIN_DIR")) qputenv("VX_BIN_DIR", VX_BIN_DIR_FALLBACK);
  QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vx-home-XXXXXX"));
  const QByteArray root = QFile::encodeName(home.path());
  qputenv("XDG_CONFIG_HOME", root + "/config");
  qputenv("XDG_DATA_HOME", root + "/data");
  qputenv("XDG_RUNTIME_DIR", root + "/runtime");
  QDir().mkpath(home.path() + QStringLiteral("/runtime"));
  QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Nor the user's session bus, where the desktop's keyring would take the
  // tests' passwords: a test that wants a keyring starts one of its own,
  // and a bus made for the tests alone says so (VX_TEST_OWN_BUS).
  // Pointed at nothing rather than unset, which would let the bus library
  // look for the desktop's bus on its own.
  if (!qEnvironmentVariableIsSet("VX_TEST_OWN_BUS"))
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root + "/runtime/no-session-bus");
  qputenv("QT_LOGGING_RULES", "qt.multimedia*=false");
  ::testing::InitGoogleTest(&argc, argv);
  TestApp app(argc, argv);
#ifdef VX_TEST_WIDGETS
  // Appended after the result printer, so it is told of a test's end first
  // and its failure is printed with the test.
  ::testing::UnitTest::GetInstance()->listeners().Append(new NoWindowLeftOpen);
  ModalWatchdog watchdog;
#endif
  ::testing::UnitTest::GetInstance()->listeners().Append(new PendingWaitsEnd);
  return RUN_ALL_TESTS();
}

#include "program/Splash.h"

#include "app/Settings.h"
#include "desktop/MessageBox.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"
#include "tests/window/ui/MainWindowFakes.h"
#include "tests/window/ui/StepPanelChecks.h"
#include "window/AppEvents.h"
#include "window/MainWindow.h"
#include "window/PictureBox.h"
#include "window/SharedSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

using namespace vx;

namespace {

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int run = 0;
    appFolder = vxtest::scratchDir() + QStringLiteral("/splash%1").arg(++run);
    QDir().mkpath(appFolder);
    qputenv("VX_APP_FOLDER", QFile::encodeName(appFolder));
    QFile::remove(Registry::defaultFilePath());
    ReleaseSharedSettings();
    DialogScript::install();
    splash.timWait.setInterval(30);
    // Records whether the splash was ever on screen.
    shown = std::make_unique<ShowWatch>(&splash);
  }
  void TearDown() override {
    DialogScript::uninstall();
    DesktopLink::setInstance(nullptr);
    ReleaseSharedSettings();
    qunsetenv("VX_APP_FOLDER");
  }

  struct ShowWatch : QObject {
    explicit ShowWatch(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override {
      if (event->type() == QEvent::Show) seen = true;
      return false;
    }
    bool seen = false;
  };

  // Runs the event loop until the splash has handed over to the main
  // window.
  bool handOver(TfrmSplash &s) {
    bool done = false;
    QObject::connect(&s, &TfrmSplash::handedOver, [&done] { done = true; });
    return vxtest::waitUntil([&] { return done; }, "the splash to hand over to the main window");
  }

  bool productKeyExists() const {
    TRegistry reg;
    return reg.OpenKey(QLatin1Char('\\') + kProductKey, false);
  }

  QString appFolder;
  TfrmSplash splash;
  std::unique_ptr<ShowWatch> shown;
};

}  // namespace

// Notes, when the main window is built (its polish, which ends its
// construction), whether the splash was still waiting and on the screen,
// and whether the main window was hidden.
struct BuildWatch : QObject {
  explicit BuildWatch(const TfrmSplash &s) : splash(s) { QCoreApplication::instance()->installEventFilter(this); }
  ~BuildWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Polish && qobject_cast<TfrmMain *>(watched) && !built) {
      built = true;
      duringWait = splash.Waiting;
      splashShown = splash.isVisible();
      textsShown = !steptest::control<QLabel>(&splash, "lblVersion")->isHidden() && !steptest::control<QLabel>(&splash, "lblCopyright")->isHidden();
      mainHidden = !static_cast<QWidget *>(watched)->isVisible();
    }
    return false;
  }
  const TfrmSplash &splash;
  bool built = false, duringWait = false, splashShown = false, textsShown = false, mainHidden = false;
};

// The splash shows for its wait (its picture, then at once its two lines of
// text), makes the settings object (and so the product key), builds the
// main window hidden while it waits, then shows the main window and hides
// itself. The wait is the event loop's: the start-up returns with the
// splash on the screen, waiting.
TEST_F(SplashTest, ShowsThenHandsOverToTheMainWindow) {
  BuildWatch watch(splash);
  splash.FormCreate();
  EXPECT_TRUE(splash.Waiting);
  EXPECT_TRUE(splash.isVisible());
  EXPECT_TRUE(splash.mainWindow() == nullptr || !splash.mainWindow()->isVisible());
  ASSERT_TRUE(handOver(splash));
  EXPECT_FALSE(splash.Waiting);
  EXPECT_TRUE(watch.built);
  EXPECT_TRUE(watch.duringWait);
  EXPECT_TRUE(watch.splashShown);
  EXPECT_TRUE(watch.textsShown) << "the splash's texts come before the main window is built";
  EXPECT_TRUE(watch.mainHidden);
  EXPECT_TRUE(shown->seen);
  EXPECT_FALSE(splash.isVisible());
  EXPECT_GE(splash.waitedMilliseconds(), 25);
  ASSERT_NE(splash.mainWindow(), nullptr);
  EXPECT_TRUE(splash.mainWindow()->isVisible());
  EXPECT_FALSE(splash.mainWindow()->PluginMode);
  EXPECT_NE(SharedSettings(), nullptr);
  EXPECT_TRUE(productKeyExists());
  EXPECT_TRUE(steptest::control<TPictureBox>(&splash, "imgPartner")->isHidden());
  EXPECT_EQ(splash.size(), QSize(471, 286));
  EXPECT_EQ(steptest::control<QLabel>(&splash, "lblVersion")->text(), QStringLiteral("Version 1.52.1"));
}

// With the larger editor running the splash is never seen; the main window
// still comes after the wait, in plug-in mode, and the settings object exists.
TEST_F(SplashTest, StaysHiddenWhenTheLargerEditorRuns) {
  mwtest::FakeDesktop desktop;
  desktop.windows = {{QStringLiteral("TfrmMain"), QStringLiteral("Vornix4")}};
  DesktopLink::setInstance(&desktop);
  splash.FormCreate();
  ASSERT_TRUE(handOver(splash));
  EXPECT_FALSE(shown->seen);
  ASSERT_NE(splash.mainWindow(), nullptr);
  EXPECT_TRUE(splash.mainWindow()->isVisible());
  EXPECT_TRUE(splash.mainWindow()->PluginMode);
  EXPECT_NE(SharedSettings(), nullptr);
  EXPECT_TRUE(productKeyExists());
}

// A program ended while the splash waits shows no main window when the
// wait is over.
TEST_F(SplashTest, EndingDuringTheWaitShowsNothingMore) {
  int ended = 0;
  SetTerminateHook([&ended] { ++ended; });
  splash.FormCreate();
  TerminateApplication();
  EXPECT_TRUE(vxtest::waitUntil([&] { return !splash.Waiting; }, "the splash's wait to end"));
  SetTerminateHook({});
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(splash.mainWindow() == nullptr || !splash.mainWindow()->isVisible());
}

// A partner's "splash.bmp" beside the program shows in the top right corner;
// one that cannot be read leaves the corner empty.
TEST_F(SplashTest, PartnerLogo) {
  QImage logo(103, 37, QImage::Format_RGB32);
  logo.fill(QColor(200, 30, 40));
  ASSERT_TRUE(logo.save(appFolder + QStringLiteral("/splash.bmp"), "BMP"));
  splash.FormCreate();
  ASSERT_TRUE(handOver(splash));
  EXPECT_FALSE(steptest::control<TPictureBox>(&splash, "imgPartner")->isHidden());
  EXPECT_EQ(steptest::control<TPictureBox>(&splash, "imgPartner")->geometry(), QRect(351, 15, 103, 37));
  EXPECT_EQ(steptest::control<TPictureBox>(&splash, "imgPartner")->canvasImage().pixel(50, 20), qRgb(200, 30, 40));

  TfrmSplash again;
  again.timWait.setInterval(1);
  vxtest::writeFile(appFolder + QStringLiteral("/splash.bmp"), "not a picture");
  again.FormCreate();
  ASSERT_TRUE(handOver(again));
  EXPECT_TRUE(steptest::control<TPictureBox>(&again, "imgPartner")->isHidden());
}

// Every paint draws the product picture over the whole window.
TEST_F(SplashTest, PaintsTheProductPicture) {
  const QImage back = Resources::bitmap(QStringLiteral("SPLASH_BACK"));
  if (back.isNull()) GTEST_SKIP() << "artwork not built";
  const QImage shot = splash.grab().toImage();
  for (const QPoint p : {QPoint(30, 30), QPoint(400, 100), QPoint(60, 270)})
    EXPECT_EQ(shot.pixel(p), back.pixel(p)) << p.x() << "," << p.y();
}

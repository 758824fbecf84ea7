// The main window on screens that scale: the offscreen platform is given
// three screens side by side (screens.json) at 100%, 150% and 200%, and
// the window is moved between them the way a user drags it from one
// monitor to another. Its artwork must be drawn again for each screen's
// device pixel ratio (sharper than the 1x pictures scaled up), at the same
// places and sizes in the window's own pixels, with the lit segments, the
// mascot's exclusive-or and the toolbar's clicks working as at 100%.

#include "app/Settings.h"
#include "desktop/ArtPicture.h"
#include "document/WebBlocks.h"
#include "platform/Canvas.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "tests/support/TestSupport.h"
#include "tests/window/ui/MainWindowFakes.h"
#include "tests/window/ui/ShowStep.h"
#include "window/BuildStep.h"
#include "window/Cursors.h"
#include "window/MainWindow.h"
#include "window/PictureBox.h"
#include "window/SharedSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <map>

using namespace vx;

namespace {

QScreen *screenOf(qreal ratio) {
  for (QScreen *s : QGuiApplication::screens())
    if (qFuzzyCompare(s->devicePixelRatio(), ratio)) return s;
  return nullptr;
}

// Moves a top-level window onto the screen of `ratio`, as a drag to that
// monitor does; false when it did not get there.
bool moveTo(QWidget *window, qreal ratio) {
  QScreen *target = screenOf(ratio);
  if (!target) return false;
  window->move(target->geometry().topLeft() + QPoint(40, 40));
  return QTest::qWaitFor([&] { return window->screen() == target && qFuzzyCompare(window->devicePixelRatioF(), ratio); },
                         5000);
}

QImage premultiplied(const QImage &img) { return img.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// The pixels a picture control shows of the bitmap drawn at its top left
// (it shows the part of it that fits the control).
bool showsBitmap(const TPictureBox *box, const QString &name, qreal ratio) {
  const QImage want = premultiplied(Resources::bitmap(name, ratio));
  const QImage shown = premultiplied(box->picture());
  if (want.isNull() || shown.devicePixelRatio() != ratio) return false;
  const QRect both = want.rect().intersected(shown.rect());
  return both.height() >= shown.height() - 1 && shown.copy(both) == want.copy(both);
}

// The part of `grab` (a grab of `window`, in device pixels) that `widget`
// covers.
QImage partOf(const QImage &grab, const QWidget *window, const QWidget *widget) {
  const qreal ratio = grab.devicePixelRatio();
  const QPoint at = widget->mapTo(window, QPoint(0, 0));
  const int left = DevicePixel(at.x(), ratio), top = DevicePixel(at.y(), ratio);
  return grab.copy(left, top, DevicePixel(at.x() + widget->width(), ratio) - left,
                   DevicePixel(at.y() + widget->height(), ratio) - top);
}

// How sharp a picture is: the mean squared step in lightness between
// neighbouring pixels. An edge drawn at the screen's pixels steps at once;
// the same edge drawn at fewer pixels and scaled up ramps over several,
// and its squared steps add up to less.
double gradientEnergy(const QImage &img) {
  const QImage g = img.convertToFormat(QImage::Format_Grayscale8);
  double sum = 0;
  for (int y = 0; y + 1 < g.height(); ++y) {
    const uchar *row = g.constScanLine(y), *next = g.constScanLine(y + 1);
    for (int x = 0; x + 1 < g.width(); ++x) {
      const double dx = row[x + 1] - row[x], dy = next[x] - row[x];
      sum += dx * dx + dy * dy;
    }
  }
  return sum / std::max(1, (g.width() - 1) * (g.height() - 1));
}

// How much of a picture of `pictureSize` pixels, shown at more device
// pixels, is finer than its own pixels: the mean squared difference in
// lightness from itself sampled down to those pixels and back up. A picture
// drawn at the device's pixels has such detail at every edge; one drawn at
// its own pixels and scaled up by Qt has none (repeated pixels) or only its
// blur (a smooth scaling).
double fineDetail(const QImage &shot, const QSize &pictureSize) {
  const QImage back = shot.scaled(pictureSize, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                          .scaled(shot.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const QImage a = shot.convertToFormat(QImage::Format_Grayscale8), b = back.convertToFormat(QImage::Format_Grayscale8);
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const double d = a.constScanLine(y)[x] - b.constScanLine(y)[x];
      sum += d * d;
    }
  return sum / std::max(1, a.width() * a.height());
}

class WindowScale : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screenOf(1) && screenOf(1.5) && screenOf(2))
        << "needs the offscreen platform's three screens of screens.json (QT_QPA_PLATFORM=offscreen:configfile=...)";
    static int run = 0;
    const QString appFolder = vxtest::scratchDir() + QStringLiteral("/scale%1").arg(++run);
    QDir().mkpath(appFolder);
    qputenv("VX_APP_FOLDER", QFile::encodeName(appFolder));
    QFile::remove(Registry::defaultFilePath());
    ReleaseSharedSettings();
    frm = std::make_unique<TfrmMain>(&handlers);
    frm->timTopDog.setInterval(1);
    frm->show();
    ASSERT_TRUE(moveTo(frm.get(), 1)) << "the window did not get onto the 100% screen";
    mwtest::showStep(*frm, stepBuild);
    // The focus ring of a step button would lie over the toolbar.
    frm->pnlBuild->setFocus();
  }
  void TearDown() override {
    frm.reset();
    ReleaseSharedSettings();
    qunsetenv("VX_APP_FOLDER");
  }

  // Where the pictures lie in the window, in its own pixels.
  std::map<std::string, QRect> places() const {
    std::map<std::string, QRect> out;
    QList<QWidget *> widgets = {frm->ui.picToolbar, frm->ui.picRedPill, frm->ui.imgLogo, frm->centralWidget()};
    for (TPictureBox *brick : frm->pnlBuild->bricks()) widgets << brick;
    widgets << frm->pnlBuild->findChild<TPictureBox *>(QStringLiteral("imgBackground"));
    for (QWidget *w : widgets) out[w->objectName().toStdString()] = QRect(w->mapTo(frm.get(), QPoint(0, 0)), w->size());
    out["window"] = frm->rect();
    return out;
  }

  mwtest::FakeHandlers handlers;
  std::unique_ptr<TfrmMain> frm;
};

// Moved from 100% to 200% and 150% and back, the window keeps every
// picture's place and size in its own pixels, draws each picture again at
// the new screen's ratio (its very pixels at that ratio, sharper than the
// 100% window scaled up, smoothly or by repeating pixels as Qt scales a 1x
// picture) with the hands made for it too, and back at 100% it is pixel for
// pixel what it was.
TEST_F(WindowScale, PicturesAreDrawnAgainForEachScreen) {
  const auto placesAt1 = places();
  const QImage at1 = frm->grab().toImage();
  ASSERT_EQ(at1.size(), frm->size());
  TPictureBox *background = frm->pnlBuild->findChild<TPictureBox *>(QStringLiteral("imgBackground"));
  TPictureBox *brick = frm->pnlBuild->brickOfKind(bkPara);
  const std::pair<TPictureBox *, const char *> pictures[] = {
      {frm->ui.picToolbar, "Toolbar"}, {frm->ui.imgLogo, "Logo"}, {background, "Page_Back"}, {brick, "PARA"}};

  for (const qreal ratio : {2.0, 1.5, 1.0}) {
    SCOPED_TRACE(ratio);
    ASSERT_TRUE(moveTo(frm.get(), ratio)) << "the window did not get onto the " << ratio * 100 << "% screen";
    const QImage shot = frm->grab().toImage();
    EXPECT_EQ(places(), placesAt1);
    EXPECT_EQ(shot.size(), QSize(std::ceil(frm->width() * ratio - 1e-6), std::ceil(frm->height() * ratio - 1e-6)));
    for (const auto &[box, name] : pictures) EXPECT_TRUE(showsBitmap(box, QLatin1String(name), ratio)) << name;
    EXPECT_EQ(ScreenCursor(crHandOpen).pixmap().devicePixelRatio(), ratio);
    EXPECT_EQ(brick->cursor().pixmap().devicePixelRatio(), ratio);
    if (ratio == 1) {
      EXPECT_EQ(shot, at1);
      continue;
    }
    for (QWidget *art : {static_cast<QWidget *>(frm->ui.picToolbar), static_cast<QWidget *>(brick),
                         static_cast<QWidget *>(frm->ui.imgLogo)}) {
      SCOPED_TRACE(art->objectName().toStdString());
      const QImage drawn = partOf(shot, frm.get(), art), one = partOf(at1, frm.get(), art);
      const QImage smooth = one.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      const QImage repeated = one.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
      const double gain = gradientEnergy(drawn) / gradientEnergy(smooth);
      const double detail = fineDetail(drawn, one.size());
      std::printf("at %gx, %s: edges %.2f times as steep as the 1x one scaled up smoothly; detail finer than "
                  "1x pixels %.0f (scaled up smoothly %.0f, by repeating pixels %.0f)\n",
                  ratio, qPrintable(art->objectName()), gain, detail, fineDetail(smooth, one.size()),
                  fineDetail(repeated, one.size()));
      EXPECT_GT(gain, 1.3);
      EXPECT_GT(detail, 1.3 * fineDetail(smooth, one.size()));
      EXPECT_GT(detail, fineDetail(repeated, one.size()) + 50);
    }
  }
}

// At 150% a lit segment's left edge falls between device pixels (103 is
// 154.5): it is drawn where Qt puts its control, so the window shows it
// meeting the toolbar without a seam, at every step.
TEST_F(WindowScale, LitSegmentsMeetTheToolbarAtHalfPixels) {
  ASSERT_TRUE(moveTo(frm.get(), 1.5));
  const QImage toolbar = premultiplied(Resources::bitmap(QStringLiteral("Toolbar"), 1.5));
  for (const int step : {stepChoose, stepView, stepSend, stepBuild}) {
    SCOPED_TRACE(step);
    mwtest::showStep(*frm, step);
    frm->pnlBuild->setFocus();
    const QWidget *pill = frm->ui.picRedPill;
    const QImage shot = premultiplied(partOf(frm->grab().toImage(), frm.get(), frm->ui.picToolbar));
    const QImage lit = premultiplied(Resources::bitmap(QLatin1String(kLitSegments[step].bitmap), 1.5));
    const int left = DevicePixel(pill->x(), 1.5), right = DevicePixel(pill->x() + pill->width(), 1.5);
    ASSERT_EQ(lit.width(), right - left);
    // Six device columns each side of either edge, down to where the step
    // panel below lies over the toolbar's last rows.
    int differing = 0;
    for (int y = 0; y < DevicePixel(92, 1.5); ++y)
      for (int d = 0; d < 6; ++d) {
        for (const int x : {left + d, right - 1 - d}) differing += shot.pixel(x, y) != lit.pixel(x - left, y);
        for (const int x : {left - 1 - d, right + d})
          if (x >= 0 && x < toolbar.width()) differing += shot.pixel(x, y) != toolbar.pixel(x, y);
      }
    EXPECT_EQ(differing, 0);
  }
}

// At 200% a click at a place of the toolbar still chooses its step, and the
// mascot walks across it by exclusive-or, leaving the toolbar exactly as
// drawn at that ratio.
TEST_F(WindowScale, ToolbarClicksAndTheWalkWorkAt2x) {
  ASSERT_TRUE(moveTo(frm.get(), 2));
  bool sawMascot = false;
  QTimer during;
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (frm->StepChanging && !showsBitmap(frm->ui.picToolbar, QStringLiteral("Toolbar"), 2)) sawMascot = true;
  });
  during.start(1);
  QTest::mouseClick(frm->ui.picToolbar, Qt::LeftButton, {}, QPoint(300, 50));
  mwtest::stepChangeEnds(*frm);
  during.stop();
  EXPECT_EQ(frm->CurrentStep, stepView);
  EXPECT_EQ(frm->ui.picRedPill->geometry(), QRect(230, 0, 170, 96));
  EXPECT_TRUE(sawMascot);
  EXPECT_TRUE(showsBitmap(frm->ui.picToolbar, QStringLiteral("Toolbar"), 2));
  EXPECT_TRUE(showsBitmap(frm->ui.picRedPill, QStringLiteral("Toolbutt3"), 2));
}

// Labels and buttons of the dialogs show their pictures at the ratio of
// the screen they are on, and again after a move.
TEST(DialogArt, LabelsAndIconsFollowTheScreen) {
  QWidget dialog;
  auto *side = new QLabel(&dialog);
  ASSERT_TRUE(ShowArt(side, QStringLiteral("Wizard_Server")));
  EXPECT_FALSE(ShowArt(side, QStringLiteral("NoSuchPicture")));
  dialog.show();
  for (const qreal ratio : {2.0, 1.5, 1.0}) {
    SCOPED_TRACE(ratio);
    ASSERT_TRUE(moveTo(&dialog, ratio));
    dialog.grab();
    EXPECT_EQ(side->pixmap().devicePixelRatio(), ratio);
    EXPECT_EQ(side->pixmap().deviceIndependentSize().toSize(), QSize(110, 225));
  }
  const QIcon arrow = ArtIcon(QStringLiteral("Arrow_Up"));
  for (const qreal ratio : {1.0, 1.5, 2.0}) EXPECT_EQ(arrow.pixmap(QSize(16, 16), ratio).devicePixelRatio(), ratio);
  EXPECT_TRUE(ArtIcon(QStringLiteral("NoSuchPicture")).isNull());
}

}  // namespace

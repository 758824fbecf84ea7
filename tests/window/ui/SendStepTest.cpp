#include "window/SendStep.h"
// The form's class, generated for this program too: the window library keeps
// its generated headers to itself.
#include "ui_sendstep.h"

#include "platform/Resources.h"
#include "window/StepLook.h"
#include "tests/support/TestSupport.h"
#include "tests/window/ui/StepPanelChecks.h"

#include <gtest/gtest.h>

using namespace steptest;

// Every control sits at its place with its size, the web picture lying
// under its arrows, captions, pages and the magnifier.
TEST(SendStep, ControlsAtTheirPlaces) {
  vx::TSendStep step;
  EXPECT_EQ(step.objectName(), QStringLiteral("pnlSend"));
  EXPECT_EQ(step.size(), QSize(629, 294));
  step.applyStrings();
  expectPlaces(&step, {
                          {"lblUpServer", {12, 15, 131, 13}, true},
                          {"spdEditWWW", {12, 67, 157, 37}},
                          {"lblUploadFiles", {15, 115, 150, 15}, true},
                          // Shorter than its 120 pixels, so "Send every file" fits under it.
                          {"lstFiles", {12, 136, 157, 98}},
                          {"chkSendAll", {13, 240, 155, 17}, true},
                          {"chkLogo", {13, 263, 155, 17}, true},
                          {"lblUpDesc", {192, 15, 413, 41}},
                          {"imgWebBack", {192, 70, 420, 210}},
                          {"imgUploadLeft", {192, 70, 51, 54}},
                          {"imgUploadRight", {548, 70, 53, 55}},
                          {"imgUpload", {512, 184, 71, 93}},
                          {"imgPartnerPage1", {363, 177, 74, 23}},
                          {"imgPartnerPage2", {364, 160, 70, 49}},
                          {"imgPartnerPage3", {363, 177, 72, 29}},
                          {"imgVantPage", {364, 162, 71, 43}},
                          {"imgYourPage", {374, 153, 50, 50}},
                          {"lblMag", {301, 264, 195, 13}},
                      });
  EXPECT_EQ(step.controls().cmbServers->pos(), QPoint(12, 34));
  EXPECT_EQ(step.controls().cmbServers->width(), 157);
  EXPECT_EQ(steptest::control<QLabel>(&step, "lblUpRotate1")->pos(), QPoint(190, 124));
  EXPECT_EQ(steptest::control<QLabel>(&step, "lblUpRotate2")->pos(), QPoint(547, 125));

  // Everything on the web is drawn over the web picture.
  const QList<QObject *> order = step.children();
  const auto z = [&](QWidget *w) { return order.indexOf(w); };
  for (QWidget *w : std::initializer_list<QWidget *>{step.controls().imgUploadLeft, step.controls().imgUploadRight,
                                                     steptest::control<QLabel>(&step, "lblUpRotate1"), steptest::control<QLabel>(&step, "lblUpRotate2"), step.controls().imgUpload,
                                                     step.controls().imgVantPage, step.controls().lblMag})
    EXPECT_GT(z(w), z(step.controls().imgWebBack)) << w->objectName().toStdString();
}

// At rest: no typing in the server choice, the file list is display only,
// the logo box is ticked, the magnifier shows the maker's page alone and
// the three timers are set but stopped.
TEST(SendStep, StateAtRest) {
  vx::TSendStep step;
  EXPECT_FALSE(step.controls().cmbServers->isEditable());
  EXPECT_FALSE(step.controls().lstFiles->isEnabled());
  EXPECT_TRUE(step.controls().chkLogo->isChecked());
  EXPECT_TRUE(steptest::control<QLabel>(&step, "lblUpDesc")->wordWrap());
  EXPECT_EQ(step.controls().spdEditWWW->focusPolicy(), Qt::NoFocus);
  const QList<vx::TPictureBox *> pages = step.magnifierPictures();
  ASSERT_EQ(pages.size(), 5);
  for (vx::TPictureBox *page : pages)
    EXPECT_EQ(page->isHidden(), page != step.controls().imgVantPage) << page->objectName().toStdString();
  EXPECT_FALSE(step.controls().imgUpload->isHidden());
  struct Timer {
    const QTimer &timer;
    int interval;
  };
  for (const Timer &t : {Timer{step.timFlashPage, 500}, Timer{step.timWebAn, 250}, Timer{step.timUpload, 50}}) {
    EXPECT_EQ(t.timer.interval(), t.interval);
    EXPECT_FALSE(t.timer.isActive());
  }
}

// Captions from the string table; the magnifier caption names the maker
// with two blanks before the name.
TEST(SendStep, TextsFromTheStringTable) {
  vx::TSendStep step;
  expectTextsApplied(&step,
                     {
                         {"spdEditWWW", 5001},
                         {"lblUpServer", 5002},
                         {"lblUpRotate1", 5003},
                         {"lblUpRotate2", 5003},
                         {"lblUpDesc", 5004},
                         {"lblUploadFiles", 5005},
                         {"chkLogo", 5006},
                     },
                     [&] { step.applyStrings(); });
  EXPECT_EQ(step.controls().lblMag->text(), QStringLiteral("Click the logo to visit  Vantrel"));
  EXPECT_EQ(step.font().family(), vx::LoadStr(32));
  EXPECT_EQ(step.font().pixelSize(), 11);
}

TEST(SendStep, HelpNumbers) {
  vx::TSendStep step;
  expectNumbers(&step, {
                           {"imgWebBack", "tag", 75},
                           {"lstFiles", "tag", 41},
                           {"lstFiles", "helpContext", 41},
                           {"imgUpload", "tag", 40},
                           {"chkLogo", "tag", 41},
                       });
}

TEST(SendStep, TabOrder) {
  vx::TSendStep step;
  const QStringList order{"cmbServers", "chkSendAll", "chkLogo"};
  EXPECT_EQ(tabOrder(&step, order), order);
}

// The pointing hand over the five magnifier pages and nowhere else.
TEST(SendStep, HandCursorOnTheMagnifierPages) {
  vx::TSendStep step;
  const QCursor hand(Qt::PointingHandCursor);
  step.applyCursors(hand);
  for (vx::TPictureBox *page : step.magnifierPictures())
    EXPECT_EQ(page->cursor().shape(), Qt::PointingHandCursor) << page->objectName().toStdString();
  EXPECT_NE(step.controls().imgWebBack->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_NE(step.controls().imgUpload->cursor().shape(), Qt::PointingHandCursor);
}

// Each picture shows its bitmap at its top left.
TEST(SendStep, Pictures) {
  struct Pic {
    const char *control;
    const char *bitmap;
  };
  const Pic pics[] = {
      {"imgWebBack", "Web_Back"},         {"imgUploadLeft", "Web_LeftUp"},    {"imgUploadRight", "Web_RightUp"},
      {"imgUpload", "Web_Page"},          {"imgVantPage", "Web_Vant"},        {"imgPartnerPage1", "Web_Partner1"},
      {"imgPartnerPage2", "Web_Partner2"}, {"imgPartnerPage3", "Web_Partner3"}, {"imgYourPage", "Web_Your"},
  };
  for (const Pic &p : pics)
    if (!vx::Resources::exists(vx::Resources::Kind::Bitmap, QString::fromLatin1(p.bitmap)))
      GTEST_SKIP() << "artwork not built in: " << p.bitmap;
  vx::TSendStep step;
  step.applyPictures();
  for (const Pic &p : pics) {
    SCOPED_TRACE(p.control);
    auto *picture = step.findChild<vx::TPictureBox *>(QString::fromLatin1(p.control));
    ASSERT_NE(picture, nullptr);
    const QImage want =
        vx::Resources::bitmap(QString::fromLatin1(p.bitmap)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(picture->canvasImage().copy(QRect(QPoint(0, 0), want.size())), want);
  }
  EXPECT_FALSE(step.controls().spdEditWWW->icon().isNull());
}

// A missing bitmap is reported, but never keeps the pictures after it blank.
TEST(SendStep, MissingBitmapLeavesTheOthersDrawn) {
  vx::TPictureBox before, missing, after;
  for (vx::TPictureBox *p : {&before, &missing, &after}) p->resize(4, 3);
  EXPECT_EQ(vx::drawPictures({{&before, "StepTest_Red"}, {&missing, "StepTest_NoSuchBitmap"}, {&after, "StepTest_Red"}}),
            QStringList({"StepTest_NoSuchBitmap"}));
  EXPECT_EQ(before.canvasImage().pixelColor(3, 2), QColor(Qt::red));
  EXPECT_EQ(after.canvasImage().pixelColor(3, 2), QColor(Qt::red));
  EXPECT_EQ(missing.canvasImage().pixelColor(3, 2).alpha(), 0);
}

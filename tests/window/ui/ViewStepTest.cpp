#include "window/ViewStep.h"
// The form's class, generated for this program too: the window library keeps
// its generated headers to itself.
#include "ui_viewstep.h"

#include "platform/Resources.h"
#include "tests/support/TestSupport.h"
#include "tests/window/ui/StepPanelChecks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QHelpEvent>
#include <QToolTip>

using namespace steptest;

// Every control sits at its place with its size; the page display and the
// HTML text box each fill their tab, and "Web" is the tab shown first.
TEST(ViewStep, ControlsAtTheirPlaces) {
  vx::TViewStep step;
  EXPECT_EQ(step.objectName(), QStringLiteral("pnlView"));
  EXPECT_EQ(step.size(), QSize(629, 295));
  step.applyStrings();
  expectPlaces(&step, {
                          {"lblPreDesc", {3, 2, 622, 31}},
                          {"pnlTitle", {232, 38, 167, 23}},
                          {"txtTitle", {405, 38, 218, 22}},
                          {"pagePreview", {6, 40, 617, 209}},
                          {"ctlHTML", {0, 0, 609, 181}},
                          {"memHTML", {0, 0, 609, 181}},
                          {"panStyles", {6, 251, 617, 41}},
                          {"lstStyles", {76, 3, 388, 35}},
                          {"imgView", {555, 10, 54, 20}},
                      });
  EXPECT_EQ(step.controls().ctlHTML->parentWidget(), step.controls().tabWebView);
  EXPECT_EQ(step.controls().memHTML->parentWidget(), step.controls().tabHTML);
  EXPECT_EQ(step.controls().pagePreview->currentWidget(), step.controls().tabWebView);
  EXPECT_EQ(step.controls().pagePreview->count(), 2);
  EXPECT_EQ(step.controls().memHTML->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(steptest::control<QLabel>(&step, "pnlTitle")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_TRUE(steptest::control<QLabel>(&step, "lblPreDesc")->wordWrap());
  EXPECT_EQ(step.controls().panStyles->frameShadow(), QFrame::Raised);
  for (QWidget *w : std::initializer_list<QWidget *>{steptest::control<QLabel>(&step, "lblPreStyle"), step.controls().btnEditStyle, step.controls().imgView,
                                                     step.controls().lstStyles})
    EXPECT_EQ(w->parentWidget(), step.controls().panStyles) << w->objectName().toStdString();
}

// The captions, tab titles and the size button's hint come from the string
// table, and so does the font family of the panel, its titles and the page.
TEST(ViewStep, TextsAndFontsFromTheStringTable) {
  vx::TViewStep step;
  step.controls().pagePreview->setTabText(0, QStringLiteral("x"));
  step.controls().pagePreview->setTabText(1, QStringLiteral("x"));
  expectTextsApplied(&step,
                     {
                         {"lblPreDesc", 5054},
                         {"lblPreStyle", 5081},
                         {"btnEditStyle", 5057},
                         {"pnlTitle", 5058},
                         {"imgView", 5059, What::Hint},
                     },
                     [&] { step.applyStrings(); });
  EXPECT_EQ(step.controls().pagePreview->tabText(0), vx::LoadStr(5055));
  EXPECT_EQ(step.controls().pagePreview->tabText(1), vx::LoadStr(5056));

  const QString family = vx::LoadStr(32);
  EXPECT_EQ(step.font().family(), family);
  EXPECT_EQ(step.font().pixelSize(), 11);
  // The page is shown in a browser's fonts, not in the window's.
  EXPECT_EQ(step.controls().ctlHTML->document()->defaultFont().family(), QStringLiteral("Liberation Serif"));
  struct Big {
    QWidget *w;
    int pixels;
  };
  for (const Big &b : {Big{steptest::control<QLabel>(&step, "pnlTitle"), 21}, Big{steptest::control<QLabel>(&step, "lblPreStyle"), 19}}) {
    SCOPED_TRACE(b.w->objectName().toStdString());
    EXPECT_EQ(b.w->font().family(), family);
    EXPECT_EQ(b.w->font().pixelSize(), b.pixels);
    EXPECT_TRUE(b.w->font().bold());
  }
}

TEST(ViewStep, HelpNumbers) {
  vx::TViewStep step;
  expectNumbers(&step, {
                           {"pnlTitle", "tag", 103},
                           {"ctlHTML", "tag", 96},
                           {"ctlHTML", "helpContext", 21},
                           {"memHTML", "tag", 32},
                           {"memHTML", "helpContext", 32},
                           {"imgView", "tag", 76},
                           {"lstStyles", "tag", 31},
                           {"lstStyles", "helpContext", 31},
                           {"btnEditStyle", "tag", 31},
                       });
}

// The page display: white page, a browser's serif text at 16 pixels and
// its monospace for preformatted text, its 8-pixel margin, I-beam cursor,
// no navigation.
TEST(ViewStep, PageDisplayAtRest) {
  vx::TViewStep step;
  vx::THtmlViewer *viewer = step.controls().ctlHTML;
  EXPECT_EQ(viewer->defaultFontName(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(viewer->preFontName(), QStringLiteral("DejaVu Sans Mono"));
  // The panel's own font must not leak into the page.
  EXPECT_EQ(viewer->document()->defaultFont().family(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(viewer->document()->defaultFont().pixelSize(), 16);
  EXPECT_EQ(viewer->document()->documentMargin(), 8);
  // The fonts are there, not stood in for.
  EXPECT_EQ(QFontInfo(viewer->document()->defaultFont()).family(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(QFontInfo(QFont(viewer->preFontName())).family(), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(viewer->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(viewer->viewport()->cursor().shape(), Qt::IBeamCursor);
  EXPECT_FALSE(viewer->openLinks());
  EXPECT_TRUE(viewer->textInteractionFlags() & Qt::TextSelectableByMouse);
  EXPECT_TRUE(viewer->document()->defaultStyleSheet().contains(QStringLiteral("DejaVu Sans Mono")));
}

// The style list shows six columns of 14-pixel rows, two rows deep, and only
// shows its sideways scroll bar once the entries no longer fit.
TEST(ViewStep, StyleListColumns) {
  vx::TViewStep step;
  QListWidget *list = step.controls().lstStyles;
  step.show();
  for (int i = 0; i < 12; ++i) list->addItem(QStringLiteral("Style %1").arg(i));
  QApplication::processEvents();
  EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  const QRect first = list->visualItemRect(list->item(0));
  const QRect second = list->visualItemRect(list->item(1));
  const QRect third = list->visualItemRect(list->item(2));
  EXPECT_EQ(second.top() - first.top(), vx::TViewStep::kStyleItemHeight);
  EXPECT_EQ(second.left(), first.left());
  EXPECT_EQ(third.top(), first.top());
  EXPECT_EQ(third.left() - first.left(), list->viewport()->width() / vx::TViewStep::kStyleColumns);
  list->addItem(QStringLiteral("one more"));
  EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  list->clear();
  EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// The size button carries its hint but keeps it to itself until asked.
TEST(ViewStep, SizeButtonHintStartsOff) {
  vx::TViewStep step;
  step.applyStrings();
  step.show();
  QWidget *button = step.controls().imgView;
  const auto hover = [&] {
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &tip);
  };
  hover();
  EXPECT_FALSE(QToolTip::isVisible());
  step.setImgViewShowsHint(true);
  hover();
  EXPECT_EQ(QToolTip::text(), vx::LoadStr(5059));
  QToolTip::hideText();
}

TEST(ViewStep, TabOrder) {
  vx::TViewStep step;
  const QStringList order{"txtTitle", "pagePreview", "ctlHTML", "memHTML", "lstStyles", "btnEditStyle"};
  EXPECT_EQ(tabOrder(&step, order), order);
}

// The size button rests on the "Max_Dis" picture.
TEST(ViewStep, SizeButtonPicture) {
  if (!vx::Resources::exists(vx::Resources::Kind::Bitmap, QStringLiteral("Max_Dis")))
    GTEST_SKIP() << "artwork not built in";
  vx::TViewStep step;
  step.applyPictures();
  const QImage want = vx::Resources::bitmap(QStringLiteral("Max_Dis")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(step.controls().imgView->canvasImage().copy(QRect(QPoint(0, 0), want.size())), want);
}

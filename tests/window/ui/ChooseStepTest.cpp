#include "window/ChooseStep.h"
// The form's class, generated for this program too: the window library keeps
// its generated headers to itself.
#include "ui_choosestep.h"

#include "platform/Resources.h"
#include "tests/support/TestSupport.h"
#include "tests/window/ui/StepPanelChecks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

using namespace steptest;

// Every control sits at its place with its size; the preview box holds the
// thumbnail hidden behind the placeholder picture.
TEST(ChooseStep, ControlsAtTheirPlaces) {
  vx::TChooseStep step;
  EXPECT_EQ(step.objectName(), QStringLiteral("pnlChoose"));
  EXPECT_EQ(step.size(), QSize(629, 294));
  step.applyStrings();
  expectPlaces(&step, {
                          {"lblChooseDesc1", {14, 6, 601, 13}},
                          {"lblChooseDesc2", {14, 22, 601, 27}},
                          {"TreeView1", {96, 67, 197, 221}},
                          {"Panel2", {333, 66, 200, 223}},
                          {"imgPreView", {2, 2, 196, 219}},
                          {"imgFrontDog", {58, 62, 83, 98}},
                      });
  EXPECT_EQ(steptest::control<vx::TPictureBox>(&step, "imgPreView")->parentWidget(), steptest::control<QFrame>(&step, "Panel2"));
  EXPECT_EQ(steptest::control<vx::TPictureBox>(&step, "imgFrontDog")->parentWidget(), steptest::control<QFrame>(&step, "Panel2"));
  EXPECT_TRUE(steptest::control<vx::TPictureBox>(&step, "imgPreView")->isHidden());
  EXPECT_FALSE(steptest::control<vx::TPictureBox>(&step, "imgFrontDog")->isHidden());
  EXPECT_TRUE(steptest::control<QLabel>(&step, "lblChooseDesc2")->wordWrap());
  EXPECT_EQ(steptest::control<QFrame>(&step, "Panel2")->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(steptest::control<QFrame>(&step, "Panel2")->frameShadow(), QFrame::Sunken);
}

// The tree is read-only, indents by 35 and shows 32 x 32 node images, one for
// templates and one for saved pages.
TEST(ChooseStep, TreeSettings) {
  vx::TChooseStep step;
  QTreeWidget *tree = step.tree();
  EXPECT_EQ(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(tree->indentation(), 35);
  EXPECT_EQ(tree->iconSize(), QSize(32, 32));
  EXPECT_TRUE(tree->isHeaderHidden());
  EXPECT_FALSE(step.treeImage(vx::TChooseStep::imgTemplate).isNull());
  EXPECT_FALSE(step.treeImage(vx::TChooseStep::imgDocument).isNull());
  EXPECT_NE(step.treeImage(0).cacheKey(), step.treeImage(1).cacheKey());

  // A name longer than the tree is wide is shown whole and scrolls sideways.
  step.show();
  auto *root = new QTreeWidgetItem(tree, {QStringLiteral("Templates")});
  new QTreeWidgetItem(root, {QStringLiteral("A rather long page name that does not fit")});
  tree->expandAll();
  QApplication::processEvents();
  EXPECT_GT(tree->columnWidth(0), tree->viewport()->width());
  EXPECT_TRUE(tree->horizontalScrollBar()->isVisible());
}

// Captions, the tree's hint and the pop-up menu come from the string table;
// the menu keeps its order and its own "What's This?".
TEST(ChooseStep, TextsFromTheStringTable) {
  vx::TChooseStep step;
  step.Delete1->setText(QStringLiteral("x"));
  step.Rename1->setText(QStringLiteral("x"));
  expectTextsApplied(&step,
                     {
                         {"lblChooseDesc1", 5007},
                         {"lblChooseDesc2", 5008},
                         {"lblChoosePages", 5009},
                         {"lblChoosePreview", 5010},
                         {"TreeView1", 5011, What::Hint},
                     },
                     [&] { step.applyStrings(); });
  const QList<QAction *> items = step.popFiles.actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0], step.Delete1);
  EXPECT_EQ(items[0]->text(), QStringLiteral("&Delete"));
  EXPECT_EQ(items[1], step.Rename1);
  EXPECT_EQ(items[1]->text(), QStringLiteral("Re&name"));
  EXPECT_TRUE(items[2]->isSeparator());
  EXPECT_EQ(items[3], step.WhatsThis1);
  EXPECT_EQ(items[3]->text(), QStringLiteral("What's This?"));
  EXPECT_EQ(step.font().family(), vx::LoadStr(32));
  EXPECT_EQ(step.font().pixelSize(), 11);
}

TEST(ChooseStep, HelpNumbers) {
  vx::TChooseStep step;
  expectNumbers(&step, {
                           {"TreeView1", "tag", 20},
                           {"Panel2", "tag", 71},
                           {"imgPreView", "tag", 71},
                           {"imgFrontDog", "tag", 71},
                       });
}

// The placeholder shows the "Preview" bitmap at its top left.
TEST(ChooseStep, PlaceholderPicture) {
  if (!vx::Resources::exists(vx::Resources::Kind::Bitmap, QStringLiteral("Preview")))
    GTEST_SKIP() << "artwork not built in";
  vx::TChooseStep step;
  step.applyPictures();
  const QImage want = vx::Resources::bitmap(QStringLiteral("Preview")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(steptest::control<vx::TPictureBox>(&step, "imgFrontDog")->canvasImage().copy(QRect(QPoint(0, 0), want.size())), want);
}

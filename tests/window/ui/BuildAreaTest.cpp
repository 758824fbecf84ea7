#include "tests/window/ui/BuildStepFixture.h"
#include "tests/window/ui/StepPanelChecks.h"

#include "platform/Resources.h"
#include "window/PictureBox.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>

using namespace vx;
using buildtest::BuildStepFixture;

namespace {

class BuildArea : public BuildStepFixture {
 protected:
  TWebBlock *cell(int slot) const { return area->VisibleCells.value(slot); }

  void clickCell(int slot) {
    press(cell(slot));
    release();
  }

  // Drags the cell in `slot` so its top would be at `top` (before the
  // rows' rules), at `left`, and lets go.
  void dropCell(int slot, int left, int top) {
    grab(cell(slot));
    dragTo(left, top);
    release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Counts the ticks of a timer until it stops (or `limit` ticks).
  static int ticksUntilStopped(QTimer &timer, int limit) {
    QSignalSpy ticks(&timer, &QTimer::timeout);
    while (timer.isActive() && ticks.count() < limit) ticks.wait(2000);
    return static_cast<int>(ticks.count());
  }

  static QImage pixels(const QImage &image) { return image.convertToFormat(QImage::Format_ARGB32); }
};

}  // namespace

// A brick let go before its left reaches 97 jumps home at once; one let go
// over the column short of 152 slides home in ten ticks; from 152 on it
// adds a block (and slides home too). Only an added block changes the page.
TEST_F(BuildArea, ReleasedBrickGoesHomeOrAddsABlock) {
  enum Outcome { Jumps, Slides, Adds };
  const struct {
    int left;
    Outcome outcome;
  } cases[] = {{60, Jumps}, {96, Jumps}, {97, Slides}, {120, Slides}, {151, Slides},
               {152, Adds}, {199, Adds}, {260, Adds}};
  TPictureBox *brick = step->brickOfKind(vx::bkImage);
  int blocks = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.left);
    grab(brick);
    dragTo(c.left, 100);
    EXPECT_EQ(brick->x(), std::min(c.left, 199));
    release();
    EXPECT_FALSE(area->BrickEntered);
    if (c.outcome == Jumps) {
      EXPECT_EQ(brick->pos(), QPoint(1, 45));
      EXPECT_FALSE(step->timAnim.isActive());
      EXPECT_FALSE(area->DraggingBrick);
    } else {
      EXPECT_EQ(brick->pos(), QPoint(-99, 45));
      EXPECT_TRUE(area->DraggingBrick) << "a sliding brick still counts as dragged";
      EXPECT_EQ(ticksUntilStopped(step->timAnim, 20), 10);
      EXPECT_EQ(brick->pos(), QPoint(1, 45));
      EXPECT_FALSE(area->DraggingBrick);
      EXPECT_FALSE(area->SlidingBrick);
    }
    if (c.outcome == Adds) ++blocks;
    EXPECT_EQ(frm->page.Count(), blocks);
    EXPECT_EQ(frm->page.Modified, c.outcome == Adds);
    frm->page.Modified = false;
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the closed hand stays after the drag";
}

// A brick dropped on a row of the column puts the new block above the one
// shown there; below the last block, or on the shredder row, it goes to the
// end of the page and the view moves to the end. The new block is current.
TEST_F(BuildArea, DroppedBrickInsertsOrAppends) {
  const struct {
    int blocks, scrolledTo, top;  // top: where the brick is held
    int position, topIndex;
  } cases[] = {
      {0, 0, 5, 0, 0},      {3, 0, 40, 1, 0},     {3, 0, 170, 3, 0}, {3, 0, 260, 3, 0},
      {8, 0, 260, 8, 1},    {8, 0, 230, 7, 0},    {20, 12, 70, 14, 12},
      {20, 5, 260, 20, 13}, {20, 5, 100, 8, 5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.blocks << " blocks, held at " << c.top);
    loadPage(c.blocks);
    step->scrollBar()->setValue(c.scrolledTo);
    sounds.resources.clear();
    grab(step->brickOfKind(vx::bkLink));
    dragTo(199, c.top);
    release();
    ASSERT_EQ(frm->page.Count(), c.blocks + 1);
    EXPECT_EQ(order().value(c.position), QStringLiteral("kind1"));
    EXPECT_EQ(frm->page.Current, c.position);
    EXPECT_EQ(area->TopIndex, c.topIndex);
    EXPECT_EQ(area->HighlightSlot, c.position - c.topIndex);
    EXPECT_TRUE(frm->page.Modified);
    EXPECT_TRUE(step->pnlLink->isVisible());
    EXPECT_TRUE(sounds.played("wavClick2"));
    EXPECT_FALSE(step->timUp.isActive() || step->timDown.isActive());
    expectColumnConsistent();
    EXPECT_EQ(cellControls(), std::min(c.blocks + 1, 8));
    ticksUntilStopped(step->timAnim, 20);
  }
}

// Dragging a cell to another row moves its block there; to its own row it
// changes nothing and marks nothing modified. Below the last cell, or on
// the shredder row right of the shredder, means the last row.
TEST_F(BuildArea, DroppedCellMovesItsBlock) {
  const struct {
    int slot, left, top;
    const char *order;
  } cases[] = {
      {1, 199, 35, "b0 b1 b2 b3"},  {1, 120, 40, "b0 b1 b2 b3"}, {0, 199, 70, "b1 b2 b0 b3"},
      {3, 150, 40, "b0 b3 b1 b2"},  {1, 199, 190, "b0 b2 b3 b1"}, {2, 199, 255, "b0 b1 b3 b2"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.order);
    loadPage(4);
    clickCell(c.slot);
    const QString moved = currentText();
    frm->page.Modified = false;
    dropCell(c.slot, c.left, c.top);
    const QString expected = QString::fromLatin1(c.order);
    EXPECT_EQ(order().join(QLatin1Char(' ')), expected);
    EXPECT_EQ(frm->page.Modified, expected != QStringLiteral("b0 b1 b2 b3"));
    EXPECT_EQ(currentText(), moved);
    EXPECT_EQ(area->VisibleCells.value(area->HighlightSlot)->BlockIndex, frm->page.Current);
    EXPECT_FALSE(area->DraggingCell);
    expectColumnConsistent();
    EXPECT_EQ(cellControls(), 4);
  }
}

// A cell dropped on the shredder deletes its block. However the column
// stood, it shows eight cells again while the page has eight or more, the
// block that took the deleted one's place (or the one above it) is
// current, and the page is modified; the only block leaves the blank panel.
TEST_F(BuildArea, ShreddingCloseTheColumn) {
  const struct {
    int blocks, scrolledTo, slot;
    const char *current;
  } cases[] = {
      {12, 0, 2, "b3"},  // more blocks below: they move up
      {12, 2, 7, "b10"},
      {12, 4, 2, "b5"},  // scrolled to the end: one more block comes in at the top
      {12, 4, 7, "b10"},
      {9, 1, 0, "b0"},
      {8, 0, 3, "b4"},  // the whole page fits
      {8, 0, 7, "b6"},
      {3, 0, 1, "b2"},
      {3, 0, 2, "b1"},
      {1, 0, 0, "none"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.blocks << " blocks from " << c.scrolledTo << ", slot " << c.slot);
    loadPage(c.blocks);
    step->scrollBar()->setValue(c.scrolledTo);
    const QString shredded = order().value(c.scrolledTo + c.slot);
    frm->page.Modified = false;
    sounds.resources.clear();
    dropCell(c.slot, 40, 255);
    EXPECT_EQ(frm->page.Count(), c.blocks - 1);
    EXPECT_FALSE(order().contains(shredded));
    EXPECT_TRUE(frm->page.Modified);
    EXPECT_EQ(currentText(), QString::fromLatin1(c.current));
    EXPECT_TRUE(sounds.played("wavShred"));
    expectColumnConsistent();
    EXPECT_EQ(cellControls(), std::min(c.blocks - 1, 8));
    EXPECT_EQ(step->pnlBlank->isVisible(), c.blocks == 1);
  }
  // The shredder runs through its eight frames and comes to rest.
  EXPECT_EQ(step->timShredder.interval(), 125);
  EXPECT_EQ(ticksUntilStopped(step->timShredder, 20), 9);
  EXPECT_TRUE(steptest::control<vx::TPictureBox>(step, "imgShredder")->isHidden());
}

// The shredder's words "Delete Web Block" sit above it, on the last row of
// the column: a cell let go over them is shredded too, while one let go
// on that row over the page column only moves.
TEST_F(BuildArea, ADropOnTheShreddersWordsShreds) {
  const QLabel *words = steptest::control<QLabel>(step, "lblDelete");
  ASSERT_EQ(words->text(), LoadStr(5053));
  const QPoint onWords = words->geometry().center();
  ASSERT_LT(onWords.y(), vx::TBuildArea::kVisibleRows * vx::TBuildArea::kRowPitch) << "above the shredder row";
  loadPage(4);
  dropCell(1, onWords.x(), onWords.y());
  EXPECT_EQ(order().join(' '), "b0 b2 b3");
  EXPECT_TRUE(sounds.played("wavShred"));
  dropCell(1, 150, onWords.y());
  EXPECT_EQ(order().join(' '), "b0 b3 b2");
  expectColumnConsistent();
}

// A block carried out of sight by the scrolling column can still be
// shredded: the column goes back to where the block was taken from and
// closes up there.
TEST_F(BuildArea, ShreddingABlockScrolledOutOfSight) {
  loadPage(20);
  step->scrollBar()->setValue(6);
  grab(cell(7));  // b13
  dragTo(199, 10);
  QSignalSpy tick(&step->timUp, &QTimer::timeout);
  ASSERT_TRUE(tick.wait(2000));
  ASSERT_EQ(area->TopIndex, 5);
  dragTo(40, 255);
  release();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frm->page.Count(), 19);
  EXPECT_FALSE(order().contains(QStringLiteral("b13")));
  EXPECT_EQ(area->TopIndex, 6);
  EXPECT_EQ(currentText(), QStringLiteral("b14"));
  expectColumnConsistent();
  EXPECT_EQ(cellControls(), 8);
}

// Holding a dragged block on the top row scrolls up one block a tick, on
// the shredder row right of 194 down; elsewhere the column stays. The
// dragged block stays current while it is in view.
TEST_F(BuildArea, HeldBlockScrollsTheColumn) {
  loadPage(20);
  step->scrollBar()->setValue(6);
  grab(cell(3));
  ASSERT_EQ(currentText(), QStringLiteral("b9"));
  dragTo(199, 10);
  EXPECT_EQ(step->timUp.interval(), 250);
  for (int top = 5; top >= 4; --top) {
    QSignalSpy tick(&step->timUp, &QTimer::timeout);
    ASSERT_TRUE(tick.wait(2000));
    EXPECT_EQ(area->TopIndex, top);
    EXPECT_EQ(currentText(), QStringLiteral("b9"));
  }
  // On the shredder row the left it had before the move counts. (A move to
  // where the pointer already is never arrives.)
  dragTo(199, 255);
  dragTo(198, 256);
  EXPECT_FALSE(step->timUp.isActive());
  ASSERT_TRUE(step->timDown.isActive());
  QSignalSpy down(&step->timDown, &QTimer::timeout);
  ASSERT_TRUE(down.wait(2000));
  EXPECT_EQ(area->TopIndex, 5);
  dragTo(150, 255);
  dragTo(151, 256);
  EXPECT_FALSE(step->timDown.isActive());
  dragTo(199, 100);
  EXPECT_FALSE(step->timUp.isActive() || step->timDown.isActive());
  release();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Dropped on row 3 of the column as it now stands.
  EXPECT_EQ(order().value(area->TopIndex + 3), QStringLiteral("b9"));
  expectColumnConsistent();

  // A brick held over the top row scrolls the same way.
  grab(step->brickOfKind(vx::bkPara));
  dragTo(150, 10);
  QSignalSpy up(&step->timUp, &QTimer::timeout);
  ASSERT_TRUE(up.wait(2000));
  EXPECT_EQ(area->TopIndex, 4);
  release();
  EXPECT_FALSE(step->timUp.isActive());
  ticksUntilStopped(step->timAnim, 20);
}

// The column scrolls one block per unit of the scroll bar, however far the
// thumb is dragged; the highlight moves with its block, and when that block
// leaves the view the one now at the edge becomes current.
TEST_F(BuildArea, CurrentBlockStaysInViewWhileScrolling) {
  loadPage(30);
  clickCell(4);
  QScrollBar *bar = step->scrollBar();
  const QImage plain = pixels(step->brickOfKind(vx::bkPara)->picture());
  const QImage lit = pixels(Resources::bitmap(QStringLiteral("PARA_H")));
  const auto expectLit = [&] {
    for (int i = 0; i < area->VisibleCells.size(); ++i)
      EXPECT_EQ(pixels(cell(i)->canvasImage()) == lit, i == area->HighlightSlot) << "slot " << i;
  };
  for (int top = 1; top <= 22; ++top) {
    bar->setValue(top);
    SCOPED_TRACE(top);
    EXPECT_EQ(area->TopIndex, top);
    EXPECT_EQ(frm->page.Current, std::max(4, top));
    expectColumnConsistent();
  }
  expectLit();
  EXPECT_NE(plain, lit);
  for (int top = 21; top >= 0; --top) {
    bar->setValue(top);
    SCOPED_TRACE(top);
    EXPECT_EQ(frm->page.Current, std::min(22, top + 7));
    expectColumnConsistent();
  }
  expectLit();
  // The thumb dragged by several units at once.
  for (int top : {10, 3, 22, 0}) {
    bar->setValue(top);
    EXPECT_EQ(area->TopIndex, top);
    expectColumnConsistent();
  }
  EXPECT_EQ(cellControls(), 8);

  // A long page still has eight cells.
  loadPage(1000);
  EXPECT_EQ(cellControls(), 8);
  bar->setValue(992);
  EXPECT_EQ(order().value(cell(7)->BlockIndex), QStringLiteral("b999"));
  expectColumnConsistent();
}

// A click on a cell makes its block current and shows its panel; loading a
// page stops the hint's blinking; clearing the page empties the column and
// shows the blank panel.
TEST_F(BuildArea, ClickLoadAndClear) {
  frm->timInit.start();
  steptest::control<QLabel>(step, "lblBuildRight")->hide();
  loadPage(12);
  EXPECT_FALSE(frm->timInit.isActive());
  EXPECT_TRUE(steptest::control<QLabel>(step, "lblBuildRight")->isVisible());
  clickCell(5);
  EXPECT_EQ(currentText(), QStringLiteral("b5"));
  EXPECT_EQ(area->HighlightSlot, 5);
  EXPECT_TRUE(step->pnlPara->isVisible());
  EXPECT_EQ(step->para().txtParagraph->toPlainText(), QStringLiteral("b5"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  step->scrollBar()->setValue(3);
  frm->page.ClearPage();
  EXPECT_EQ(cellControls(), 0);
  EXPECT_EQ(area->TopIndex, 0);
  EXPECT_FALSE(step->scrollBar()->isVisible());
  EXPECT_EQ(step->scrollBar()->maximum(), 0);
  EXPECT_EQ(step->scrollBar()->value(), 0);
  EXPECT_TRUE(step->pnlBlank->isVisible());
  EXPECT_FALSE(step->pnlPara->isVisible());
}

// A right click on a brick asks "What's This?" for its kind's topic, on a
// cell for the page column's.
TEST_F(BuildArea, WhatsThisOnBricksAndCells) {
  loadPage(2);
  const struct {
    QWidget *control;
    const char *shown;
  } cases[] = {{step->brickOfKind(vx::bkPara), "popup 12"}, {step->brickOfKind(vx::bkImage), "popup 14"},
               {step->brickOfKind(vx::bkSound), "popup 18"}, {cell(1), "popup 11"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown);
    press(c.control, {10, 10}, Qt::RightButton);
    release(Qt::RightButton);
    EXPECT_TRUE(frm->popWhatsThis.isVisible());
    help.shown.clear();
    frm->whatsThisItem->trigger();
    frm->popWhatsThis.hide();
    EXPECT_EQ(help.shown, QStringList({QString::fromLatin1(c.shown)}));
  }
  EXPECT_EQ(frm->page.Current, 0) << "a right click selects nothing";
}

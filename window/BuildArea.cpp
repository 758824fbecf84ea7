/*
 * Runs the page builder's column and its toolbox: mouse drags, clicks, keys and scroll bar changes
 * are turned into undo commands on the window's page, and the column of cells is then redrawn from
 * that page. VisibleCells is a short window onto the page, where the cell in slot i shows block
 * TopIndex + i, and HighlightSlot is the slot drawn as current. Scroll bar changes go through
 * ScrollBar1Change to scrollBy, while code that sets the view itself first brings
 * LastScrollPosition in step so that the bar's signal does not scroll again. Mouse gestures go
 * from press to move to release handlers, with DraggingBrick, SlidingBrick and DraggingCell
 * keeping brick and cell gestures apart. Page changes are pushed on the undo stack before the
 * cells are refilled, because refilling reads the page.
 */
#include "window/BuildArea.h"

#include "app/Helpers.h"
#include "app/ui/Sounds.h"
#include "window/Accessibility.h"
#include "window/BuildStep.h"
#include "window/Cursors.h"
#include "window/DetailPanels.h"
#include "window/MainWindow.h"
#include "window/PageUndo.h"
#include "window/PictureBox.h"
#include "window/WebBlock.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace vx {

namespace {

// The drop code turns a top back into a row with (y - 1) / kRowPitch, so kFirstRowTop and that
// formula have to be changed together.
int rowTop(int row) { return row * TBuildArea::kRowPitch + TBuildArea::kFirstRowTop; }

// Exactly the left button, and no shift, control or alt key.
bool leftDragOnly(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  // The buttons are compared as a whole, so a second button held along with the left one also
  // rules the drag out.
  return buttons == Qt::LeftButton && !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

// True while our single entry is on Qt's stack of override cursors.
bool g_cursorOverridden = false;

}  // namespace

// Keeps at most one override cursor on Qt's stack: a second shape replaces the first instead of
// being pushed. One call with 0 therefore brings the normal cursor back however many shapes were
// set before it, and a further 0 does nothing.
void SetScreenCursor(int id) {
  if (id == 0) {
    if (g_cursorOverridden) QApplication::restoreOverrideCursor();
    g_cursorOverridden = false;
    return;
  }
  if (g_cursorOverridden)
    QApplication::changeOverrideCursor(ScreenCursor(id));
  else
    QApplication::setOverrideCursor(ScreenCursor(id));
  g_cursorOverridden = true;
}

// The bricks have to exist in the step already, since their signals and key events are hooked here
// once. The timers are only connected, not started; drags start and stop them.
TBuildArea::TBuildArea(TfrmMain &window, TBuildStep &step) : QObject(&window), m_window(window), m_step(step) {
  for (TPictureBox *brick : m_step.bricks()) {
    connect(brick, &TPictureBox::mouseDown, this,
            [this, brick](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &) { brickDown(brick, button); });
    connect(brick, &TPictureBox::mouseMove, this,
            [this, brick](Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, const QPoint &pos) {
              brickMove(brick, buttons, mods, pos);
            });
    connect(brick, &TPictureBox::mouseUp, this,
            [this, brick](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos) {
              brickUp(brick, button, pos);
            });
  }
  // Tab reaches the toolbox at one brick; the arrow keys go to the others.
  for (TPictureBox *brick : m_step.bricks()) brick->installEventFilter(this);
  // value(0) gives a null pointer for an empty list, where indexing would be out of range.
  setActiveBrick(m_step.bricks().value(0));
  QScrollBar *bar = m_step.scrollBar();
  connect(bar, &QScrollBar::valueChanged, this, &TBuildArea::ScrollBar1Change);
  connect(&m_step.timAnim, &QTimer::timeout, this, &TBuildArea::timAnimTimer);
  // The scroll timers move only the bar. Its valueChanged signal then scrolls the column, and at
  // either end of the range the value stays put, so no signal comes and nothing moves.
  connect(&m_step.timUp, &QTimer::timeout, this, [bar] { bar->setValue(bar->value() - 1); });
  connect(&m_step.timDown, &QTimer::timeout, this, [bar] { bar->setValue(bar->value() + 1); });
}

TBuildArea::~TBuildArea() = default;

void TBuildArea::showPlainPicture(TWebBlock *cell, TBlockKind kind) const {
  // The cells show the very pixels of the brick that makes their kind.
  if (const TPictureBox *brick = m_step.brickOfKind(kind))
    cell->copyPicture(*brick);
  else
    cell->clearPicture();
}

// ------------------------------------------------------------------ cells

TWebBlock *TBuildArea::makeCell() {
  // The column widget is the parent and so owns the cell, but cells leaving VisibleCells are
  // deleted explicitly, or they would stay on screen.
  auto *cell = new TWebBlock(m_step.column());
  attachCell(cell);
  // Tab goes from the toolbox to the column (to its current block only,
  // see HighLightBlock), and on to the detail panel.
  cell->setFocusPolicy(Qt::NoFocus);
  const QList<TPictureBox *> bricks = m_step.bricks();
  // Each new cell is put right after the last brick. The order among the cells does not matter,
  // because HighLightBlock leaves only one of them open to Tab.
  if (!bricks.isEmpty()) QWidget::setTabOrder(bricks.last(), cell);
  cell->installEventFilter(this);
  cell->show();
  return cell;
}

void TBuildArea::attachCell(TWebBlock *cell) {
  connect(cell, &TPictureBox::mouseDown, this,
          [this, cell](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &) { cellDown(cell, button); });
  connect(cell, &TPictureBox::mouseMove, this,
          [this, cell](Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, const QPoint &pos) {
            cellMove(cell, buttons, mods, pos);
          });
  connect(cell, &TPictureBox::mouseUp, this,
          [this, cell](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos) { cellUp(cell, button, pos); });
}

// Points each cell at its block again after TopIndex, the number of cells or the page has changed.
// It draws plain pictures only, so the highlight is lost until HighLightBlock runs. A cell held by
// the mouse is not in VisibleCells and keeps its own BlockIndex.
void TBuildArea::refillCells() {
  TWebPage &page = m_window.page;
  for (int i = 0; i < VisibleCells.size(); ++i) {
    TWebBlock *cell = VisibleCells[i];
    const int position = TopIndex + i;
    if (position >= 0 && position < page.Count()) showPlainPicture(cell, page.Block(position).Kind);
    cell->BlockIndex = position;
    cell->Slot = i;
    cell->move(kColumnLeft, rowTop(i));
  }
  if (m_window.access) m_window.access->nameCells();
}

// Sets the view so that the block at position appears in slot: position 10 in slot 7 gives a
// TopIndex of 3. At most one cell is added; callers that need another number of cells adjust
// VisibleCells first.
void TBuildArea::RebuildView(int slot, int position, bool addCell) {
  TopIndex = position - slot;
  if (addCell) VisibleCells.append(makeCell());
  refillCells();
}

// Draws one slot as current and makes its block the page's current one. All cells are first
// redrawn plain, so the old highlight goes wherever it was, even after the cells were pointed at
// other blocks. A slot outside the column changes nothing, and a cell without a valid block leaves
// HighlightSlot and the selection as they were.
void TBuildArea::HighLightBlock(int slot) {
  if (slot < 0 || slot >= VisibleCells.size()) return;
  TWebPage &page = m_window.page;
  for (TWebBlock *cell : std::as_const(VisibleCells)) {
    if (cell->BlockIndex >= 0 && cell->BlockIndex < page.Count())
      showPlainPicture(cell, page.Block(cell->BlockIndex).Kind);
  }
  TWebBlock *lit = VisibleCells[slot];
  if (lit->BlockIndex < 0 || lit->BlockIndex >= page.Count()) return;
  TryDrawBitmap(*lit, TBuildStep::highlightBitmap(page.Block(lit->BlockIndex).Kind));
  HighlightSlot = slot;
  // Only the current block's cell is a stop of Tab: the column is one
  // control, its blocks chosen with the arrow keys.
  for (TWebBlock *cell : std::as_const(VisibleCells)) cell->setFocusPolicy(cell == lit ? Qt::TabFocus : Qt::NoFocus);
  page.SelectBlock(lit->BlockIndex);
  if (m_window.access) m_window.access->nameCells();
}

// Reached from ShowPage, showCurrent and a dropped brick once the column holds a block.
void TBuildArea::blockPlaced() {
  m_window.timInit.stop();
  m_step.setHintShown(true);
}

// Shows the page from its first block without highlighting one; the caller has to select a block
// if one should be current. The number of cells is settled before showFrom, which only refills the
// cells there are.
void TBuildArea::ShowPage() {
  const TWebPage &page = m_window.page;
  const int cells = std::min(page.Count(), kVisibleRows);
  while (VisibleCells.size() < cells) VisibleCells.append(makeCell());
  while (VisibleCells.size() > cells) delete VisibleCells.takeLast();
  showFrom(0);
  updateScrollBar();
  if (cells > 0) blockPlaced();
}

void TBuildArea::ClearView() {
  for (TWebBlock *cell : std::as_const(VisibleCells)) delete cell;
  VisibleCells.clear();
  TopIndex = 0;
  HighlightSlot = -1;
  QScrollBar *bar = m_step.scrollBar();
  // Set before the bar is touched, so that a valueChanged signal from the next lines counts as
  // zero steps.
  LastScrollPosition = 0;
  bar->setMaximum(0);
  bar->setValue(0);
  bar->hide();
  m_window.detailPanels->ShowPanel(-1);
}

// The maximum is the highest possible top block: 11 blocks in a column of 8 rows give 3. Lowering
// it below the bar's present value makes Qt move the value and emit valueChanged, which scrolls
// the view, so it matters when this is called.
void TBuildArea::updateScrollBar() {
  QScrollBar *bar = m_step.scrollBar();
  const int beyond = m_window.page.Count() - kVisibleRows;
  // A maximum of 0 while hidden keeps the scroll timers from moving the
  // position away from the view's top.
  bar->setMaximum(std::max(beyond, 0));
  if (beyond > 0) {
    bar->setEnabled(true);
    bar->show();
  } else {
    bar->hide();
  }
}

void TBuildArea::showFrom(int top) {
  // Set ahead of setValue so that ScrollBar1Change finds no difference and does not scroll. It is
  // read back afterwards because the bar limits the value to its range.
  LastScrollPosition = top;
  m_step.scrollBar()->setValue(top);
  LastScrollPosition = m_step.scrollBar()->value();
  RebuildView(0, top, false);
}

// -------------------------------------------------------------- scrolling

void TBuildArea::ScrollViewDown() { scrollBy(1); }
void TBuildArea::ScrollViewUp() { scrollBy(-1); }

// Moves the view by whole blocks, down for positive steps, and stops early at either end. The
// highlight stays with its block until that block leaves the view, then rests on the edge slot,
// whose block becomes current. With slot 2 lit, three steps down give slots 1, 0 and 0, so the new
// top block is selected.
void TBuildArea::scrollBy(int steps) {
  if (VisibleCells.isEmpty() || steps == 0) return;
  const int count = m_window.page.Count();
  int top = TopIndex;
  int cells = static_cast<int>(VisibleCells.size());
  int lit = HighlightSlot;
  bool moved = false;
  for (; steps > 0; --steps) {
    if (top + cells - 1 >= count - 1) break;  // the last block is in view
    ++top;
    // A column short of a cell grows by one per step, which ShredWebBlock relies on to get its
    // missing cell back. The second limit keeps cells from pointing past the last block.
    cells = std::min(cells < kVisibleRows ? cells + 1 : cells, count - top);
    lit = std::max(lit - 1, 0);
    moved = true;
  }
  for (; steps < 0; ++steps) {
    if (top == 0) break;
    --top;
    cells = std::min(cells < kVisibleRows ? cells + 1 : cells, count - top);
    lit = std::min(std::max(lit + 1, 0), cells - 1);
    moved = true;
  }
  // At the end of the page nothing is redrawn and the current block stays selected.
  if (!moved) return;
  // Every step of a jump is taken at once: the cells are drawn for the
  // last one only, and only that block is made current.
  while (VisibleCells.size() < cells) VisibleCells.append(makeCell());
  while (VisibleCells.size() > cells) delete VisibleCells.takeLast();
  RebuildView(0, top, false);
  HighLightBlock(lit);
}

void TBuildArea::ScrollBar1Change(int position) {
  // Only the difference counts, so a jump of the slider from 2 to 6 becomes one call with four
  // steps.
  const int steps = position - LastScrollPosition;
  LastScrollPosition = position;
  // Nothing is drawn before control goes back to the event loop, so the
  // column is never seen half re-pointed without freezing the window
  // (which would draw all of it again on every step).
  scrollBy(steps);
}

// Called at each drop, since a timer left running would go on scrolling the column after the drag
// is over.
void TBuildArea::stopScrollTimers() {
  m_step.timUp.stop();
  m_step.timDown.stop();
}

// A running timer is left running: starting it again would put its next
// tick off by a whole interval on every mouse move.
void TBuildArea::followRow(int row, int currentLeft) {
  QTimer &up = m_step.timUp;
  QTimer &down = m_step.timDown;
  // Row 0 scrolls up and the row below the last visible one scrolls down, but the latter only to
  // the right of kScrollDownEdge, because the shredder is reached at the left of that same row.
  // currentLeft is the left edge before the present move is applied.
  if (row == 0) {
    down.stop();
    if (!up.isActive()) up.start();
  } else if (row == kVisibleRows) {
    up.stop();
    if (currentLeft > kScrollDownEdge) {
      if (!down.isActive()) down.start();
    } else {
      down.stop();
    }
  } else {
    stopScrollTimers();
  }
}

// ----------------------------------------------------------------- bricks

void TBuildArea::brickDown(TPictureBox *, Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  SetScreenCursor(crHandClosed);
  PlaySoundResource(QStringLiteral("wavClick1"));
}

void TBuildArea::brickMove(TPictureBox *brick, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods,
                           const QPoint &pos) {
  // While a brick slides home the timer owns its position, so drag moves are ignored.
  if (!leftDragOnly(buttons, mods) || SlidingBrick) return;
  DragBrick(brick, pos);
}

void TBuildArea::brickUp(TPictureBox *brick, Qt::MouseButton button, const QPoint &pos) {
  if (button == Qt::LeftButton) {
    // While one brick slides home, a press and release on another does not
    // end that slide.
    if (DraggingBrick && brick == m_draggedBrick) DropBrick(brick);
    // A press without a drag would leave the closed hand behind otherwise.
    SetScreenCursor(0);
  } else if (button == Qt::RightButton && !DraggingBrick) {
    ShowToolboxWhatsThis(brick, pos);
  }
}

// The first move only picks the brick up, and only from its home place; later moves carry it.
// Until it has crossed kPageColumnEdge it travels sideways at its home height. After that
// BrickEntered holds it in the column, snapped to rows, until the drop.
void TBuildArea::DragBrick(TPictureBox *brick, const QPoint &pos) {
  if (!DraggingBrick) {
    if (brick->x() != kBrickHomeLeft) return;
    brick->raise();
    m_step.raiseShredder();
    DraggingBrick = true;
    m_draggedBrick = brick;
    GrabOffset = QPoint(brick->width() / 2, 0);
    // The mouse is put at the middle of the brick's top edge, the point GrabOffset names. The
    // position in this event dates from before that jump, so it is not used for moving.
    QCursor::setPos(brick->mapToGlobal(GrabOffset));
    return;
  }
  if (brick != m_draggedBrick) return;

  // pos is relative to the brick itself, so adding the brick's own place and taking off GrabOffset
  // gives the new top left corner.
  int top = std::clamp(brick->y() + pos.y() - GrabOffset.y(), 0, kLowestTop);
  int left = brick->x() + pos.x() - GrabOffset.x();
  if (left > kPageColumnEdge) BrickEntered = true;
  if (!BrickEntered) {
    top = brick->y();
  } else {
    left = std::max(left, kPageColumnEdge);
    // A top of 70 gives row 2, and rowTop then snaps the brick to that row.
    const int row = std::max(top / 32, 0);
    followRow(row, brick->x());
    top = rowTop(row);
  }
  left = std::clamp(left, kBrickHomeLeft, kColumnLeft);
  brick->move(left, top);
}

// Three endings by the left edge: from kDropEdge on a block is added, short of the page column the
// brick goes straight back, and in between it slides home. In the second case the height needs no
// change, as the brick never left its home row.
void TBuildArea::DropBrick(TPictureBox *brick) {
  const int left = brick->x();
  if (left >= kDropEdge) {
    PlaySoundResource(QStringLiteral("wavClick2"));
    AddBlockFromBrick(brick);
  } else if (left < kPageColumnEdge) {
    brick->move(kBrickHomeLeft, brick->y());
    DraggingBrick = false;
    SlidingBrick = false;
    m_draggedBrick = nullptr;
  } else {
    SlideBrickHome(brick);
  }
  BrickEntered = false;
  SetScreenCursor(0);
}

// Puts the brick to the left of its home at its home height, from where timAnim moves it right
// into place. DraggingBrick stays true until the slide ends, which keeps other drags from
// starting; busy() does not count the slide, so the keyboard still works.
void TBuildArea::SlideBrickHome(TPictureBox *brick) {
  brick->move(kBrickHomeLeft - kSlideDistance, brick->property("tag").toInt());
  m_draggedBrick = brick;
  m_step.timAnim.start();
  stopScrollTimers();
}

void TBuildArea::timAnimTimer() {
  SlidingBrick = true;
  TPictureBox *brick = m_draggedBrick;
  if (brick) brick->move(brick->x() + kSlideStep, brick->y());
  // The brick can be null here if a release during the slide already ended the drag through
  // DropBrick. The tick then just parks the bricks and stops the timer. Setting the exact home
  // also takes back any overshoot of the last step.
  if (!brick || brick->x() >= kBrickHomeLeft) {
    for (TPictureBox *b : m_step.bricks()) b->move(kBrickHomeLeft, b->y());
    m_step.timAnim.stop();
    SlidingBrick = false;
    DraggingBrick = false;
    m_draggedBrick = nullptr;
  }
}

// Inserts a block before the one in the row under the brick, or at the end of the page when the
// brick is below the last cell. The brick slides home whether or not it makes a block.
void TBuildArea::AddBlockFromBrick(TPictureBox *brick) {
  stopScrollTimers();
  TWebPage &page = m_window.page;
  const int row = (brick->y() - 1) / kRowPitch;
  const int visible = static_cast<int>(VisibleCells.size());
  int position = 0, slot = 0;
  if (row >= visible) {
    position = page.Count();
    // In a full column the new last block takes the bottom slot. With 10 blocks and 8 rows,
    // position 10 in slot 7 moves the top to 3, and blocks 3 to 10 are shown.
    slot = std::min(visible, kVisibleRows - 1);
  } else {
    position = VisibleCells[row]->BlockIndex;
    slot = row;
  }

  const std::optional<TBlockKind> kind = m_step.kindOfBrick(brick);
  if (kind) {
    TPageUndo &undo = *m_window.undo;
    undo.push(new TAddBlockCommand(undo, position, CreateBlock(*kind), TShown::Already));
    RebuildView(slot, position, visible < kVisibleRows);
    // Highlighting makes the new block current and shows its panel.
    HighLightBlock(slot);
    blockPlaced();
    updateScrollBar();
    // The view already stands at TopIndex, so this only brings the bar along. If the block went in
    // at the end, the scroll this signal asks for stops at once, as the last block is in view.
    if (VisibleCells.size() == kVisibleRows) m_step.scrollBar()->setValue(TopIndex);
  }
  SlideBrickHome(brick);
}

void TBuildArea::ShowToolboxWhatsThis(TPictureBox *brick, const QPoint &pos) {
  // The bricks' tags are their home tops (1, 23, ... 133); their topics are
  // 12 (paragraph) to 18 (sound).
  const int tag = brick->property("tag").toInt();
  // For example, tag 23 gives 12 + 22 / 22 = 13, and tag 133 gives 12 + 132 / 22 = 18.
  const int context = 12 + (tag - 1) / 22;
  m_window.ShowWhatsThis(brick, pos.x(), pos.y());
  // The menu only opens here; its command reads the number later.
  m_window.WhatsThisContext = context;
}

// ------------------------------------------------------------------ cells

void TBuildArea::cellDown(TWebBlock *, Qt::MouseButton button) {
  if (button == Qt::LeftButton) SetScreenCursor(crHandClosed);
}

void TBuildArea::cellMove(TWebBlock *cell, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods,
                          const QPoint &pos) {
  if (!leftDragOnly(buttons, mods) || DraggingBrick) return;
  DragCell(cell, pos);
}

// Ends a drag, or takes the press as a click if no drag began. A click selects only when released
// inside a cell that is still in the column and does not show the current block already.
void TBuildArea::cellUp(TWebBlock *cell, Qt::MouseButton button, const QPoint &pos) {
  if (button == Qt::LeftButton) {
    if (DraggingCell) {
      if (cell == m_draggedCell) {
        ArrayDrop(cell);
        // Cleared after ArrayDrop, so busy() holds off keyboard commands for as long as the drop
        // is being carried out.
        DraggingCell = false;
      }
    } else if (!DraggingBrick && cell->rect().contains(pos) && VisibleCells.contains(cell) &&
               cell->BlockIndex != m_window.page.Current) {
      // Highlighting makes the block current.
      HighLightBlock(cell->Slot);
    }
    SetScreenCursor(0);
  } else if (button == Qt::RightButton && !DraggingCell) {
    m_window.ShowWhatsThis(cell, pos.x(), pos.y());
  }
}

// The first move swaps a copy into the column and frees the cell to follow the mouse. From then on
// scrolling re-points the copy and its neighbours but not the held cell, whose BlockIndex and Slot
// still tell which block was taken and from where.
void TBuildArea::DragCell(TWebBlock *cell, const QPoint &pos) {
  if (!DraggingCell) {
    const qsizetype slot = VisibleCells.indexOf(cell);
    if (slot < 0) return;
    // A copy keeps the column whole while the cell itself goes with the
    // mouse.
    TWebBlock *stand = makeCell();
    stand->copyPicture(*cell);
    stand->BlockIndex = cell->BlockIndex;
    stand->Slot = cell->Slot;
    stand->setGeometry(cell->geometry());
    VisibleCells[slot] = stand;
    GrabOffset = QPoint(stand->width() / 2, 0);
    QCursor::setPos(stand->mapToGlobal(GrabOffset));
    cell->raise();
    m_step.raiseShredder();
    HighLightBlock(static_cast<int>(slot));
    SetScreenCursor(crHandClosed);
    DraggingCell = true;
    m_draggedCell = cell;
    PlaySoundResource(QStringLiteral("wavClick1"));
    return;
  }
  if (cell != m_draggedCell) return;

  const int top = std::clamp(cell->y() + pos.y() - GrabOffset.y(), 0, kLowestTop);
  int left = cell->x() + pos.x() - GrabOffset.x();
  int row = std::max((top - 1) / kRowPitch, 0);
  // The shredder's words lie on the row above it: a cell held over them,
  // left of the page column, goes to the shredder, where it was meant to.
  if (left < kPageColumnEdge && top >= m_step.shredderWordsTop()) row = kVisibleRows;
  followRow(row, cell->x());
  // Only on the shredder's row may the cell go left of the page column; on the other rows it is
  // held at the column's edge.
  left = std::max(left, row == kVisibleRows ? 1 : kPageColumnEdge);
  left = std::min(left, kColumnLeft);
  cell->move(left, rowTop(row));
}

// Drops the held cell on the shredder or on a row of the column. The blocks compared are page
// positions, not slots, so a drop after scrolling works: block 2 dropped on slot 1 of a view that
// starts at block 3 goes to position 4.
void TBuildArea::ArrayDrop(TWebBlock *cell) {
  stopScrollTimers();
  int row = (cell->y() - 1) / kRowPitch;
  if (row == kVisibleRows && cell->x() < kPageColumnEdge) {
    ShredWebBlock(cell);
  } else if (!VisibleCells.isEmpty()) {
    PlaySoundResource(QStringLiteral("wavClick2"));
    // A drop below the last cell counts as a drop on it.
    row = std::min(row, static_cast<int>(VisibleCells.size()) - 1);
    const int target = VisibleCells[row]->BlockIndex;
    if (target != cell->BlockIndex) {
      TPageUndo &undo = *m_window.undo;
      undo.push(new TMoveBlockCommand(undo, cell->BlockIndex, target, TShown::Already));
      refillCells();
      HighLightBlock(row);
    }
  }
  // The cell under the mouse is freed once its release is handled.
  m_draggedCell = nullptr;
  cell->hide();
  cell->deleteLater();
}

// Removes the block and closes the gap, keeping the column as full as the page allows. The steps
// depend on each other: the block must be in view, its cell goes first, then the command changes
// the page, and the branches after that read the new count.
void TBuildArea::ShredWebBlock(TWebBlock *cell) {
  TWebPage &page = m_window.page;
  const int p = cell->BlockIndex;
  const int n = static_cast<int>(VisibleCells.size());
  if (n == 0 || p < 0 || p >= page.Count()) return;
  int s = p - TopIndex;
  if (s < 0 || s >= n) {
    // The column scrolled the held block out of sight: first show it where
    // it was taken from, so the column and the scroll bar agree throughout.
    showFrom(std::clamp(p - cell->Slot, std::max(p - n + 1, 0), std::min(p, page.Count() - n)));
    s = p - TopIndex;
  }

  TWebBlock *gone = VisibleCells.takeAt(s);
  gone->move(gone->x(), gone->y() + 10);
  delete gone;
  // The command keeps the block, so Undo can put it back.
  TPageUndo &undo = *m_window.undo;
  undo.push(new TShredBlockCommand(undo, p, TShown::Already));

  const int top = p - s;
  if (n == kVisibleRows) {
    // The count is already one lower here. With 8 rows and top 1, 9 blocks left mean one more
    // waits below and fills the free slot.
    if (page.Count() > top + kVisibleRows - 1) {
      RebuildView(0, top, true);
    } else if (TopIndex != 0) {
      // One more block comes in at the top through the scroll handling,
      // which adds the eighth cell back.
      RebuildView(0, top, false);
      QScrollBar *bar = m_step.scrollBar();
      // The bar's range is still the old one. Lowering its maximum first could move the value by
      // itself, and this line would then scroll a second time.
      bar->setValue(bar->value() - 1);
    } else {
      RebuildView(0, 0, false);
      // If the last cell went, the highlight moves to the one above; for the only block this gives
      // -1, and the detail panel is closed below.
      if (s == n - 1) --s;
    }
  } else {
    RebuildView(0, 0, false);
    if (s == n - 1) --s;
  }

  AnimateShredder();
  PlaySoundResource(QStringLiteral("wavShred"));
  updateScrollBar();
  if (s >= 0) {
    HighLightBlock(s);
  } else {
    m_window.detailPanels->ShowPanel(-1);
  }
}

// ------------------------------------------------ in step, and the keyboard

bool TBuildArea::busy() const { return DraggingCell || (DraggingBrick && !m_step.timAnim.isActive()); }

// Brings the column in line with the page after a change made elsewhere or from the keyboard. The
// view moves only as far as needed to show the current block: with top 0 and 8 cells, block 10
// gives top 3. An invalid position shows the page with no block lit and no panel.
void TBuildArea::showCurrent(int current) {
  TWebPage &page = m_window.page;
  const int count = page.Count();
  if (count == 0) {
    ClearView();
    return;
  }
  const int cells = std::min(count, kVisibleRows);
  while (VisibleCells.size() < cells) VisibleCells.append(makeCell());
  while (VisibleCells.size() > cells) delete VisibleCells.takeLast();
  int top = std::clamp(TopIndex, 0, count - cells);
  const bool valid = current >= 0 && current < count;
  if (valid && current < top) top = current;
  if (valid && current >= top + cells) top = current - cells + 1;
  // The range is updated before showFrom, or the bar could refuse a top beyond its old maximum.
  updateScrollBar();
  showFrom(top);
  blockPlaced();
  if (valid) {
    HighLightBlock(current - TopIndex);
  } else {
    HighlightSlot = -1;
    for (TWebBlock *cell : std::as_const(VisibleCells)) cell->setFocusPolicy(Qt::NoFocus);
    m_window.detailPanels->ShowPanel(-1);
  }
}

// With no block lit, as after the last one is shredded, the focus goes to the toolbox, so the
// keyboard user is not left without a place.
void TBuildArea::focusCurrentCell() {
  if (HighlightSlot >= 0 && HighlightSlot < VisibleCells.size())
    VisibleCells[HighlightSlot]->setFocus(Qt::OtherFocusReason);
  else if (m_activeBrick)
    m_activeBrick->setFocus(Qt::OtherFocusReason);
}

bool TBuildArea::columnHasFocus() const {
  return std::any_of(VisibleCells.begin(), VisibleCells.end(), [](const TWebBlock *cell) { return cell->hasFocus(); });
}

void TBuildArea::addBlockAfterCurrent(TBlockKind kind) {
  if (busy() || m_window.Loading) return;
  TWebPage &page = m_window.page;
  // With block 2 current the new one goes to position 3; with none current it goes to the end.
  const int position = page.Current >= 0 ? page.Current + 1 : page.Count();
  PlaySoundResource(QStringLiteral("wavClick2"));
  TPageUndo &undo = *m_window.undo;
  undo.push(new TAddBlockCommand(undo, position, CreateBlock(kind), TShown::Already));
  // As a dropped brick: the new block's panel takes the focus.
  showCurrent(position);
}

void TBuildArea::duplicateCurrentBlock() {
  TWebPage &page = m_window.page;
  if (busy() || m_window.Loading || !page.CurrentBlock()) return;
  const int position = page.Current;
  // Asked before showCurrent, which may delete the very cell that has the focus.
  const bool inColumn = columnHasFocus();
  TPageUndo &undo = *m_window.undo;
  undo.push(new TDuplicateBlockCommand(undo, position, TShown::Already));
  // The flag is put back when the method ends, also if it was set by a caller. It is raised only
  // when the keyboard was in the column, where the focus is to stay.
  const QScopedValueRollback noFocusMove(m_window.NoFocusMove, m_window.NoFocusMove || inColumn);
  showCurrent(position + 1);
  if (inColumn) focusCurrentCell();
}

void TBuildArea::moveCurrentBlock(int by) {
  TWebPage &page = m_window.page;
  if (busy() || m_window.Loading || !page.CurrentBlock()) return;
  const int from = page.Current;
  const int to = std::clamp(from + by, 0, page.Count() - 1);
  // At either end of the page the move comes to nothing, so neither a sound nor an undo step is
  // made.
  if (to == from) return;
  PlaySoundResource(QStringLiteral("wavClick2"));
  TPageUndo &undo = *m_window.undo;
  undo.push(new TMoveBlockCommand(undo, from, to, TShown::Already));
  selectBlockAt(to);
}

void TBuildArea::shredCurrentBlock() {
  TWebPage &page = m_window.page;
  if (busy() || m_window.Loading || !page.CurrentBlock()) return;
  const int position = page.Current;
  TPageUndo &undo = *m_window.undo;
  undo.push(new TShredBlockCommand(undo, position, TShown::Already));
  AnimateShredder();
  PlaySoundResource(QStringLiteral("wavShred"));
  {
    const QScopedValueRollback noFocusMove(m_window.NoFocusMove, true);
    // The block that moved up into the gap becomes current, or the new last one. For an emptied
    // page this passes -1, but showCurrent clears the view before it looks at the position.
    showCurrent(std::min(position, page.Count() - 1));
  }
  focusCurrentCell();
}

// Out-of-range positions are allowed and go to the nearest end, so the key handling can add and
// subtract without checks of its own.
void TBuildArea::selectBlockAt(int position) {
  TWebPage &page = m_window.page;
  if (busy() || page.Count() == 0) return;
  const bool inColumn = columnHasFocus();
  {
    const QScopedValueRollback noFocusMove(m_window.NoFocusMove, m_window.NoFocusMove || inColumn);
    showCurrent(std::clamp(position, 0, page.Count() - 1));
  }
  if (inColumn) focusCurrentCell();
}

void TBuildArea::setActiveBrick(TPictureBox *brick) {
  m_activeBrick = brick;
  for (TPictureBox *b : m_step.bricks()) b->setFocusPolicy(b == brick ? Qt::TabFocus : Qt::NoFocus);
}

namespace {

// The key without the keypad's own flag, so the keypad's arrows count too.
Qt::KeyboardModifiers plainModifiers(const QKeyEvent &key) { return key.modifiers() & ~Qt::KeypadModifier; }

}  // namespace

// Answers true when the key was used, which keeps it from the brick itself. The arrows stop at the
// first and last brick, and a key with a modifier is left alone.
bool TBuildArea::brickKey(TPictureBox *brick, const QKeyEvent &key) {
  const QList<TPictureBox *> bricks = m_step.bricks();
  const qsizetype at = bricks.indexOf(brick);
  if (at < 0 || plainModifiers(key) != Qt::NoModifier) return false;
  qsizetype next = -1;
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (const std::optional<TBlockKind> kind = m_step.kindOfBrick(brick)) addBlockAfterCurrent(*kind);
      return true;
    case Qt::Key_Up: next = std::max<qsizetype>(at - 1, 0); break;
    case Qt::Key_Down: next = std::min<qsizetype>(at + 1, bricks.size() - 1); break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = bricks.size() - 1; break;
    default: return false;
  }
  setActiveBrick(bricks[next]);
  bricks[next]->setFocus(Qt::OtherFocusReason);
  return true;
}

bool TBuildArea::cellKey(const QKeyEvent &key) {
  const TWebPage &page = m_window.page;
  // The keys act on the page's current block, not on the cell that received them, so without a
  // current block they are passed on.
  if (page.Current < 0) return false;
  const Qt::KeyboardModifiers mods = plainModifiers(key);
  if (mods == Qt::AltModifier) {
    if (key.key() == Qt::Key_Up) moveCurrentBlock(-1);
    else if (key.key() == Qt::Key_Down) moveCurrentBlock(1);
    else return false;
    return true;
  }
  if (mods != Qt::NoModifier) return false;
  switch (key.key()) {
    case Qt::Key_Up: selectBlockAt(page.Current - 1); return true;
    case Qt::Key_Down: selectBlockAt(page.Current + 1); return true;
    case Qt::Key_PageUp: selectBlockAt(page.Current - (kVisibleRows - 1)); return true;
    case Qt::Key_PageDown: selectBlockAt(page.Current + (kVisibleRows - 1)); return true;
    case Qt::Key_Home: selectBlockAt(0); return true;
    case Qt::Key_End: selectBlockAt(page.Count() - 1); return true;
    case Qt::Key_Delete: shredCurrentBlock(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Into the block's details.
      m_window.detailPanels->focusFirstBox();
      return true;
    default: return false;
  }
}

bool TBuildArea::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const auto &key = *static_cast<QKeyEvent *>(event);
    // Cells are picture boxes too, so they are tested before the bricks. A cell held by the mouse
    // has left VisibleCells, and its keys do not count as column keys.
    if (auto *cell = qobject_cast<TWebBlock *>(watched); cell && VisibleCells.contains(cell)) return cellKey(key);
    if (auto *brick = qobject_cast<TPictureBox *>(watched); brick && m_step.kindOfBrick(brick)) return brickKey(brick, key);
  }
  return QObject::eventFilter(watched, event);
}

// --------------------------------------------------------------- shredder

void TBuildArea::AnimateShredder() { m_step.startShredder(); }

}  // namespace vx

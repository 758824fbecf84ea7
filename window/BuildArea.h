#pragma once

// The build step's left half in use: bricks dragged from the toolbox into
// the page column add blocks, cells of the column are dragged up and down to
// reorder the page or onto the shredder to delete a block, and the column
// scrolls through a page of any length with only eight cells.
//
// The cells always show consecutive blocks TopIndex, TopIndex + 1, ...;
// scrolling re-points them at other blocks instead of making new controls.
// With more than eight blocks the scroll bar shows, its position is TopIndex
// and its maximum the block count less eight.

#include "document/WebBlocks.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>

class QKeyEvent;

namespace vx {

class TBuildStep;
class TfrmMain;
class TPictureBox;
class TWebBlock;

class TBuildArea : public QObject {
  Q_OBJECT

 public:
  // ---- geometry, in pixels of the toolbox panel ----
  static constexpr int kVisibleRows = 8;     // row 8, the ninth, is the shredder row
  static constexpr int kRowPitch = 31;       // row r has its top at r * 31 + 1
  static constexpr int kFirstRowTop = 1;
  static constexpr int kColumnLeft = 199;    // every cell's left; the furthest right a drag reaches
  static constexpr int kBrickHomeLeft = 1;
  static constexpr int kPageColumnEdge = 97; // further right is over the page column
  static constexpr int kDropEdge = 152;      // a brick released at this left or more adds a block
  static constexpr int kLowestTop = 265;
  static constexpr int kSlideDistance = 100; // a brick slides home from 100 pixels left of home
  static constexpr int kSlideStep = 10;
  static constexpr int kScrollDownEdge = 194;

  TBuildArea(TfrmMain &window, TBuildStep &step);
  ~TBuildArea() override;

  // ---- view state ----
  QList<TWebBlock *> VisibleCells;  // slot 0 at the top
  int TopIndex = 0;                 // the block shown in slot 0
  int HighlightSlot = -1;           // -1: none
  bool DraggingBrick = false;       // a brick is dragged, or slides home after a drag
  bool BrickEntered = false;        // the dragged brick has been over the page column
  bool SlidingBrick = false;        // the slide home is running
  bool DraggingCell = false;
  QPoint GrabOffset;                // where the dragged brick or cell is held
  int LastScrollPosition = 0;       // the scroll position the column last followed

  // Shows the block at `position` in `slot`: the cells are re-pointed from
  // TopIndex = position - slot, after one cell is added when `addCell`.
  void RebuildView(int slot, int position, bool addCell);
  // Every cell gets its block's plain picture, the one in `slot` the
  // highlighted picture of its kind; that block becomes current, which
  // fills its detail panel.
  void HighLightBlock(int slot);
  // A page was read: the column shows its first blocks, the scroll bar
  // follows, and with any block the hint stops blinking.
  void ShowPage();
  // The page was cleared: no cells, the scroll bar at 0 and hidden, the
  // blank detail panel shown.
  void ClearView();

  // A dragged cell released on the shredder: its block is deleted, the
  // column closes up, and the block that took its place (or the one above
  // it) becomes current.
  void ShredWebBlock(TWebBlock *cell);
  // A dragged cell released: shredded, moved to the row it was dropped on,
  // or, on its own row, nothing.
  void ArrayDrop(TWebBlock *cell);
  void AnimateShredder();

  // One block down or up; nothing at the end of the page.
  void ScrollViewDown();
  void ScrollViewUp();
  // The column follows the scroll bar, one block per unit it moved.
  void ScrollBar1Change(int position);

  // Makes `cell` show what a cell of `kind` shows when its block is not the
  // current one: the picture of the brick that makes the kind.
  void showPlainPicture(TWebBlock *cell, TBlockKind kind) const;

  // The mouse holds a brick or a block of the column. (A brick sliding
  // home after its drop is only a picture on its way.)
  bool busy() const;
  // The column in step with the page: as many cells as it shows, the
  // scroll bar, and the block at `current` in view (the view moves as
  // little as it must), highlighted, current and in its panel. With -1 no
  // block is current and the blank panel shows.
  void showCurrent(int current);
  // The keyboard focus to the current block's cell (to the toolbox when
  // the page is empty).
  void focusCurrentCell();
  // Whether a cell of the column has the keyboard focus.
  bool columnHasFocus() const;

  // ---- the keyboard ----

  // A new block of `kind` right after the current one (at the end when
  // none is current); it becomes current, and its panel takes the focus.
  void addBlockAfterCurrent(TBlockKind kind);
  // A copy of the current block right after it, made current.
  void duplicateCurrentBlock();
  // The current block moved up (negative) or down by `by` places.
  void moveCurrentBlock(int by);
  // The current block shredded, with the shredder's noise and animation.
  void shredCurrentBlock();
  // The block at `position` (kept within the page) made current and
  // scrolled into view; a focused column keeps the focus on it.
  void selectBlockAt(int position);

  // ---- the mouse over the bricks ----
  void DragBrick(TPictureBox *brick, const QPoint &pos);
  void DropBrick(TPictureBox *brick);
  void SlideBrickHome(TPictureBox *brick);
  void AddBlockFromBrick(TPictureBox *brick);
  void ShowToolboxWhatsThis(TPictureBox *brick, const QPoint &pos);

  // ---- the mouse over the cells ----
  void DragCell(TWebBlock *cell, const QPoint &pos);

 protected:
  // The keys of the bricks and the column's cells.
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  TWebBlock *makeCell();
  void attachCell(TWebBlock *cell);
  // Points every cell at the blocks from TopIndex on.
  void refillCells();
  // Scrolls by `steps` blocks (down when positive), each step as one
  // ScrollViewDown or ScrollViewUp, drawing the column once at the end.
  void scrollBy(int steps);
  // Visible with maximum count - 8 when the page has more than eight
  // blocks, else hidden with maximum 0.
  void updateScrollBar();
  // Re-points the view to start at `top`, with the scroll bar following
  // quietly.
  void showFrom(int top);
  // Starts, stops or keeps the auto-scroll timers for a drag on `row`.
  void followRow(int row, int currentLeft);
  void stopScrollTimers();
  void timAnimTimer();
  void blockPlaced();

  void brickDown(TPictureBox *brick, Qt::MouseButton button);
  void brickMove(TPictureBox *brick, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, const QPoint &pos);
  void brickUp(TPictureBox *brick, Qt::MouseButton button, const QPoint &pos);
  void cellDown(TWebBlock *cell, Qt::MouseButton button);
  void cellMove(TWebBlock *cell, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, const QPoint &pos);
  void cellUp(TWebBlock *cell, Qt::MouseButton button, const QPoint &pos);
  bool brickKey(TPictureBox *brick, const QKeyEvent &key);
  bool cellKey(const QKeyEvent &key);
  // The one brick that Tab reaches (the others by the arrow keys).
  void setActiveBrick(TPictureBox *brick);

  TfrmMain &m_window;
  TBuildStep &m_step;
  TPictureBox *m_draggedBrick = nullptr;  // the brick of the drag or slide under way
  TWebBlock *m_draggedCell = nullptr;
  TPictureBox *m_activeBrick = nullptr;
};

// The program's screen cursor: one of the registered cursor numbers, or 0
// for the default.
void SetScreenCursor(int id);

}  // namespace vx

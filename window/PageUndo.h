#pragma once

// Undo and redo of the changes to the open page: the stack of commands
// (PageCommands.h), the Edit menu's Undo, Redo and Duplicate Block, and the
// page's modified flag, which follows the stack: a save marks the state
// saved, and undoing or redoing back to it makes the page unmodified again.
// Loading or starting a page empties the stack.
//
// Undo and Redo first go to the step where the change is seen (a block's
// change to the build step, the title and the style to the view step), so
// the user sees what was taken back, and the HTML text of the view and send
// steps never lags behind the blocks; when the step change is refused (the
// user keeps hand edits of the HTML), nothing is undone.

#include "window/PageCommands.h"

#include <QObject>
#include <QSet>
#include <QUndoStack>

#include <functional>

namespace vx {

class TfrmMain;
class TWebPage;

class TPageUndo : public QObject {
  Q_OBJECT

 public:
  // A pause this long ends a step of typing.
  static constexpr qint64 kTypingPauseMs = 1000;

  explicit TPageUndo(TfrmMain &window);
  ~TPageUndo() override;

  QUndoStack &stack() { return m_stack; }
  TfrmMain &window() const { return m_window; }
  TWebPage &page() const;

  // Takes the command and makes its change (its redo). While a command is
  // being applied, what the window's controls report is that command's
  // doing, and nothing is pushed.
  void push(TPageCommand *command);
  bool applying() const { return m_applying; }

  // Edit > Undo and Edit > Redo.
  void undo();
  void redo();
  bool canUndo() const;
  bool canRedo() const;

  // The page was replaced or emptied: nothing before it can be taken back.
  void clear();
  // The page was saved: the state to measure Modified against.
  void setClean();
  // The page changed in a way that cannot be taken back: it stays modified
  // until it is saved.
  void changedOutside();
  // The user left a box or paused: what is typed next is a step of its own.
  void endTyping();
  // Whether typing that happened `lastKey` (now()) may go on into the last
  // command.
  bool typingGoesOn(qint64 lastKey) const;

  // Enables the Edit menu's commands for the step, and names what Undo and
  // Redo would do. The window calls it on every step change.
  void updateActions();

  // ---- what the commands call to show what they did ----

  // The column shows the page around the block at `current`, which is the
  // current one (or none, for -1 or an empty page), its panel filled; the
  // keyboard focus goes to it in the column.
  void showBlocks(int current);
  // The block at `position` current and the box of `field` focused.
  void showField(int position, TBlockField field);
  // The current block's panel filled again, the focus where it was.
  void showCurrentPanel(int position);
  // The view step's HTML text (empty off the view and send steps).
  QByteArray htmlText() const;
  // The page's title, put into the HTML text (or that text as `exact`
  // gives it); the title box.
  void applyTitle(const QByteArray &title, const std::optional<QByteArray> &exact);
  void showTitle();
  // The style of the entry `entryText` (or "[None]" when the list has no
  // such entry) chosen for the page, with its body tag in the HTML text;
  // the list shows it.
  void applyStyle(const QByteArray &entryText);
  void showStyle();
  // The logo put into (or taken out of) the page and its HTML (or the HTML
  // text as `exact` gives it); the box.
  void applyLogo(bool on, const std::optional<QByteArray> &exact);
  void showLogo();

  // Milliseconds on a steady clock; tests may replace it (null: the real
  // one).
  static qint64 now();
  static void setClock(std::function<qint64()> clock);

 protected:
  // The page's text boxes give their undo keys and their menu's Undo and
  // Redo to the stack, and end a step of typing when they lose the focus.
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void takeUndoKeys(QWidget *box);
  // The text box with the focus when it keeps an undo of its own (the HTML
  // text): the Edit menu's Undo and Redo are then that box's.
  QWidget *ownUndoBox() const;
  // Undo (`back`) or Redo in that box; false when there is none.
  bool boxStep(bool back);
  // Shows the step where the command at `index` is seen (unless it may be
  // left as it is), then runs `then`; never when the user refused the step
  // change.
  void goHomeFor(int index, const std::function<void()> &then);
  // Undo (`back`) or Redo.
  void step(bool back);
  void updateModified();
  void duplicateBlock();

  TfrmMain &m_window;
  QUndoStack m_stack;
  QSet<const QObject *> m_takenBoxes;  // whose undo is the page's
  bool m_applying = false;
  // The stack's index at which typing ended: nothing typed merges into the
  // command below it.
  int m_typingEndedAt = -1;
};

}  // namespace vx

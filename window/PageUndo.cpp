/*
 * Keeps the undo stack of the page's changes and decides, from where the focus is, whether Undo
 * and Redo act on that stack or on a text box with its own history. A change enters through push,
 * which runs the command and refreshes the menu and the modified flag. Undo and redo may first
 * change the window's step, so the stack moves in a callback that may run later. The commands
 * change the page through the apply functions and bring the window in line through the show
 * functions. The index and clean index of the stack also settle when a run of typing ends and
 * whether the page differs from the saved one.
 */
#include "window/PageUndo.h"

#include "app/Strings.h"
#include "document/PageHTML.h"
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "window/Accessibility.h"
#include "window/BuildArea.h"
#include "window/DetailPanels.h"
#include "window/MainWindow.h"
#include "window/StepHandlers.h"
#include "window/ViewStep.h"
#include "window/BuildStep.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>
#include <memory>

namespace vx {

namespace {

// An empty function means no override, so now() falls back to its own timer.
std::function<qint64()> &clockOverride() {
  static std::function<qint64()> clock;
  return clock;
}

}  // namespace

// Milliseconds from a timer that starts at the first call, so only differences between two results
// mean anything. Being monotonic, it is not upset when the system clock is set during a typing
// pause.
qint64 TPageUndo::now() {
  if (const auto &clock = clockOverride()) return clock();
  static QElapsedTimer steady = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return steady.elapsed();
}

void TPageUndo::setClock(std::function<qint64()> clock) { clockOverride() = std::move(clock); }

// The step panels must be built before this runs: findChildren sees only the boxes that exist now.
// A box added to the build panel later would count as having its own undo, and Undo in it would
// pass the page's stack by.
TPageUndo::TPageUndo(TfrmMain &window) : QObject(&window), m_window(window) {
  Ui::TfrmMain &ui = window.ui;
  ui.mnuEditUndo->setShortcuts(QKeySequence::Undo);
  // Both the desktop's own redo key and the one most people know.
  ui.mnuEditRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  ui.mnuEditDuplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  connect(ui.mnuEditUndo, &QAction::triggered, this, &TPageUndo::undo);
  connect(ui.mnuEditRedo, &QAction::triggered, this, &TPageUndo::redo);
  connect(ui.mnuEditDuplicate, &QAction::triggered, this, &TPageUndo::duplicateBlock);
  // Whatever moves the stack (a merge, a command gone obsolete) shows in
  // the menu and the modified flag.
  connect(&m_stack, &QUndoStack::indexChanged, this, [this] {
    updateModified();
    updateActions();
  });
  connect(&m_stack, &QUndoStack::cleanChanged, this, [this] { updateModified(); });
  // The boxes whose every edit is a change of the page. (The HTML text box
  // keeps its own undo: hand edits of the HTML are not changes of the page
  // the blocks make.)
  for (QLineEdit *box : window.pnlBuild->findChildren<QLineEdit *>()) takeUndoKeys(box);
  for (QPlainTextEdit *box : window.pnlBuild->findChildren<QPlainTextEdit *>()) takeUndoKeys(box);
  takeUndoKeys(window.pnlView->controls().txtTitle);
  // The Edit menu names what Undo takes back where the focus is now.
  connect(qApp, &QApplication::focusChanged, this, [this] { updateActions(); });
  connect(ui.menEdit, &QMenu::aboutToShow, this, &TPageUndo::updateActions);
  QPlainTextEdit *html = window.pnlView->controls().memHTML;
  connect(html, &QPlainTextEdit::undoAvailable, this, &TPageUndo::updateActions);
  connect(html, &QPlainTextEdit::redoAvailable, this, &TPageUndo::updateActions);
  updateActions();
}

// The filter and the set belong together: the filter keeps the keys from the box, and the set
// makes ownUndoBox pass over it, so that Undo reaches the page's stack.
void TPageUndo::takeUndoKeys(QWidget *box) {
  box->installEventFilter(this);
  m_takenBoxes.insert(box);
}

// The focused box of this window whose own history Undo should use, or null when the page's stack
// is meant. Read-only boxes have nothing to take back and so count as null.
QWidget *TPageUndo::ownUndoBox() const {
  QWidget *focus = QApplication::focusWidget();
  if (!focus || focus->window() != &m_window || m_takenBoxes.contains(focus)) return nullptr;
  if (auto *text = qobject_cast<QPlainTextEdit *>(focus))
    return text->isReadOnly() || !text->isUndoRedoEnabled() ? nullptr : text;
  if (auto *line = qobject_cast<QLineEdit *>(focus)) return line->isReadOnly() ? nullptr : line;
  return nullptr;
}

bool TPageUndo::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // Left unaccepted, the keys reach the Edit menu instead of the box's
      // own undo, which knows only the box.
      auto *key = static_cast<QKeyEvent *>(event);
      // Returning true keeps the event from the box, and ignoring it tells Qt that the key is
      // still free for a shortcut. Ctrl+Y is tested by itself because the platform's standard Redo
      // keys need not include it.
      if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
          (key->key() == Qt::Key_Y && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier)) {
        key->ignore();
        return true;
      }
      break;
    }
    // Only marks the end of the typing; the event still goes on to the box.
    case QEvent::FocusOut: endTyping(); break;
    case QEvent::ContextMenu: {
      auto *box = qobject_cast<QWidget *>(watched);
      if (!box || box->contextMenuPolicy() != Qt::DefaultContextMenu) break;
      // The caller owns a standard context menu, so it is freed here on every way out.
      std::unique_ptr<QMenu> menu;
      if (auto *line = qobject_cast<QLineEdit *>(box))
        menu.reset(line->createStandardContextMenu());
      else if (auto *text = qobject_cast<QPlainTextEdit *>(box))
        menu.reset(text->createStandardContextMenu());
      if (!menu) break;
      // The menu's Undo and Redo are the Edit menu's.
      for (QAction *action : menu->actions()) {
        const bool undo = action->objectName() == QLatin1String("edit-undo");
        const bool redo = action->objectName() == QLatin1String("edit-redo");
        if (!undo && !redo) continue;
        // Without this the box's own undo would run as well as the page's.
        action->disconnect();
        action->setEnabled(undo ? canUndo() : canRedo());
        connect(action, &QAction::triggered, this, undo ? &TPageUndo::undo : &TPageUndo::redo);
      }
      menu->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
      return true;
    }
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

TPageUndo::~TPageUndo() {
  // The commands hold blocks: they go first, without a word to the menu,
  // which may be gone already.
  const QSignalBlocker quiet(&m_stack);
  m_stack.clear();
}

TWebPage &TPageUndo::page() const { return m_window.page; }

// ------------------------------------------------------------------ stack

void TPageUndo::push(TPageCommand *command) {
  // While a command is applied or a page loads, the boxes change because the program writes them,
  // and recording that would add false steps. The stack takes ownership of a command, so one that
  // is turned away must be deleted here, without its redo ever running.
  if (m_applying || m_window.Loading) {
    delete command;
    return;
  }
  // A command that never merges is on top once pushed.
  const bool merges = command->id() != -1;
  {
    const QScopedValueRollback applying(m_applying, true);
    // Runs the command's redo, and deletes the command if it merges into the one before it.
    // `command` may therefore dangle afterwards, which is why `merges` was read first and only a
    // command that never merges is asked for its announcement.
    m_stack.push(command);
  }
  updateModified();
  updateActions();
  m_window.access->nameCells();
  if (!merges) m_window.access->announce(command->announcement());
}

bool TPageUndo::canUndo() const {
  return m_stack.canUndo() && m_window.CurrentStep != stepChoose && !m_window.Loading;
}

bool TPageUndo::canRedo() const {
  return m_stack.canRedo() && m_window.CurrentStep != stepChoose && !m_window.Loading;
}

// Runs `then` at once when the command is at home on any step or on the current one. Otherwise it
// runs after the step change, and never if that is refused, so the stack then stays as it is.
void TPageUndo::goHomeFor(int index, const std::function<void()> &then) {
  const auto *command = static_cast<const TPageCommand *>(m_stack.command(index));
  const int home = command ? command->homeStep() : -1;
  if (home < 0 || m_window.CurrentStep == home) {
    then();
    return;
  }
  m_window.ShowRedPill(home, then);
}

void TPageUndo::undo() {
  if (!boxStep(true)) step(true);
}

void TPageUndo::redo() {
  if (!boxStep(false)) step(false);
}

// True whenever such a box has the focus, even if it had nothing to take back, so that an
// exhausted box history never spills over into the page's changes.
bool TPageUndo::boxStep(bool back) {
  QWidget *box = ownUndoBox();
  if (!box) return false;
  if (auto *text = qobject_cast<QPlainTextEdit *>(box)) back ? text->undo() : text->redo();
  if (auto *line = qobject_cast<QLineEdit *>(box)) back ? line->undo() : line->redo();
  updateActions();
  return true;
}

void TPageUndo::step(bool back) {
  // Not in the middle of a drag, a step change or a command of its own.
  if (!(back ? canUndo() : canRedo()) || m_applying || m_window.StepChanging || m_window.buildArea->busy()) return;
  // The index counts the commands done: at index 2 of 3, undo concerns command 1 and redo command
  // 2.
  const int index = back ? m_stack.index() - 1 : m_stack.index();
  goHomeFor(index, [this, back, index] {
    // The stack is as it was when the change was asked for.
    if ((back ? m_stack.index() - 1 : m_stack.index()) != index) return;
    // Read before the stack moves, since afterwards these texts name the neighbouring commands.
    const QString what = back ? m_stack.undoText() : m_stack.redoText();
    {
      const QScopedValueRollback applying(m_applying, true);
      if (back)
        m_stack.undo();
      else
        m_stack.redo();
    }
    // Marks the new index, so that further typing starts a command of its own instead of growing
    // the one that is now on top.
    endTyping();
    updateModified();
    updateActions();
    m_window.access->nameCells();
    m_window.access->announce(LoadStr(back ? 7108 : 7109).arg(what));
  });
}

void TPageUndo::clear() {
  m_stack.clear();
  // No index is -1, so no mark from the previous page can match the emptied stack.
  m_typingEndedAt = -1;
  updateActions();
}

void TPageUndo::setClean() {
  m_stack.setClean();
  updateModified();
}

// For a change made without a command. No position of the stack matches the saved file any more,
// so the clean index is dropped and updateModified keeps answering true until the next setClean.
void TPageUndo::changedOutside() {
  m_stack.resetClean();
  page().Modified = true;
}

void TPageUndo::endTyping() { m_typingEndedAt = m_stack.index(); }

// Typing goes on only if the stack has moved since endTyping and the last key is recent enough. If
// the box loses the focus at index 3, typing that resumes at index 3 is refused however quick it
// is. A gap of exactly kTypingPauseMs still counts as going on.
bool TPageUndo::typingGoesOn(qint64 lastKey) const {
  return m_stack.index() != m_typingEndedAt && now() - lastKey <= kTypingPauseMs;
}

void TPageUndo::updateModified() {
  const int clean = m_stack.cleanIndex();
  // Negative after changedOutside, and also when the user undoes past the saved state and then
  // makes a new change, which discards the way back to it.
  if (clean < 0) {
    page().Modified = true;
    return;
  }
  // Modified when a change the page file keeps lies between the saved
  // state and this one, either way.
  const int index = m_stack.index();
  bool modified = false;
  // With the clean index at 2 and the present one at 4, commands 2 and 3 are looked at, and the
  // same two the other way round. If both only switch the logo, the page counts as unmodified.
  for (int i = std::min(clean, index); i < std::max(clean, index) && !modified; ++i)
    modified = static_cast<const TPageCommand *>(m_stack.command(i))->changesDocument();
  page().Modified = modified;
}

void TPageUndo::updateActions() {
  Ui::TfrmMain &ui = m_window.ui;
  if (QWidget *box = ownUndoBox()) {
    // The box's own typing, which it alone knows.
    const auto *text = qobject_cast<QPlainTextEdit *>(box);
    const auto *line = qobject_cast<QLineEdit *>(box);
    // ownUndoBox returns only these two kinds of box, so `line` is set whenever `text` is null.
    ui.mnuEditUndo->setEnabled(text ? text->document()->isUndoAvailable() : line->isUndoAvailable());
    ui.mnuEditUndo->setText(LoadStr(7031));
    ui.mnuEditRedo->setEnabled(text ? text->document()->isRedoAvailable() : line->isRedoAvailable());
    ui.mnuEditRedo->setText(LoadStr(7032));
    ui.mnuEditDuplicate->setEnabled(false);
    return;
  }
  const bool undo = canUndo(), redo = canRedo();
  ui.mnuEditUndo->setEnabled(undo);
  ui.mnuEditUndo->setText(undo ? LoadStr(7033).arg(m_stack.undoText()) : LoadStr(7031));
  ui.mnuEditRedo->setEnabled(redo);
  ui.mnuEditRedo->setText(redo ? LoadStr(7034).arg(m_stack.redoText()) : LoadStr(7032));
  ui.mnuEditDuplicate->setEnabled(m_window.CurrentStep == stepBuild && page().CurrentBlock() && !m_window.Loading);
}

void TPageUndo::duplicateBlock() {
  // updateActions does not look at busy(), so the action may still be enabled during a drag and
  // the test is needed here.
  if (m_window.CurrentStep != stepBuild || m_window.buildArea->busy()) return;
  m_window.buildArea->duplicateCurrentBlock();
}

// ------------------------------------------------------ showing the page

void TPageUndo::showBlocks(int current) {
  {
    // The flag must be released before focusCurrentCell, which is meant to move the focus; only
    // the filling of the detail panel must leave it alone.
    const QScopedValueRollback noFocusMove(m_window.NoFocusMove, true);
    m_window.buildArea->showCurrent(current);
  }
  if (m_window.CurrentStep == stepBuild) m_window.buildArea->focusCurrentCell();
}

void TPageUndo::showField(int position, TBlockField field) {
  {
    const QScopedValueRollback noFocusMove(m_window.NoFocusMove, true);
    m_window.buildArea->showCurrent(position);
  }
  if (m_window.CurrentStep == stepBuild) m_window.detailPanels->focusField(field);
}

// Unlike showBlocks and showField, leaves the focus where it is.
void TPageUndo::showCurrentPanel(int position) {
  const QScopedValueRollback noFocusMove(m_window.NoFocusMove, true);
  m_window.buildArea->showCurrent(position);
}

QByteArray TPageUndo::htmlText() const { return m_window.htmlText(); }

// `exact` is the remembered text to put back byte for byte; without it the title is written into
// the present HTML. The title box is left to showTitle.
void TPageUndo::applyTitle(const QByteArray &title, const std::optional<QByteArray> &exact) {
  page().Title = title;
  m_window.setHtmlText(exact ? *exact : SetTitleInHTML(m_window.htmlText(), title));
}

void TPageUndo::showTitle() { m_window.SetTitleBox(page().Title); }

void TPageUndo::applyStyle(const QByteArray &entryText) {
  // A style whose entry is no longer in the list falls back to the first one.
  const int index = m_window.styles.IndexOfEntry(entryText).value_or(0);
  lstStylesClick(m_window.styles, page(), index, false, m_window);
}

void TPageUndo::showStyle() { m_window.StyleSelected(page().StyleIndex); }

void TPageUndo::applyLogo(bool on, const std::optional<QByteArray> &exact) { m_window.handlers().applyLogo(on, exact); }

void TPageUndo::showLogo() { m_window.LogoChanged(page().Logo); }

}  // namespace vx

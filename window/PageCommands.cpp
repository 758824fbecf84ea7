/*
 * Undo commands for changes to the page: its blocks, their fields, the title, the style and the
 * logo. A command is built while the page is still known to it as it was; pushing it on the stack
 * calls redo(), which applies the change and then has TPageUndo show it, and undo() does the same
 * backwards. Block commands remember positions, not pointers, so they are right only when run in
 * strict stack order. Typing merges into the command before it, and the title and logo commands
 * also keep the HTML text from both sides of the change.
 */
#include "window/PageCommands.h"

#include "app/Strings.h"
#include "document/WebPage.h"
#include "window/MainWindow.h"
#include "window/PageUndo.h"

#include <algorithm>
#include <utility>

namespace vx {

namespace {

// Each field: its kind, the string-table entry of its name, and where it
// lies in the record.
struct FieldInfo {
  TBlockKind kind;
  int name;
  // The fields sit in different record types, so a plain function per row reaches them. It returns
  // a reference, which lets one accessor serve both reading and writing.
  QByteArray &(*ref)(TWebChunk &);
};

// The enum value is used as the index, without a search or a range check, so the rows must stand
// in the order of TBlockField.
const FieldInfo &infoOf(TBlockField field) {
  static const FieldInfo table[] = {
      {bkPara, 7060, [](TWebChunk &b) -> QByteArray & { return b.para().Text; }},
      {bkLink, 7061, [](TWebChunk &b) -> QByteArray & { return b.link().PreText; }},
      {bkLink, 7062, [](TWebChunk &b) -> QByteArray & { return b.link().URL; }},
      {bkLink, 7063, [](TWebChunk &b) -> QByteArray & { return b.link().LinkText; }},
      {bkLink, 7064, [](TWebChunk &b) -> QByteArray & { return b.link().PostText; }},
      {bkImage, 7065, [](TWebChunk &b) -> QByteArray & { return b.image().FileName; }},
      {bkImage, 7066, [](TWebChunk &b) -> QByteArray & { return b.image().Height; }},
      {bkImage, 7067, [](TWebChunk &b) -> QByteArray & { return b.image().Width; }},
      {bkImage, 7068, [](TWebChunk &b) -> QByteArray & { return b.image().Description; }},
      {bkImage, 7069, [](TWebChunk &b) -> QByteArray & { return b.image().LinkURL; }},
      {bkHeading, 7070, [](TWebChunk &b) -> QByteArray & { return b.heading().Text; }},
      {bkHeading, 7071, [](TWebChunk &b) -> QByteArray & { return b.heading().Size; }},
      {bkEmail, 7072, [](TWebChunk &b) -> QByteArray & { return b.email().Address; }},
      {bkEmail, 7073, [](TWebChunk &b) -> QByteArray & { return b.email().PreText; }},
      {bkEmail, 7074, [](TWebChunk &b) -> QByteArray & { return b.email().LinkText; }},
      {bkEmail, 7075, [](TWebChunk &b) -> QByteArray & { return b.email().PostText; }},
      {bkLine, 7076, [](TWebChunk &b) -> QByteArray & { return b.line().Width; }},
      {bkLine, 7077, [](TWebChunk &b) -> QByteArray & { return b.line().Thickness; }},
      {bkSound, 7078, [](TWebChunk &b) -> QByteArray & { return b.sound().FileName; }},
  };
  // Compares the number of rows only, with SoundFile as the last field. A field added to the enum
  // needs its row at the same place, as swapped rows would still compile.
  static_assert(std::size(table) == static_cast<size_t>(TBlockField::SoundFile) + 1);
  return table[static_cast<int>(field)];
}

// The ids under which commands merge with the one before them.
enum MergeId { kFieldTyping = 1, kTitleTyping = 2 };

// A copy of a block, with its own record.
std::unique_ptr<TWebChunk> copyOf(const TWebChunk &block) {
  auto copy = std::make_unique<TWebChunk>(block.Kind);
  copy->Record() = block.Record();
  return copy;
}

// Values other than the three named ones share the text of entry 7083.
QString alignName(quint8 align) {
  switch (align) {
    case baLeft: return LoadStr(7080);
    case baCenter: return LoadStr(7081);
    case baRight: return LoadStr(7082);
    default: return LoadStr(7083);
  }
}

}  // namespace

TBlockKind kindOfField(TBlockField field) { return infoOf(field).kind; }

QByteArray &fieldOf(TWebChunk &block, TBlockField field) { return infoOf(field).ref(block); }

QByteArray fieldValue(const TWebChunk &block, TBlockField field) {
  // Read from a copy of the record, so a packed block stays packed.
  TWebChunk view(block.Kind);
  view.Record() = block.Record();
  // fieldOf gives a reference into `view`, which ends with this function, so the value has to be
  // returned as a copy.
  return fieldOf(view, field);
}

QString fieldName(TBlockField field) { return LoadStr(infoOf(field).name); }

// The names lie in the string table in the order of the kinds, starting at 7050. A value that is
// no block kind gives an empty name instead of some unrelated entry.
QString kindName(TBlockKind kind) { return IsBlockKind(kind) ? LoadStr(7050 + kind) : QString(); }

// ------------------------------------------------------------------- base

TPageCommand::TPageCommand(TPageUndo &undo, const QString &text, TShown shown)
    : QUndoCommand(text), m_undo(undo), m_shownAlready(shown == TShown::Already) {
  // The default for commands that leave the current block alone; block and field commands
  // overwrite it in their own constructors.
  m_currentBefore = undo.page().Current;
}

int TPageCommand::homeStep() const { return stepBuild; }

// The change is applied even when the screen already has it, since the page still has to receive
// it. Only the showing is skipped, and only the first time: after an undo the screen is out of
// date, so a later redo must show the change.
void TPageCommand::redo() {
  apply(true);
  if (m_shownAlready)
    m_shownAlready = false;
  else
    show(true);
}

void TPageCommand::undo() {
  apply(false);
  show(false);
}

// ------------------------------------------------------------------ blocks

TAddBlockCommand::TAddBlockCommand(TPageUndo &undo, int position, std::unique_ptr<TWebChunk> block, TShown shown)
    : TAddBlockCommand(undo, LoadStr(7040).arg(kindName(block->Kind)), 7102, position, std::move(block), shown) {}

// The block comes in as an rvalue reference, so the constructor above can read block->Kind for the
// text in the same call: nothing is moved out until m_block is initialised here. The position is
// clamped, so 9 on a page of 3 blocks becomes 3, which appends.
TAddBlockCommand::TAddBlockCommand(TPageUndo &undo, const QString &text, int said, int position,
                                   std::unique_ptr<TWebChunk> &&block, TShown shown)
    : TPageCommand(undo, text, shown), m_said(said), m_position(std::clamp(position, 0, undo.page().Count())),
      m_block(std::move(block)) {
  m_currentAfter = m_position;
}

// Positions are spoken from 1, so index 0 is announced as 1. The range check covers an added last
// block that has been taken back.
QString TAddBlockCommand::announcement() const {
  const TWebPage &page = m_undo.page();
  if (m_position >= page.Count()) return {};
  return LoadStr(m_said).arg(kindName(page.Block(m_position).Kind)).arg(m_position + 1).arg(page.Count());
}

TAddBlockCommand::~TAddBlockCommand() = default;

// Ownership swaps sides: after redo the page holds the block and m_block is null, after undo the
// command holds it again. Two calls in the same direction would therefore hand over a null block.
void TAddBlockCommand::apply(bool forward) {
  TWebPage &page = m_undo.page();
  if (forward)
    page.InsertBlock(m_position, std::move(m_block));
  else
    m_block = page.takeBlock(m_position);
}

void TAddBlockCommand::show(bool forward) { m_undo.showBlocks(forward ? m_currentAfter : m_currentBefore); }

// The copy is made when the command is built, so `position` must name an existing block. The
// duplicate goes directly below its original.
TDuplicateBlockCommand::TDuplicateBlockCommand(TPageUndo &undo, int position, TShown shown)
    : TAddBlockCommand(undo, LoadStr(7043).arg(kindName(undo.page().Block(position).Kind)), 7110, position + 1,
                       copyOf(undo.page().Block(position)), shown) {}

TMoveBlockCommand::TMoveBlockCommand(TPageUndo &undo, int from, int to, TShown shown)
    : TPageCommand(undo, LoadStr(7041).arg(kindName(undo.page().Block(from).Kind)), shown), m_from(from), m_to(to) {
  m_currentBefore = from;
  m_currentAfter = to;
}

// m_to is the index the block has after the move, which is also where the announcement looks for
// it, so swapping the two arguments takes the move back.
void TMoveBlockCommand::apply(bool forward) {
  TWebPage &page = m_undo.page();
  if (forward)
    page.MoveBlock(m_from, m_to);
  else
    page.MoveBlock(m_to, m_from);
}

QString TMoveBlockCommand::announcement() const {
  const TWebPage &page = m_undo.page();
  if (m_to >= page.Count()) return {};
  return LoadStr(7103).arg(kindName(page.Block(m_to).Kind)).arg(m_to + 1).arg(page.Count());
}

void TMoveBlockCommand::show(bool forward) { m_undo.showBlocks(forward ? m_currentAfter : m_currentBefore); }

TShredBlockCommand::TShredBlockCommand(TPageUndo &undo, int position, TShown shown)
    : TPageCommand(undo, LoadStr(7042).arg(kindName(undo.page().Block(position).Kind)), shown),
      m_position(position) {
  // Count() still includes the block to be deleted, hence the 2 below. With 3 blocks, deleting
  // index 2 gives min(2, 1) = 1 and deleting index 0 gives 0; deleting the only block gives -1, no
  // current block.
  m_currentBefore = position;
  // The block that takes its place, or the one above it at the end.
  m_currentAfter = std::min(position, undo.page().Count() - 2);
}

TShredBlockCommand::~TShredBlockCommand() = default;

void TShredBlockCommand::apply(bool forward) {
  TWebPage &page = m_undo.page();
  if (forward)
    m_block = page.takeBlock(m_position);
  else
    page.InsertBlock(m_position, std::move(m_block));
}

QString TShredBlockCommand::announcement() const {
  // m_block is filled only while the deletion is in force, so after an undo there is nothing to
  // announce.
  if (!m_block) return {};
  const int left = m_undo.page().Count();
  const QString rest = left == 0 ? LoadStr(7105) : left == 1 ? LoadStr(7106) : LoadStr(7107).arg(left);
  return LoadStr(7104).arg(kindName(m_block->Kind), rest);
}

void TShredBlockCommand::show(bool forward) { m_undo.showBlocks(forward ? m_currentAfter : m_currentBefore); }

// ------------------------------------------------------------------ fields

TFieldCommand::TFieldCommand(TPageUndo &undo, int position, TBlockField field, QByteArray before, QByteArray after,
                             bool typing, TShown shown)
    : TPageCommand(undo, fieldName(field), shown),
      m_position(position),
      m_field(field),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_typing(typing),
      m_lastKey(TPageUndo::now()) {
  m_currentBefore = m_currentAfter = position;
}

// The stack never tries to merge a command whose id is -1, so a change that was not typed stays a
// step of its own.
int TFieldCommand::id() const { return m_typing ? kFieldTyping : -1; }

bool TFieldCommand::mergeWith(const QUndoCommand *other) {
  // The stack offers only commands with an equal id, and kFieldTyping is returned by this class
  // alone, so the cast holds.
  const auto *next = static_cast<const TFieldCommand *>(other);
  if (next->m_position != m_position || next->m_field != m_field || !m_undo.typingGoesOn(m_lastKey)) return false;
  m_after = next->m_after;
  // Taking over the newer time lets the next merge be judged from the latest key, not from the
  // first one of the run. m_before stays, so one undo takes back the whole run.
  m_lastKey = next->m_lastKey;
  // Typed and typed away again: no change is left to take back.
  setObsolete(m_after == m_before);
  return true;
}

void TFieldCommand::apply(bool forward) {
  fieldOf(m_undo.page().Block(m_position), m_field) = forward ? m_after : m_before;
}

void TFieldCommand::show(bool) { m_undo.showField(m_position, m_field); }

TChooseFileCommand::TChooseFileCommand(TPageUndo &undo, int position, std::vector<Change> changes, TShown shown)
    : TPageCommand(undo, LoadStr(undo.page().Block(position).Kind == bkSound ? 7086 : 7085), shown),
      m_position(position),
      m_changes(std::move(changes)) {
  m_currentBefore = m_currentAfter = position;
}

void TChooseFileCommand::apply(bool forward) {
  TWebChunk &block = m_undo.page().Block(m_position);
  // Several fields change as one undo step. The list is walked in the same order both ways, so a
  // field should appear in it only once.
  for (const Change &c : m_changes) fieldOf(block, c.field) = forward ? c.after : c.before;
}

void TChooseFileCommand::show(bool) {
  if (!m_changes.empty()) m_undo.showField(m_position, m_changes.front().field);
}

namespace {

// The member `pick` chooses, of a record that has it.
template <typename T, typename Pick>
T *memberOf(TWebChunk &block, Pick pick) {
  // std::visit needs one result type for all record types, hence the explicit T *, to which a
  // nullptr from `pick` converts.
  return std::visit([&](auto &r) -> T * { return pick(r); }, block.Record());
}

}  // namespace

// Null for a record without an Align member, decided per record type at compile time. The pointer
// leads into the block's own record, so it must not be kept beyond changes to that block.
quint8 *alignOf(TWebChunk &block) {
  return memberOf<quint8>(block, [](auto &r) -> quint8 * {
    if constexpr (requires { r.Align; })
      return &r.Align;
    else
      return nullptr;
  });
}

bool *newLineOf(TWebChunk &block) {
  return memberOf<bool>(block, [](auto &r) -> bool * {
    if constexpr (requires { r.Return; })
      return &r.Return;
    else
      return nullptr;
  });
}

TAlignCommand::TAlignCommand(TPageUndo &undo, int position, quint8 before, quint8 after, TShown shown)
    : TPageCommand(undo, alignName(after), shown), m_position(position), m_before(before), m_after(after) {
  m_currentBefore = m_currentAfter = position;
}

void TAlignCommand::apply(bool forward) {
  if (quint8 *align = alignOf(m_undo.page().Block(m_position))) *align = forward ? m_after : m_before;
}

void TAlignCommand::show(bool) { m_undo.showCurrentPanel(m_position); }

TNewLineCommand::TNewLineCommand(TPageUndo &undo, int position, bool after, TShown shown)
    : TPageCommand(undo, LoadStr(7084), shown), m_position(position), m_after(after) {
  m_currentBefore = m_currentAfter = position;
}

void TNewLineCommand::apply(bool forward) {
  // Only the new value is stored and undo writes its opposite, so the command must be built only
  // when the flag really changes.
  if (bool *ret = newLineOf(m_undo.page().Block(m_position))) *ret = forward ? m_after : !m_after;
}

void TNewLineCommand::show(bool) { m_undo.showCurrentPanel(m_position); }

// -------------------------------------------------------------- the page

std::optional<QByteArray> THTMLTextMemory::restore(const QByteArray &now) const {
  if (known && now == to) return from;
  return std::nullopt;
}

void THTMLTextMemory::remember(const QByteArray &before, const QByteArray &after) {
  from = before;
  to = after;
  known = true;
}

TTitleCommand::TTitleCommand(TPageUndo &undo, QByteArray before, QByteArray after, TShown shown)
    : TPageCommand(undo, LoadStr(7087), shown),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_lastKey(TPageUndo::now()) {}

int TTitleCommand::homeStep() const { return stepView; }

int TTitleCommand::id() const { return kTitleTyping; }

bool TTitleCommand::mergeWith(const QUndoCommand *other) {
  if (!m_undo.typingGoesOn(m_lastKey)) return false;
  const auto *next = static_cast<const TTitleCommand *>(other);
  m_after = next->m_after;
  m_lastKey = next->m_lastKey;
  // The newer command has already run when the stack merges it, so its `to` is the present text.
  // With A to B merged with B to C, the memory holds A and C, and undo finds C and restores A.
  m_text.to = next->m_text.to;
  setObsolete(m_after == m_before);
  return true;
}

void TTitleCommand::apply(bool forward) {
  // The text must be read before the title is applied. Remembering it afterwards turns the memory
  // round on each run: an undo from C to A stores C as `from` and A as `to`, so the next redo
  // finds A and gets C back.
  const QByteArray now = m_undo.htmlText();
  m_undo.applyTitle(forward ? m_after : m_before, m_text.restore(now));
  m_text.remember(now, m_undo.htmlText());
}

void TTitleCommand::show(bool) { m_undo.showTitle(); }

TStyleCommand::TStyleCommand(TPageUndo &undo, QByteArray before, QByteArray after, TShown shown)
    : TPageCommand(undo, LoadStr(7088), shown), m_before(std::move(before)), m_after(std::move(after)) {}

int TStyleCommand::homeStep() const { return stepView; }

void TStyleCommand::apply(bool forward) { m_undo.applyStyle(forward ? m_after : m_before); }

void TStyleCommand::show(bool) { m_undo.showStyle(); }

TLogoCommand::TLogoCommand(TPageUndo &undo, bool on, TShown shown)
    : TPageCommand(undo, LoadStr(on ? 7089 : 7090), shown), m_on(on) {}

void TLogoCommand::apply(bool forward) {
  const QByteArray now = m_undo.htmlText();
  // Undo applies the opposite of m_on, so the command stands for a real switch of the logo, not
  // for setting it to the state it already has.
  m_undo.applyLogo(forward ? m_on : !m_on, m_text.restore(now));
  m_text.remember(now, m_undo.htmlText());
}

void TLogoCommand::show(bool) { m_undo.showLogo(); }

}  // namespace vx

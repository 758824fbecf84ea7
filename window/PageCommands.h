#pragma once

// The changes of the page that Edit > Undo takes back and Edit > Redo makes
// again, one class per kind of change. A command changes the page itself, in
// redo and in undo alike; the window follows through TPageUndo, which puts
// the column, its scroll bar and the detail panel (or the view step's boxes)
// in step with the page after every undo and redo.
//
// A command made by code that has just shown the change on screen (a brick
// dropped into the column, a box the user typed in) is pushed as
// TShown::Already: its first redo changes the page only. Commands name
// blocks by their place in the page: every change of the page's blocks goes
// through the stack and every load clears it, so a command always finds the
// page as it left it.

#include "document/WebBlocks.h"

#include <QByteArray>
#include <QString>
#include <QUndoCommand>

#include <memory>
#include <optional>
#include <vector>

namespace vx {

class TPageUndo;

// The texts of the detail panels, and the lists that hold an item text.
enum class TBlockField {
  ParaText,
  LinkPre,
  LinkURL,
  LinkText,
  LinkPost,
  ImageFile,
  ImageHeight,
  ImageWidth,
  ImageDescription,
  ImageLink,
  HeadingText,
  HeadingSize,
  EmailAddress,
  EmailPre,
  EmailText,
  EmailPost,
  LineWidth,
  LineThickness,
  SoundFile,
};

// The kind of block a field belongs to.
TBlockKind kindOfField(TBlockField field);
// The field in the block, which must be of the field's kind.
QByteArray &fieldOf(TWebChunk &block, TBlockField field);
QByteArray fieldValue(const TWebChunk &block, TBlockField field);
// The block's alignment and new-line flag; null for a kind without one.
quint8 *alignOf(TWebChunk &block);
bool *newLineOf(TWebChunk &block);
// What the Edit menu calls a field ("Heading Text") and a kind ("Heading").
QString fieldName(TBlockField field);
QString kindName(TBlockKind kind);

enum class TShown {
  Already,    // the window shows the change: the first redo changes the page only
  ByCommand,  // the command shows it, every time
};

class TPageCommand : public QUndoCommand {
 public:
  // The step on which the change is seen, where Undo and Redo go first;
  // -1 when it shows on any step.
  virtual int homeStep() const;
  // Whether the change is one of what the page's file keeps: the logo box
  // only changes the HTML file, so taking it back and forth never makes the
  // page differ from the one saved.
  virtual bool changesDocument() const { return true; }
  // What a screen reader says of the change once it is made (after the
  // command's first redo); empty when the control that changed says it.
  virtual QString announcement() const { return {}; }

  void redo() final;
  void undo() final;

 protected:
  TPageCommand(TPageUndo &undo, const QString &text, TShown shown);

  // Makes the change, or takes it back (`forward` false), in the page.
  virtual void apply(bool forward) = 0;
  // Puts the window in step with the page after apply(forward).
  virtual void show(bool forward) = 0;

  TPageUndo &m_undo;
  // The current block before the change and after it.
  int m_currentBefore = -1;
  int m_currentAfter = -1;

 private:
  bool m_shownAlready;
};

// A block put into the page, from a brick; it becomes the current one.
class TAddBlockCommand : public TPageCommand {
 public:
  TAddBlockCommand(TPageUndo &undo, int position, std::unique_ptr<TWebChunk> block, TShown shown);
  ~TAddBlockCommand() override;

  QString announcement() const override;

 protected:
  // `said` is the string-table entry of the announcement.
  TAddBlockCommand(TPageUndo &undo, const QString &text, int said, int position, std::unique_ptr<TWebChunk> &&block,
                   TShown shown);
  void apply(bool forward) override;
  void show(bool forward) override;

 private:
  int m_said;
  int m_position;
  std::unique_ptr<TWebChunk> m_block;  // held while the block is out of the page
};

// A copy of the block at `position` put right after it.
class TDuplicateBlockCommand final : public TAddBlockCommand {
 public:
  TDuplicateBlockCommand(TPageUndo &undo, int position, TShown shown);
};

// A block taken out of `from` and put in at `to` (counted after taking it
// out), as a drag in the column or Alt+Up and Alt+Down do.
class TMoveBlockCommand final : public TPageCommand {
 public:
  TMoveBlockCommand(TPageUndo &undo, int from, int to, TShown shown);

  QString announcement() const override;

 protected:
  void apply(bool forward) override;
  void show(bool forward) override;

 private:
  int m_from, m_to;
};

// A block shredded; undone, it comes back at its place with all its fields.
class TShredBlockCommand final : public TPageCommand {
 public:
  TShredBlockCommand(TPageUndo &undo, int position, TShown shown);
  ~TShredBlockCommand() override;

  QString announcement() const override;

 protected:
  void apply(bool forward) override;
  void show(bool forward) override;

 private:
  int m_position;
  std::unique_ptr<TWebChunk> m_block;  // held while it is shredded
};

// A field of a block changed. Typing goes into one command per field for
// as long as the user keeps typing in it: a pause, another box or any
// other change starts the next.
class TFieldCommand final : public TPageCommand {
 public:
  TFieldCommand(TPageUndo &undo, int position, TBlockField field, QByteArray before, QByteArray after, bool typing,
                TShown shown);

  int id() const override;
  bool mergeWith(const QUndoCommand *other) override;

 protected:
  void apply(bool forward) override;
  void show(bool forward) override;

 private:
  int m_position;
  TBlockField m_field;
  QByteArray m_before, m_after;
  bool m_typing;
  qint64 m_lastKey;  // when the last typing that went into it happened
};

// Several fields set at once, as choosing a picture sets its file, height
// and width.
class TChooseFileCommand final : public TPageCommand {
 public:
  struct Change {
    TBlockField field;
    QByteArray before, after;
  };
  TChooseFileCommand(TPageUndo &undo, int position, std::vector<Change> changes, TShown shown);

 protected:
  void apply(bool forward) override;
  void show(bool forward) override;

 private:
  int m_position;
  std::vector<Change> m_changes;
};

// The alignment buttons: 0 (none) to 3 (right).
class TAlignCommand final : public TPageCommand {
 public:
  TAlignCommand(TPageUndo &undo, int position, quint8 before, quint8 after, TShown shown);

 protected:
  void apply(bool forward) override;
  void show(bool forward) override;

 private:
  int m_position;
  quint8 m_before, m_after;
};

// The new-line button.
class TNewLineCommand final : public TPageCommand {
 public:
  TNewLineCommand(TPageUndo &undo, int position, bool after, TShown shown);

 protected:
  void apply(bool forward) override;
  void show(bool forward) override;

 private:
  int m_position;
  bool m_after;
};

// The view step's HTML text around a change of it. Putting the logo back
// does not give the text it was taken out of to the byte, and a title that
// holds what ends a title would not either: a change taken back while the
// text is still what the change left gets the text it found.
struct THTMLTextMemory {
  QByteArray from, to;
  bool known = false;
  // Before the change: the text it will be restored to, when the text is
  // still the one the last application left; else null.
  std::optional<QByteArray> restore(const QByteArray &now) const;
  void remember(const QByteArray &before, const QByteArray &after);
};

// The view step's title box; typing goes into one command as in a field.
class TTitleCommand final : public TPageCommand {
 public:
  TTitleCommand(TPageUndo &undo, QByteArray before, QByteArray after, TShown shown);

  int homeStep() const override;
  int id() const override;
  bool mergeWith(const QUndoCommand *other) override;

 protected:
  void apply(bool forward) override;
  void show(bool forward) override;

 private:
  QByteArray m_before, m_after;
  qint64 m_lastKey;
  THTMLTextMemory m_text;
};

// The style chosen in the view step's list. Styles are known by their
// entries' texts, as page files know them, so the style wizard may reorder
// the list meanwhile.
class TStyleCommand final : public TPageCommand {
 public:
  TStyleCommand(TPageUndo &undo, QByteArray before, QByteArray after, TShown shown);

  int homeStep() const override;

 protected:
  void apply(bool forward) override;
  void show(bool forward) override;

 private:
  QByteArray m_before, m_after;
};

// The send step's logo box.
class TLogoCommand final : public TPageCommand {
 public:
  TLogoCommand(TPageUndo &undo, bool on, TShown shown);

  int homeStep() const override { return -1; }
  bool changesDocument() const override { return false; }

 protected:
  void apply(bool forward) override;
  void show(bool forward) override;

 private:
  bool m_on;
  THTMLTextMemory m_text;
};

}  // namespace vx

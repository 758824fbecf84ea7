#pragma once

// What a screen reader can tell of the main window: a name, a role and a
// description for every brick, block of the page column, detail-panel
// control and step, the blocks named by their kind, their text and their
// place ("Heading: Welcome to my page, block 1 of 5"), and the moves, adds
// and shreds of blocks said out loud as they happen.
//
// The program's own picture controls get their roles from an accessibility
// factory (a brick and a step picture are buttons, a block of the column a
// list item); the standard controls take their names from the labels beside
// them, as their buddies.

#include <QString>
#include <QWidget>

namespace vx {

class TfrmMain;
class TWebChunk;
class TWebPage;

// A block's own text in a few words: what a paragraph or heading says, the
// text of a link, a picture's description (or its file), a sound's file;
// empty for a line and for a block with nothing typed yet.
QString blockSummary(const TWebChunk &block);
// "Heading: Welcome to my page, block 1 of 5", or "Line, block 3 of 5".
QString cellName(const TWebPage &page, int position);

// Speaks a sentence: a notification that is shown with the sentence as
// its name, the way desktop screen readers hear notifications. It draws
// nothing.
class TAnnouncer final : public QWidget {
  Q_OBJECT

 public:
  explicit TAnnouncer(QWidget *parent);
  void announce(const QString &sentence);

 signals:
  // A sentence was given to screen readers.
  void said(const QString &sentence);
};

class TAccessibility final : public QObject {
  Q_OBJECT

 public:
  explicit TAccessibility(TfrmMain &window);

  // Names and descriptions from the string table and the window's labels.
  void applyStrings();
  // Every cell of the column named after the block it shows now.
  void nameCells();
  void announce(const QString &sentence);
  TAnnouncer *announcer() const { return m_announcer; }

 private:
  void describeFromHelp();

  TfrmMain &m_window;
  TAnnouncer *m_announcer;
};

// Registers the roles of the program's picture controls with Qt's
// accessibility (once per run).
void installAccessibleRoles();

}  // namespace vx

#pragma once

// The send step's check of the page: a card over the web that lists what
// would make the page hard to use (a picture nobody described, a heading
// that skips a size, a link whose text says nothing, an empty block, faint
// colours) and active content that came in unseen (a script, an event
// attribute, a "javascript:" address), each with a button that takes the
// user to its block (or to the style list, or to its place in the HTML
// text). It only informs: the flashing page sends the page whatever it says,
// and folds the card away as the page flies.

#include "document/PageCheck.h"

#include <QFrame>
#include <QList>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace vx {

class TfrmMain;

class TSendCheck final : public QFrame {
  Q_OBJECT

 public:
  // Made on the window's send step, over its web.
  explicit TSendCheck(TfrmMain &window);

  // Checks the HTML text that will go out (hand edits included) and lists
  // what it found; the list is open when there is something to look at,
  // folded to its one line when there is nothing.
  void refresh();
  void setExpanded(bool open);
  bool expanded() const { return m_expanded; }

  const std::vector<PageFinding> &findings() const { return m_findings; }
  // The button of each finding, in the list's order.
  const QList<QPushButton *> &showButtons() const { return m_showButtons; }
  // Takes the user to the finding: its block on the build step, with the
  // box to mend focused, the style list on the view step, or its place in
  // the HTML text.
  void goTo(const PageFinding &finding);

 private:
  void fill();
  void layOutRows();
  QWidget *makeRow(const PageFinding &finding);
  QString placeOf(const PageFinding &finding) const;

  TfrmMain &m_window;
  QFrame *m_header;
  QLabel *m_title;
  QPushButton *m_toggle;
  QScrollArea *m_scroll;
  QWidget *m_rows;
  QVBoxLayout *m_rowLayout;
  std::vector<PageFinding> m_findings;
  QList<QPushButton *> m_showButtons;
  QByteArray m_html;  // the text checked
  bool m_expanded = false;
};

}  // namespace vx

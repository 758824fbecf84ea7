#pragma once

// What the style wizard does, apart from its window: it edits a copy of the
// style list (adding a style, changing one, deleting styles or changing
// their order) over three pages, keeps the changed and filling flags, makes
// the sample page, and says on Finish whether to ask before saving. The
// dialog shows its state and passes the user's acts in; it never changes the
// working list itself.

#include "document/StyleList.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vx {

class TStyleWizard {
 public:
  enum class Page { First, Details, List };
  // The radio buttons of the first page, in their order of codes.
  enum class Mode { Add = 0, Change = 1, Delete = 2 };
  // The five colours of a style, as the details page's swatches show them.
  enum class Colour { Background, Text, Link, ActiveLink, VisitedLink };

  // A new style: no name, no picture, silver page, black text, blue links,
  // red active links, fuchsia visited links.
  static TStyleChunk DefaultStyle();

  // The working list is a copy of `styles`.
  explicit TStyleWizard(const QList<TStyleChunk> &styles);

  const QList<TStyleChunk> &Working() const { return m_working; }
  // The style the details page shows and edits.
  const TStyleChunk &Current() const;
  // Its place in the working list; -1 for a new style not yet added.
  int CurrentIndex() const { return m_currentIndex; }

  Page CurrentPage() const { return m_page; }
  Mode CurrentMode() const { return m_mode; }
  void SetMode(Mode mode) { m_mode = mode; }
  bool Changed() const { return m_changed; }

  // The bottom bar and the list page, as they should show.
  bool BackEnabled() const { return m_page != Page::First; }
  bool FinishShown() const { return m_finishShown; }  // in the place of "Next >>"
  bool DeleteShown() const { return m_deleteShown; }
  bool ModifyHintShown() const { return m_modifyHint; }  // "select a Style, and click NEXT"
  bool FinishHintShown() const { return m_finishHint; }  // "Click FINISH to return"

  // Next from the page shown. `selected` is the list page's selection (-1
  // none). False, and nothing changes, when the list page has no selection.
  bool Next(int selected);
  void Back();

  // The user picked entry `row` on the list page: it becomes the current
  // style.
  void PickStyle(int row);

  // Edits of the current style on the details page. Each counts as a change
  // unless the dialog is filling its own controls (`filling`).
  void SetName(const QByteArray &name, bool filling);
  void SetBackground(const QByteArray &background, bool filling);
  void SetColour(Colour which, TColor colour, bool filling);
  static TColor ColourOf(const TStyleChunk &style, Colour which);

  // List page buttons. Each returns the row to select afterwards, or
  // nothing when the list did not change.
  std::optional<int> MoveUp(int row);
  std::optional<int> MoveDown(int row);
  // Removes the entry; the current style becomes a new one with the
  // defaults. True when something was removed.
  bool Delete(int row);

  // Finish. In add mode a style without a name is refused (NeedName) and
  // nothing else happens; otherwise the new style joins the working list,
  // once however often Finish is pressed. Then Ask when there are changes
  // to save, else Close.
  enum class FinishStep { NeedName, Ask, Close };
  FinishStep Finish();

  // The sample page for the current style, as the details page's viewer
  // shows it.
  QByteArray SampleHTML() const;

  // The name of a chosen background picture as a style stores it (relative
  // to the HTML folder, "backgrnd/name.gif"), after copying it into
  // `htmlFolder`/backgrnd under its own name unless it is that file already.
  // A failed copy leaves the name as it would be: the sample then shows no
  // picture.
  static QByteArray AdoptBackground(const QString &chosenFile, const QString &htmlFolder);

 private:
  TStyleChunk &current();
  void leavePage();

  QList<TStyleChunk> m_working;
  TStyleChunk m_new;
  int m_currentIndex = -1;
  // The new style is in the working list already (a Finish whose save
  // question was cancelled added it).
  bool m_added = false;
  Page m_page = Page::First;
  Mode m_mode = Mode::Add;
  bool m_changed = false;
  bool m_finishShown = false;
  bool m_deleteShown = false;
  bool m_modifyHint = false;
  bool m_finishHint = false;
};

}  // namespace vx

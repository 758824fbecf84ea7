/*
 * Runs the style wizard as a small state machine over its first, list and details pages, editing a
 * private copy of the styles. m_currentIndex decides which record the edits reach: a valid index
 * means that entry of m_working, anything else means the unsaved m_new. Next and Back move between
 * pages and set the flags for buttons and hints, while Finish adds a new style to the copy and
 * tells the caller whether to ask about saving. Nothing here writes the style list to disk; the
 * caller takes the result from Working().
 */
#include "document/StyleWizard.h"

#include "app/Strings.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>

namespace vx {

namespace {

constexpr TColor kSilver = 0x00C0C0C0;
constexpr TColor kBlack = 0x00000000;
constexpr TColor kBlue = 0x00FF0000;
constexpr TColor kRed = 0x000000FF;
constexpr TColor kFuchsia = 0x00FF00FF;

// Six hexadecimal digits, red, green, blue, as the sample page writes them.
QByteArray sampleColour(TColor c) {
  // Swaps the red and blue bytes, since a TColor has red lowest and HTML has it highest: kBlue,
  // 0x00FF0000, becomes 0x0000FF and is written "0000FF".
  const quint32 rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  return QByteArray::number(rgb, 16).toUpper().rightJustified(6, '0');
}

}  // namespace

// Name stays empty, which is what makes Finish answer NeedName until the user has typed one.
TStyleChunk TStyleWizard::DefaultStyle() {
  TStyleChunk s;
  s.BgColor = kSilver;
  s.TextColor = kBlack;
  s.LinkColor = kBlue;
  s.ALinkColor = kRed;
  s.VLinkColor = kFuchsia;
  return s;
}

TStyleWizard::TStyleWizard(const QList<TStyleChunk> &styles) : m_working(styles), m_new(DefaultStyle()) {}

const TStyleChunk &TStyleWizard::Current() const {
  return m_currentIndex >= 0 && m_currentIndex < m_working.size() ? m_working[m_currentIndex] : m_new;
}

// Must choose the same record as the const version above, or the page would show one style and
// edit another.
TStyleChunk &TStyleWizard::current() {
  return m_currentIndex >= 0 && m_currentIndex < m_working.size() ? m_working[m_currentIndex] : m_new;
}

// Puts the list page's flags back to their defaults. Next calls it before setting flags for the
// new page, since a later call would wipe them.
void TStyleWizard::leavePage() {
  m_deleteShown = true;
  m_modifyHint = false;
  m_finishHint = false;
}

bool TStyleWizard::Next(int selected) {
  switch (m_page) {
    case Page::First:
      leavePage();
      switch (m_mode) {
        case Mode::Add:
          // Always a fresh record: a style added earlier is never reused.
          m_new = DefaultStyle();
          // With -1, current() falls back to the fresh m_new, so edits cannot reach a style
          // already in the list.
          m_currentIndex = -1;
          m_added = false;
          m_page = Page::Details;
          m_finishShown = true;
          break;
        case Mode::Change:
          // The list serves only for choosing in this mode, so Delete is hidden. Finish is not
          // switched on yet, because Next must still lead to the details page.
          m_deleteShown = false;
          m_modifyHint = true;
          m_page = Page::List;
          break;
        case Mode::Delete:
          // Delete stays visible from leavePage, and Finish takes the place of Next because the
          // work is done on the list page itself.
          m_finishHint = true;
          m_page = Page::List;
          m_finishShown = true;
          break;
      }
      return true;
    case Page::List:
      // Checked before anything is changed, so a refused Next leaves page, flags and current style
      // alone.
      if (selected < 0 || selected >= m_working.size()) return false;
      leavePage();
      m_currentIndex = selected;
      m_page = Page::Details;
      m_finishShown = true;
      return true;
    case Page::Details:
      return true;
  }
  return true;
}

void TStyleWizard::Back() {
  // All four flags are cleared first; the branch returning to the list in Change mode then turns
  // its hint on again.
  m_finishShown = false;
  m_deleteShown = false;
  m_modifyHint = false;
  m_finishHint = false;
  switch (m_page) {
    case Page::Details:
      // A style that was added and still has its name stays in the working list; going through Add
      // again starts another one.
      if (m_mode == Mode::Add) {
        // A style added by a Finish whose question was cancelled, and whose
        // name was then taken away, must not be saved later without one.
        if (m_added && m_currentIndex >= 0 && m_working[m_currentIndex].Name.isEmpty()) {
          m_working.removeAt(m_currentIndex);
          m_currentIndex = -1;
          m_added = false;
        }
        m_page = Page::First;
      } else if (m_mode == Mode::Change) {
        m_page = Page::List;
        m_modifyHint = true;
      }
      break;
    case Page::List:
      m_page = Page::First;
      break;
    case Page::First:
      break;
  }
}

void TStyleWizard::PickStyle(int row) {
  // A row out of range, such as -1 for no selection, keeps the previous current style.
  if (row >= 0 && row < m_working.size()) m_currentIndex = row;
}

// Writes straight into the current record even while filling; the flag only decides whether the
// edit counts as a change to save.
void TStyleWizard::SetName(const QByteArray &name, bool filling) {
  current().Name = name;
  if (!filling) m_changed = true;
}

void TStyleWizard::SetBackground(const QByteArray &background, bool filling) {
  current().Background = background;
  if (!filling) m_changed = true;
}

void TStyleWizard::SetColour(Colour which, TColor colour, bool filling) {
  TStyleChunk &s = current();
  switch (which) {
    case Colour::Background: s.BgColor = colour; break;
    case Colour::Text: s.TextColor = colour; break;
    case Colour::Link: s.LinkColor = colour; break;
    case Colour::ActiveLink: s.ALinkColor = colour; break;
    case Colour::VisitedLink: s.VLinkColor = colour; break;
  }
  if (!filling) m_changed = true;
}

TColor TStyleWizard::ColourOf(const TStyleChunk &style, Colour which) {
  switch (which) {
    case Colour::Background: return style.BgColor;
    case Colour::Text: return style.TextColor;
    case Colour::Link: return style.LinkColor;
    case Colour::ActiveLink: return style.ALinkColor;
    case Colour::VisitedLink: return style.VLinkColor;
  }
  // Reached only by a value outside the enumeration.
  return 0;
}

namespace {

// The first entry named `name`.
int firstNamed(const QList<TStyleChunk> &list, const QByteArray &name) {
  for (qsizetype i = 0; i < list.size(); ++i)
    if (list[i].Name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

// The row returned is looked up by name, so with repeated names it is the first of them: moving
// row 2 up in A, B, A gives A, A, B and returns 0.
std::optional<int> TStyleWizard::MoveUp(int row) {
  if (row < 1 || row >= m_working.size()) return std::nullopt;
  m_working.swapItemsAt(row, row - 1);
  // The current index follows its style through the swap. Moving row 3 up turns a current index of
  // 3 into 2, and one of 2 into 3.
  if (m_currentIndex == row)
    m_currentIndex = row - 1;
  else if (m_currentIndex == row - 1)
    m_currentIndex = row;
  m_changed = true;
  return firstNamed(m_working, m_working[row - 1].Name);
}

std::optional<int> TStyleWizard::MoveDown(int row) {
  if (row < 0 || row + 1 >= m_working.size()) return std::nullopt;
  m_working.swapItemsAt(row, row + 1);
  if (m_currentIndex == row)
    m_currentIndex = row + 1;
  else if (m_currentIndex == row + 1)
    m_currentIndex = row;
  m_changed = true;
  return firstNamed(m_working, m_working[row + 1].Name);
}

bool TStyleWizard::Delete(int row) {
  if (row < 0 || row >= m_working.size()) return false;
  m_working.removeAt(row);
  // Removal shifts the later rows, so the old index could point at another style; falling back to
  // a default m_new avoids editing that one by mistake.
  m_new = DefaultStyle();
  m_currentIndex = -1;
  m_added = false;
  m_changed = true;
  return true;
}

TStyleWizard::FinishStep TStyleWizard::Finish() {
  if (m_mode == Mode::Add && m_page == Page::Details) {
    // Asks Current() and not m_new, because once added the style being edited is the list entry,
    // whose name may have been cleared since.
    if (Current().Name.isEmpty()) return FinishStep::NeedName;
    if (!m_added) {
      m_working.append(m_new);
      // Points the wizard at the added copy, so edits made after a cancelled save question reach
      // the list entry instead of m_new.
      m_currentIndex = static_cast<int>(m_working.size() - 1);
      m_added = true;
    }
  }
  return m_changed ? FinishStep::Ask : FinishStep::Close;
}

QByteArray TStyleWizard::SampleHTML() const {
  const TStyleChunk &s = Current();
  // Builds one sample line in a given colour. FONT tags carry the link colours because the sample
  // contains no real links.
  const auto line = [](int entry, TColor c, const char *before) {
    return QByteArray(before) + "<FONT COLOR=\"" + sampleColour(c) + "\"> " + LoadStr(entry).toUtf8() + " </FONT>\r\n";
  };
  QByteArray html = "<HTML>\r\n<BODY";
  if (!s.Background.isEmpty()) html += " BACKGROUND=\"" + s.Background + "\"";
  html += " BGCOLOR=\"" + sampleColour(s.BgColor) + "\" TEXT=\"" + sampleColour(s.TextColor) + "\" LINK=\"" +
          sampleColour(s.LinkColor) + "\" ALINK=\"" + sampleColour(s.ALinkColor) + "\" VLINK=\"" +
          sampleColour(s.VLinkColor) + "\">\r\n";
  html += "<CENTER><BOLD>\r\n";
  html += line(513, s.TextColor, "<P><BR>");
  html += line(516, s.LinkColor, "<P> ");
  html += line(514, s.ALinkColor, "<P> ");
  html += line(515, s.VLinkColor, "<P> ");
  html += "</CENTER></BOLD>\r\n</BODY>\r\n</HTML>";
  return html;
}

QByteArray TStyleWizard::AdoptBackground(const QString &chosenFile, const QString &htmlFolder) {
  const QString name = QFileInfo(chosenFile).fileName();
  const QString folder = htmlFolder + QStringLiteral("/backgrnd");
  const QString target = folder + QLatin1Char('/') + name;
  const QFileInfo from(chosenFile), to(target);
  // Canonical paths resolve links and "..", so the same file reached by another route is not
  // copied onto itself. The existence test is needed because a missing file has an empty canonical
  // path.
  if (!(to.exists() && from.canonicalFilePath() == to.canonicalFilePath())) {
    QDir().mkpath(folder);
    CopyFileAtomically(chosenFile, target);
  }
  return "backgrnd/" + name.toUtf8();
}

}  // namespace vx

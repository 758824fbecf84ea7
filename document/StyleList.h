#pragma once

// Styles: a named look for a page (background picture and five colours),
// the list of them kept in "Styles.data", and the colour texts of that file.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vx {

class PageObserver;
class TWebPage;

// A colour is 0x00BBGGRR: red in the lowest byte, then green, then blue.
// System colours are 0x80000000 plus their index; clNone is 0x1FFFFFFF.
using TColor = quint32;

struct TStyleChunk {
  QByteArray Name;        // shown in the list; the key page files use
  QByteArray Background;  // relative to the HTML folder, e.g. backgrnd/blue.gif; empty: none
  TColor BgColor = 0;
  TColor TextColor = 0;
  TColor LinkColor = 0;
  TColor ALinkColor = 0;
  TColor VLinkColor = 0;

  bool operator==(const TStyleChunk &) const = default;
};

// The colour's name when it has one ("clSilver", "clBtnFace", "clNone"),
// else "$" and eight upper-case hexadecimal digits ("$00FF8000").
QByteArray ColorToText(TColor colour);
// Accepts a colour name, a decimal number or "$" hexadecimal (the range of a
// 32-bit value, negative decimals included); nothing for anything else.
std::optional<TColor> TextToColor(const QByteArray &text);

// The style list, in file order. The list box shows "[None]" at position 0
// and style n-1 at position n; a page's StyleIndex is that position.
class TStyleList {
 public:
  QList<TStyleChunk> Styles;

  // Empties the list and reads the file. Reading stops at the first style
  // that cannot be read whole (a missing or cut-short file, a colour text
  // that is no colour); the styles read before it stay. False when the file
  // was missing, unreadable or not a regular file, ended early, held a bad
  // colour, or its count was negative or short of the styles it holds.
  bool LoadStyles(const QString &fileName);
  // The list in the file format.
  QByteArray Serialize() const;
  // Reads file bytes into the list the same way as LoadStyles.
  bool Parse(const QByteArray &bytes);
  // Writes the file beside itself and renames it over the old one, so a
  // failed write keeps the previous list. True on success.
  bool SaveStyles(const QString &fileName) const;

  // "[None]" followed by every style's name: what the list box shows.
  QStringList Entries() const;
  // The list-box position of the first entry whose text is exactly `name`
  // ("[None]" is always position 0); nothing when none matches.
  std::optional<int> IndexOfEntry(const QByteArray &name) const;
  // The text of list-box entry `index` ("[None]" for 0, else the name);
  // empty for a position out of range.
  QByteArray EntryText(int index) const;
  // The style at list-box position `index`, or null for 0 and out of range.
  const TStyleChunk *StyleAt(int index) const;
};

// "Styles.data" in the program's folder.
QString StylesFileName();

// Fills the list box through the observer: "[None]" and the names, with the
// page's style selected.
void ShowStyles(const TStyleList &styles, const TWebPage &page, PageObserver &observer);

// The user clicked list-box entry `index`: unless a page is being loaded,
// the page takes that style, the view step's HTML text gets its body tag,
// and the page is marked modified. The list box is disabled meanwhile.
void lstStylesClick(TStyleList &styles, TWebPage &page, int index, bool loading, PageObserver &observer);

// "Edit Styles": remembers the selected entry's text, runs the style wizard
// (through the observer), reloads the list from `fileName`, shows it again,
// selects the remembered entry (or "[None]" when it is gone) and applies it
// to the view step's HTML text.
void btnEditStyleClick(TStyleList &styles, TWebPage &page, const QString &fileName, PageObserver &observer);

}  // namespace vx

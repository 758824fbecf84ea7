/*
 * Keeps the list of page styles, moves it between memory and its file, and applies a chosen style
 * to the page being viewed. Parse and LoadStyles share one reader, which turns colour texts into
 * numbers; Serialize turns them back with ColorToText. Two numberings run side by side: a list-box
 * position is one more than the index into Styles, with 0 for no style, and the page stores the
 * position. The click handlers update the page and hand the new HTML text to the observer, so
 * nothing here touches a control.
 */
#include "document/StyleList.h"

#include "app/Settings.h"
#include "app/Strings.h"
#include "document/FieldCodec.h"
#include "document/PageHTML.h"
#include "document/PageObserver.h"
#include "document/WebPage.h"
#include "platform/SafeFile.h"
#include "platform/TextCodec.h"

#include <QtEndian>

#include <algorithm>
#include <array>

namespace vx {

namespace {

struct NamedColour {
  const char *name;
  TColor value;
};

// Blue sits in the high byte, so clMaroon, a dark red, is 0x80 and clNavy is 0x800000.
constexpr std::array<NamedColour, 16> kPlainColours = {{
    {"clBlack", 0x00000000},  {"clMaroon", 0x00000080}, {"clGreen", 0x00008000}, {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},   {"clPurple", 0x00800080}, {"clTeal", 0x00808000},  {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0}, {"clRed", 0x000000FF},    {"clLime", 0x0000FF00},  {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},   {"clFuchsia", 0x00FF00FF}, {"clAqua", 0x00FFFF00},  {"clWhite", 0x00FFFFFF},
}};

// In order: the value of each is 0x80000000 plus its position.
constexpr std::array<const char *, 25> kSystemColours = {
    "clScrollBar",       "clBackground",  "clActiveCaption",     "clInactiveCaption", "clMenu",
    "clWindow",          "clWindowFrame", "clMenuText",          "clWindowText",      "clCaptionText",
    "clActiveBorder",    "clInactiveBorder", "clAppWorkSpace",   "clHighlight",       "clHighlightText",
    "clBtnFace",         "clBtnShadow",   "clGrayText",          "clBtnText",         "clInactiveCaptionText",
    "clBtnHighlight",    "cl3DDkShadow",  "cl3DLight",           "clInfoText",        "clInfoBk",
};
constexpr TColor kSystemBase = 0x80000000u;
constexpr TColor kClNone = 0x1FFFFFFFu;

bool sameNoCase(const QByteArray &a, const char *b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// TextToColor accepts each text returned here and gives the same number back, which lets a saved
// list load unchanged.
QByteArray ColorToText(TColor colour) {
  for (const auto &c : kPlainColours)
    if (c.value == colour) return c.name;
  // With 25 names the range ends at 0x80000018: 0x8000000F gives clBtnFace, while 0x80000019 falls
  // through to the hexadecimal form.
  if (colour >= kSystemBase && colour < kSystemBase + kSystemColours.size()) return kSystemColours[colour - kSystemBase];
  if (colour == kClNone) return "clNone";
  return "$" + QByteArray::number(colour, 16).toUpper().rightJustified(8, '0');
}

std::optional<TColor> TextToColor(const QByteArray &text) {
  // Names are compared with the text untrimmed; only numbers may have blanks around them.
  for (const auto &c : kPlainColours)
    if (sameNoCase(text, c.name)) return c.value;
  for (size_t i = 0; i < kSystemColours.size(); ++i)
    if (sameNoCase(text, kSystemColours[i])) return kSystemBase + static_cast<TColor>(i);
  if (sameNoCase(text, "clNone")) return kClNone;

  const QByteArray t = text.trimmed();
  if (t.startsWith('$')) {
    // One to eight digits after the sign, so the shifts below cannot push a digit out of the
    // 32-bit value.
    if (t.size() < 2 || t.size() > 9) return std::nullopt;
    TColor v = 0;
    for (qsizetype i = 1; i < t.size(); ++i) {
      const int d = hexDigit(t[i]);
      if (d < 0) return std::nullopt;
      v = (v << 4) | static_cast<TColor>(d);
    }
    return v;
  }
  // Decimal: the range of a 32-bit value, negative numbers as their bits.
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  if (i >= t.size()) return std::nullopt;
  qint64 v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
    v = v * 10 + (t[i] - '0');
    // Tested after each digit, so the 64-bit sum cannot overflow however long the text is.
    if (v > 0xFFFFFFFFll) return std::nullopt;
  }
  if (negative) {
    // -1 becomes 0xFFFFFFFF, and the lowest value taken, -2147483648, becomes 0x80000000.
    if (v > 0x80000000ll) return std::nullopt;
    v = -v;
  }
  return static_cast<TColor>(static_cast<quint32>(v));
}

namespace {

// The smallest stored style: seven texts, the colours one character each.
constexpr qsizetype kSmallestStyle = 2 * 4 + 5 * 5;

bool readStyles(FieldReader &in, QList<TStyleChunk> &styles) {
  qint32 count = 0;
  if (!in.int32(count) || count < 0) return false;
  // The count comes from the file, so the reservation is capped by what the remaining bytes could
  // hold: with 330 bytes left, a count of a million reserves 10 places, at 33 bytes a style.
  styles.reserve(static_cast<qsizetype>(std::min<qint64>(count, in.remaining() / kSmallestStyle)));
  for (qint32 i = 0; i < count; ++i) {
    // Appended only after all seven texts are read and the five colours convert, so a bad style
    // leaves no half-filled entry.
    TStyleChunk s;
    std::array<QByteArray, 5> colours;
    if (!in.string(s.Name) || !in.string(s.Background)) return false;
    for (auto &c : colours)
      if (!in.string(c)) return false;
    // This order must match the one in which Serialize writes the colours.
    TColor *targets[5] = {&s.BgColor, &s.TextColor, &s.LinkColor, &s.ALinkColor, &s.VLinkColor};
    for (int k = 0; k < 5; ++k) {
      const auto v = TextToColor(colours[k]);
      if (!v) return false;
      *targets[k] = *v;
    }
    styles.append(std::move(s));
  }
  // Bytes after the counted styles: the count fell short of the file.
  return in.remaining() == 0;
}

}  // namespace

bool TStyleList::Parse(const QByteArray &bytes) {
  Styles.clear();
  FieldReader in(bytes);
  return readStyles(in, Styles);
}

bool TStyleList::LoadStyles(const QString &fileName) {
  // Cleared before the file is opened, so a failed load does not leave the previous list in place.
  Styles.clear();
  const RegularFile file(fileName);
  if (!file.isOpen()) return false;
  FieldReader in(file.fd(), file.size());
  return readStyles(in, Styles) && !in.readError();
}

QByteArray TStyleList::Serialize() const {
  return WriteFields([this](auto &out) {
    out.int32(static_cast<qint32>(Styles.size()));
    for (const TStyleChunk &s : Styles) {
      out.str(s.Name);
      out.str(s.Background);
      for (const TColor c : {s.BgColor, s.TextColor, s.LinkColor, s.ALinkColor, s.VLinkColor})
        out.str(ColorToText(c));
    }
  });
}

bool TStyleList::SaveStyles(const QString &fileName) const { return WriteFileAtomically(fileName, Serialize()); }

QStringList TStyleList::Entries() const {
  QStringList e;
  e.reserve(Styles.size() + 1);
  e << LoadStr(31);
  for (const TStyleChunk &s : Styles) e << QString::fromUtf8(s.Name);
  return e;
}

std::optional<int> TStyleList::IndexOfEntry(const QByteArray &name) const {
  // "[None]" always means no style, even when a style has that name; a page
  // saved while the program spoke another language may hold its word.
  if (name == SourceStr(31).toUtf8() || name == LoadStr(31).toUtf8()) return 0;
  // The match is exact, letter case included. When two styles share a name, the first is found.
  for (qsizetype i = 0; i < Styles.size(); ++i)
    if (Styles[i].Name == name) return static_cast<int>(i + 1);
  return std::nullopt;
}

QByteArray TStyleList::EntryText(int index) const {
  // As page files keep it: the same in every language.
  if (index == 0) return SourceStr(31).toUtf8();
  if (index < 1 || index > Styles.size()) return {};
  return Styles[index - 1].Name;
}

// The pointer leads into Styles, so it must not be kept across a change or reload of the list.
const TStyleChunk *TStyleList::StyleAt(int index) const {
  if (index < 1 || index > Styles.size()) return nullptr;
  return &Styles[index - 1];
}

QString StylesFileName() { return AppFolder() + QStringLiteral("/Styles.data"); }

void ShowStyles(const TStyleList &styles, const TWebPage &page, PageObserver &observer) {
  const QStringList entries = styles.Entries();
  // The page may hold a position from a longer list. With 3 styles the entries are 0 to 3, so 4 is
  // shown as no style; the page's own value stays as it is.
  const int selected = page.StyleIndex >= 0 && page.StyleIndex < entries.size() ? page.StyleIndex : 0;
  observer.StyleListChanged(entries, selected);
}

void lstStylesClick(TStyleList &styles, TWebPage &page, int index, bool loading, PageObserver &observer) {
  // An index equal to the number of styles is valid, as position 0 is taken by "[None]". The
  // loading test keeps a selection made during a load from marking the page modified.
  if (loading || index < 0 || index > styles.Styles.size()) return;
  observer.StyleApplying(true);
  page.StyleIndex = index;
  observer.ViewHTMLChanged(AddBodyDef(observer.ViewHTML(), &styles, index));
  page.Modified = true;
  observer.StyleApplying(false);
}

void btnEditStyleClick(TStyleList &styles, TWebPage &page, const QString &fileName, PageObserver &observer) {
  if (page.StyleIndex < 0 || page.StyleIndex > styles.Styles.size()) {
    page.StyleIndex = 0;
    observer.StyleSelected(0);
  }
  // Remembered by name because the wizard can reorder, add or delete styles, which changes what a
  // position means. A renamed style is not found again and gives position 0.
  const QByteArray remembered = styles.EntryText(page.StyleIndex);
  observer.EditStyles();
  styles.LoadStyles(fileName);
  page.StyleIndex = styles.IndexOfEntry(remembered).value_or(0);
  ShowStyles(styles, page, observer);
  // Applied even when the position is unchanged, since the style's colours or picture may have
  // been edited.
  observer.ViewHTMLChanged(AddBodyDef(observer.ViewHTML(), &styles, page.StyleIndex));
}

}  // namespace vx

#include "document/PageCheck.h"

#include "app/Strings.h"
#include "document/Contrast.h"
#include "document/PageHTML.h"
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "platform/HtmlRenderer.h"
#include "app/Settings.h"

#include <QByteArrayView>
#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vx {

namespace {

// String-table entries of the messages.
enum : int {
  kMsgNoDescription = 7000,
  kMsgFirstHeading = 7001,
  kMsgHeadingSkips = 7002,
  kMsgVagueLinkText = 7003,
  kMsgNoLinkText = 7004,
  kMsgBareAddress = 7005,
  kMsgNoText = 7006,
  kMsgNoPicture = 7007,
  kMsgNoSound = 7008,
  kMsgLowContrast = 7009,
  kWordParagraph = 7010,
  kWordLink = 7011,
  kWordHeading = 7012,
  kWordEmail = 7013,
  kWordTextColour = 7014,
  kWordLinkColour = 7015,
  kWordVisitedColour = 7016,
  kWordActiveColour = 7017,
  kMsgScript = 7020,
  kMsgEventAttribute = 7021,
  kMsgScriptAddress = 7022,
  kWordALink = 7023,
  kWordAPicture = 7024,
  kWordThePage = 7025,
  kWordAPart = 7026,
  kMsgLowContrastOnPicture = 7091,
  kWordPictureDarkest = 7092,
  kWordPictureLightest = 7093,
  kWordPicture = 7094,
  kWordBackgroundColour = 7095,
  kMsgTypedColour = 7096,
  kWordThisBlock = 7097,
  kWordPageHTML = 7098,
  kMsgTypedPictureNoAlt = 7099,
};

// Item texts of the heading sizes, "1 (Largest)" to "6 (Smallest)".
constexpr int kFirstHeadingSizeItem = 23;

// ---- bytes of HTML ----

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char lowerAZ(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

QByteArray lowered(QByteArrayView s) {
  QByteArray out(s.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < s.size(); ++i) out[i] = lowerAZ(s[i]);
  return out;
}

bool equalsNoCase(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (lowerAZ(a[i]) != lowerAZ(b[i])) return false;
  return true;
}

bool isOneOf(QByteArrayView name, std::initializer_list<QByteArrayView> names) {
  return std::any_of(names.begin(), names.end(), [&](QByteArrayView n) { return equalsNoCase(name, n); });
}

void appendCodePoint(QByteArray &out, char32_t cp) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.append(static_cast<char>(cp));
    return;
  }
  out.append(QString::fromUcs4(&cp, 1).toUtf8());
}

// The named references that can spell or hide an address's scheme, and the
// ones markup is written with (a srcdoc attribute holds a whole page).
struct NamedRef {
  const char *name;
  char32_t cp;
};
constexpr NamedRef kNamedRefs[] = {
    {"amp", '&'},   {"AMP", '&'},    {"lt", '<'},       {"LT", '<'},      {"gt", '>'},     {"GT", '>'},
    {"quot", '"'},  {"QUOT", '"'},   {"apos", '\''},    {"colon", ':'},   {"Tab", '\t'},   {"NewLine", '\n'},
    {"sol", '/'},   {"lpar", '('},   {"rpar", ')'},     {"semi", ';'},    {"comma", ','},  {"equals", '='},
    {"nbsp", 0xA0}, {"NBSP", 0xA0},
};

// The text with its character references decoded as a browser decodes an
// attribute value: numeric ones with or without the closing ";", in decimal
// or hexadecimal and with any number of leading zeros, and the named ones
// above. Anything else stays as written.
QByteArray decodeReferences(QByteArrayView s) {
  if (!s.contains('&')) return s.toByteArray();
  QByteArray out;
  out.reserve(s.size());
  const qsizetype n = s.size();
  qsizetype i = 0;
  while (i < n) {
    if (s[i] != '&') {
      out.append(s[i++]);
      continue;
    }
    qsizetype j = i + 1;
    if (j < n && s[j] == '#') {
      ++j;
      const bool hex = j < n && (s[j] == 'x' || s[j] == 'X');
      if (hex) ++j;
      const qsizetype digits = j;
      char32_t cp = 0;
      while (j < n && (hex ? isHex(s[j]) : isDigit(s[j]))) {
        const int d = isDigit(s[j]) ? s[j] - '0' : lowerAZ(s[j]) - 'a' + 10;
        cp = std::min<char32_t>(cp * (hex ? 16 : 10) + static_cast<char32_t>(d), 0x110000);
        ++j;
      }
      if (j == digits) {  // "&#" without digits is text
        out.append(s[i++]);
        continue;
      }
      if (j < n && s[j] == ';') ++j;
      appendCodePoint(out, cp);
      i = j;
      continue;
    }
    while (j < n && (isAlpha(s[j]) || isDigit(s[j]))) ++j;
    if (j < n && s[j] == ';') {
      const QByteArrayView name = s.sliced(i + 1, j - i - 1);
      const auto *ref = std::find_if(std::begin(kNamedRefs), std::end(kNamedRefs),
                                     [&](const NamedRef &r) { return name == QByteArrayView(r.name); });
      if (ref != std::end(kNamedRefs)) {
        appendCodePoint(out, ref->cp);
        i = j + 1;
        continue;
      }
    }
    out.append(s[i++]);
  }
  return out;
}

// The text a visitor sees of a field: its tags left out, its references
// decoded, its blanks (no-break spaces too) folded.
QString visibleText(const QByteArray &field) {
  QByteArray bare;
  bare.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c == '<' && i + 1 < field.size() &&
        (isAlpha(field[i + 1]) || field[i + 1] == '/' || field[i + 1] == '!' || field[i + 1] == '?')) {
      const qsizetype close = field.indexOf('>', i);
      if (close < 0) break;
      bare.append(' ');
      i = close;
      continue;
    }
    bare.append(c);
  }
  QString text = QString::fromUtf8(decodeReferences(bare));
  text.replace(QChar(0xA0), QLatin1Char(' '));
  return text.simplified();
}

// Whether a field shows nothing at all: no text, and no markup of a thing
// that shows by itself (a user who knows HTML may put a picture into a
// paragraph by hand).
bool showsNothing(const QByteArray &field) {
  if (!field.contains('<') && !field.contains('&')) {
    // Plain text: nothing but blanks and no-break spaces (UTF-8 C2 A0).
    for (qsizetype i = 0; i < field.size(); ++i) {
      const char c = field[i];
      if (isSpace(c) || c == '\v') continue;
      if (c == '\xC2' && i + 1 < field.size() && field[i + 1] == '\xA0') {
        ++i;
        continue;
      }
      return false;
    }
    return true;
  }
  if (!visibleText(field).isEmpty()) return false;
  for (qsizetype at = field.indexOf('<'); at >= 0; at = field.indexOf('<', at + 1)) {
    qsizetype end = at + 1;
    while (end < field.size() && (isAlpha(field[end]) || isDigit(field[end]))) ++end;
    if (isOneOf(QByteArrayView(field).sliced(at + 1, end - at - 1),
                {"img", "image", "embed", "object", "iframe", "hr", "input", "svg", "video", "audio", "canvas",
                 "applet", "button", "select", "textarea", "math", "picture", "table"}))
      return false;
  }
  return true;
}

// A user's text quoted in a message, cut short when long.
QString quoted(const QString &text) {
  constexpr qsizetype kMost = 60;
  return text.size() <= kMost ? text : text.left(kMost - 1) + QChar(0x2026);
}

// ---- active content ----

// What the scan of the HTML finds: active content, and markup a user typed
// that a visitor may not be able to read or hear: a picture without ALT,
// text in a colour of its own (FONT COLOR).
struct FoundItem {
  FindingKind kind;
  qsizetype offset;   // of the tag or attribute in the text scanned at the top
  QByteArray tag;     // lower case
  QByteArray detail;  // the attribute's name, the address's scheme, or the colour as written
  TColor colour = 0;  // a FONT's colour
  bool large = false;  // a FONT's text is large (SIZE 5 and more)
};

// A colour as a browser reads a FONT's COLOR: "#RRGGBB", "#RGB", a colour's
// name, or six hexadecimal digits without their "#".
std::optional<TColor> colourValue(const QByteArray &value) {
  QByteArray v = value.trimmed();
  if (v.size() == 6 && std::all_of(v.begin(), v.end(), isHex)) v.prepend('#');
  const QColor c = QColor::fromString(QLatin1String(v));
  if (!c.isValid()) return std::nullopt;
  return TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16;
}

// Reads the attributes of a tag from `i` (just after its name) through its
// ">", the way a browser's tokenizer does: names end at a blank, "/", "="
// or ">", values may be quoted with either quote or not at all, and a value
// may be followed by the next name without a blank. Each attribute goes to
// `use` as (name, value as written, offset of the name).
template <typename Use>
void readAttributes(const QByteArray &h, qsizetype &i, bool &selfClosing, Use use) {
  const qsizetype n = h.size();
  const QByteArrayView all(h);
  selfClosing = false;
  while (i < n) {
    const char c = h[i];
    if (isSpace(c)) {
      ++i;
      continue;
    }
    if (c == '/') {
      ++i;
      if (i < n && h[i] == '>') {
        selfClosing = true;
        ++i;
        return;
      }
      continue;
    }
    if (c == '>') {
      ++i;
      return;
    }
    const qsizetype start = i++;  // a name may start with "="
    while (i < n && !isSpace(h[i]) && h[i] != '/' && h[i] != '>' && h[i] != '=') ++i;
    const QByteArrayView name = all.sliced(start, i - start);
    QByteArrayView value;
    qsizetype k = i;
    while (k < n && isSpace(h[k])) ++k;
    if (k < n && h[k] == '=') {
      i = k + 1;
      while (i < n && isSpace(h[i])) ++i;
      if (i < n && (h[i] == '"' || h[i] == '\'')) {
        const char quote = h[i++];
        qsizetype close = h.indexOf(quote, i);
        if (close < 0) close = n;
        value = all.sliced(i, close - i);
        i = std::min(close + 1, n);
      } else {
        const qsizetype from = i;
        while (i < n && !isSpace(h[i]) && h[i] != '>') ++i;
        value = all.sliced(from, i - from);
      }
    }
    use(name, value, start);
  }
}

// Where the end tag "</name" (any case, followed by a blank, "/" or ">")
// starts at or after `from`; -1 when there is none.
qsizetype findEndTag(const QByteArray &h, qsizetype from, QByteArrayView name) {
  for (qsizetype at = h.indexOf("</", from); at >= 0; at = h.indexOf("</", at + 2)) {
    const qsizetype after = at + 2 + name.size();
    if (after > h.size() || !equalsNoCase(QByteArrayView(h).sliced(at + 2, name.size()), name)) continue;
    if (after == h.size() || isSpace(h[after]) || h[after] == '/' || h[after] == '>') return at;
  }
  return -1;
}

// Elements whose content a browser reads as plain text, so markup in it
// does nothing.
bool isTextOnlyElement(QByteArrayView name) {
  return isOneOf(name, {"title", "textarea", "style", "xmp", "iframe", "noembed", "noframes", "noscript"});
}

// onclick, OnError, onmouseover: "on" and letters.
bool isEventAttribute(QByteArrayView name) {
  return name.size() > 2 && lowerAZ(name[0]) == 'o' && lowerAZ(name[1]) == 'n' &&
         std::all_of(name.begin() + 2, name.end(), [](char ch) { return isAlpha(ch); });
}

// Attributes whose value is only ever text to read, never an address a
// browser opens ("JavaScript: the good parts" is a fine description).
bool isPlainTextAttribute(QByteArrayView name) {
  return (name.size() > 5 && equalsNoCase(name.first(5), "aria-")) ||
         isOneOf(name, {"alt", "title", "value", "placeholder", "label", "summary"});
}

// The scheme of a script address that the value holds, or empty. Browsers
// drop tabs and line breaks inside an address and blanks around it, and
// older ones any control character, so all of them are dropped here before
// looking; the scheme counts at the start and after the separators of
// address lists, refresh delays and style sheets ("0;url=javascript:...").
QByteArray scriptScheme(const QByteArray &decodedValue) {
  if (!decodedValue.contains(':')) return {};
  QByteArray squeezed;
  squeezed.reserve(decodedValue.size());
  for (char c : decodedValue)
    if (static_cast<unsigned char>(c) > 0x20 && c != 0x7F) squeezed.append(lowerAZ(c));
  for (const char *scheme : {"javascript:", "vbscript:"}) {
    for (qsizetype at = squeezed.indexOf(scheme); at >= 0; at = squeezed.indexOf(scheme, at + 1)) {
      if (at == 0 || QByteArrayView(";,=('\"").contains(squeezed[at - 1])) return QByteArray(scheme);
    }
  }
  return {};
}

// Finds scripts, event attributes and script addresses in `h`, reading it as
// a browser would: comments, bogus comments and the content of text-only
// elements are passed over, except inside SVG and MathML, where that content
// is markup. Where it cannot be sure, it rather reports too much. What a
// srcdoc attribute (a page of its own) holds counts at the attribute.
void scanMarkup(const QByteArray &h, qsizetype base, int depth, std::vector<FoundItem> &out) {
  const qsizetype n = h.size();
  int foreign = 0;  // open svg and math elements
  qsizetype i = 0;
  auto skipPast = [&](QByteArrayView end, qsizetype from) {
    const qsizetype at = h.indexOf(end, from);
    i = at < 0 ? n : at + end.size();
  };
  const auto ignore = [](QByteArrayView, QByteArrayView, qsizetype) {};
  while (i < n) {
    const qsizetype lt = h.indexOf('<', i);
    if (lt < 0 || lt + 1 >= n) return;
    i = lt + 1;
    const char c = h[i];
    if (c == '!' && QByteArrayView(h).sliced(i).startsWith("!--")) {
      const qsizetype body = i + 3;
      if (body < n && h[body] == '>') {  // "<!-->"
        i = body + 1;
        continue;
      }
      if (body + 1 < n && h[body] == '-' && h[body + 1] == '>') {  // "<!--->"
        i = body + 2;
        continue;
      }
      const qsizetype dashes = h.indexOf("-->", body);
      const qsizetype bang = h.indexOf("--!>", body);
      if (dashes < 0 && bang < 0) return;
      i = (bang < 0 || (dashes >= 0 && dashes < bang)) ? dashes + 3 : bang + 4;
      continue;
    }
    if (c == '!' || c == '?') {  // doctype, CDATA, processing instruction: up to ">"
      skipPast(">", i);
      continue;
    }
    if (c == '/') {
      if (i + 1 < n && isAlpha(h[i + 1])) {
        const qsizetype start = ++i;
        while (i < n && !isSpace(h[i]) && h[i] != '/' && h[i] != '>') ++i;
        const QByteArrayView name = QByteArrayView(h).sliced(start, i - start);
        bool selfClosing = false;
        readAttributes(h, i, selfClosing, ignore);  // an end tag's attributes do nothing
        if (foreign > 0 && isOneOf(name, {"svg", "math"})) --foreign;
      } else {
        skipPast(">", i);
      }
      continue;
    }
    if (!isAlpha(c)) continue;  // a "<" in text

    const qsizetype start = i;
    while (i < n && !isSpace(h[i]) && h[i] != '/' && h[i] != '>') ++i;
    const QByteArrayView tag = QByteArrayView(h).sliced(start, i - start);
    const auto at = [&](qsizetype offset) { return depth == 0 ? base + offset : base; };
    bool selfClosing = false;
    bool hasAlt = false;
    QByteArray colour, size;
    readAttributes(h, i, selfClosing, [&](QByteArrayView name, QByteArrayView raw, qsizetype offset) {
      if (equalsNoCase(name, "alt")) hasAlt = true;
      if (equalsNoCase(name, "color")) colour = decodeReferences(raw);
      if (equalsNoCase(name, "size")) size = raw.toByteArray().trimmed();
      if (isEventAttribute(name)) out.push_back({FindingKind::EventAttribute, at(offset), lowered(tag), lowered(name)});
      const bool page = equalsNoCase(name, "srcdoc");
      if (!page && (isPlainTextAttribute(name) || (!raw.contains(':') && !raw.contains('&')))) return;
      const QByteArray value = decodeReferences(raw);
      if (const QByteArray scheme = scriptScheme(value); !scheme.isEmpty())
        out.push_back({FindingKind::ScriptAddress, at(offset), lowered(tag), scheme});
      if (page && depth < 4) scanMarkup(value, at(offset), depth + 1, out);
    });
    // What a visitor of this page sees; a page inside an attribute has a
    // look of its own.
    if (depth == 0 && foreign == 0 && equalsNoCase(tag, "img") && !hasAlt)
      out.push_back({FindingKind::PictureWithoutDescription, at(lt), "img", {}});
    if (depth == 0 && foreign == 0 && equalsNoCase(tag, "font") && !colour.isEmpty()) {
      const std::optional<TColor> ink = colourValue(colour);
      // Only a colour given to text counts.
      qsizetype end = findEndTag(h, i, "font");
      if (end < 0) end = n;
      if (ink && !visibleText(h.mid(i, end - i)).isEmpty()) {
        // SIZE=5 is 24 pixels, as is +2 on the page's 16; more is larger.
        const bool relative = size.startsWith('+') || size.startsWith('-');
        const int steps = size.mid(relative ? 1 : 0).toInt();
        const int level = relative ? 3 + (size.startsWith('-') ? -steps : steps) : steps;
        out.push_back({FindingKind::LowContrast, at(lt), "font", colour, *ink, level >= 5});
      }
    }
    if (equalsNoCase(tag, "script")) {
      out.push_back({FindingKind::ScriptElement, at(lt), "script", {}});
      // What follows up to "</script" belongs to the script.
      const qsizetype end = findEndTag(h, i, "script");
      if (end < 0) return;
      i = end;
    } else if (isOneOf(tag, {"svg", "math"})) {
      if (!selfClosing) ++foreign;
    } else if (foreign == 0 && equalsNoCase(tag, "plaintext")) {
      return;
    } else if (foreign == 0 && isTextOnlyElement(tag)) {
      const qsizetype end = findEndTag(h, i, tag);
      if (end < 0) return;
      i = end;
    }
  }
}

// ---- where each block's HTML stands in the page ----

struct Span {
  qsizetype from, to;
  int block;
};

// Finds, in page order, the page text's copy of the HTML of each block
// whose own HTML holds active content (only those can be the source of
// what was found). A block whose HTML was edited by hand is not found and
// gets no span. The search looks no further than `limit` (past the last
// item there is nothing to place) and reads at most a few times the text,
// so a page of many hand-edited blocks cannot make it slow: what is left
// unplaced is still reported, as the HTML's.
std::vector<Span> blockSpans(const TWebPage &page, const QByteArray &html, qsizetype limit) {
  std::vector<Span> spans;
  qsizetype cursor = 0;
  if (const qsizetype body = html.indexOf("<BODY"); body >= 0) cursor = body;
  qsizetype budget = 4 * html.size() + 4096;
  std::vector<FoundItem> own;
  for (int b = 0; b < page.Count() && cursor < limit && budget > 0; ++b) {
    const QByteArray text = BuildBlockHTML(page.Block(b));
    own.clear();
    scanMarkup(text, 0, 0, own);
    if (own.empty()) continue;
    const QByteArrayView window =
        QByteArrayView(html).sliced(cursor, std::min({limit + text.size(), html.size()}) - cursor);
    const qsizetype at = window.indexOf(text);
    budget -= at < 0 ? window.size() : at + text.size();
    if (at < 0) continue;
    spans.push_back({cursor + at, cursor + at + text.size(), b});
    cursor += at + text.size();
  }
  return spans;
}

int blockAt(const std::vector<Span> &spans, qsizetype offset) {
  const auto it = std::upper_bound(spans.begin(), spans.end(), offset,
                                   [](qsizetype o, const Span &s) { return o < s.from; });
  if (it == spans.begin()) return -1;
  const Span &s = *std::prev(it);
  return offset < s.to ? s.block : -1;
}

QString elementWords(const QByteArray &tag) {
  if (tag == "a" || tag == "area") return LoadStr(kWordALink);
  if (tag == "img" || tag == "image") return LoadStr(kWordAPicture);
  if (tag == "body" || tag == "html") return LoadStr(kWordThePage);
  return LoadStr(kWordAPart);
}

QString activeMessage(const FoundItem &item) {
  switch (item.kind) {
    case FindingKind::ScriptElement:
      return LoadStr(kMsgScript);
    case FindingKind::EventAttribute:
      return LoadStr(kMsgEventAttribute).arg(elementWords(item.tag), QString::fromLatin1(item.detail));
    default:
      return LoadStr(kMsgScriptAddress).arg(elementWords(item.tag), QString::fromLatin1(item.detail));
  }
}

// ---- the blocks ----

// "click here", "Click here!", "[link]" and the like: texts that say
// nothing of where a link leads, compared in lower case with punctuation
// left out.
bool saysNothing(const QString &text) {
  static const QStringList kVague = {
      "click here", "click",     "here",      "link",      "this link", "link here", "click this link",
      "click this", "click on this link",     "this",      "more",      "read more", "more info",
      "more information",        "go",        "go here",   "this page", "page",      "website",
      "web site",   "site",      "url",       "details",   "continue",  "info",      "learn more",
      "see more",   "click me",  "press here"};
  if (text.size() > 32) return false;  // longer than any of them
  QString folded;
  for (const QChar ch : text.toLower()) folded.append(ch.isLetterOrNumber() ? ch : QLatin1Char(' '));
  return kVague.contains(folded.simplified());
}

// An address shown as the text to click on: a web address, "www." and the
// rest, or exactly the link's own address.
bool isBareAddress(const QString &text, const QByteArray &url) {
  if (text.contains(QLatin1Char(' '))) return false;
  if (text.contains(QLatin1String("://")) || text.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ||
      text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
    return true;
  auto trimmed = [](QString s) {
    while (s.endsWith(QLatin1Char('/'))) s.chop(1);
    return s;
  };
  return trimmed(text).compare(trimmed(QString::fromUtf8(url).trimmed()), Qt::CaseInsensitive) == 0;
}

// The finding of a link's texts, if any: nothing at all is an empty block.
// `url` is the link's own address, or null for a mail link, whose address
// is a fine text to click on.
void checkLinkTexts(int b, const QByteArray &pre, const QByteArray &link, const QByteArray &post,
                    const QByteArray *url, int kindWord, std::vector<PageFinding> &out) {
  const QString text = visibleText(link);
  if (showsNothing(link)) {
    if (showsNothing(pre) && showsNothing(post))
      out.push_back({FindingKind::EmptyBlock, b, -1, LoadStr(kMsgNoText).arg(LoadStr(kindWord))});
    else
      out.push_back({FindingKind::VagueLinkText, b, -1, LoadStr(kMsgNoLinkText)});
  } else if (saysNothing(text)) {
    out.push_back({FindingKind::VagueLinkText, b, -1, LoadStr(kMsgVagueLinkText).arg(quoted(text))});
  } else if (url && isBareAddress(text, *url)) {
    out.push_back({FindingKind::VagueLinkText, b, -1, LoadStr(kMsgBareAddress).arg(quoted(text))});
  }
}

QString headingSizeText(int level) { return LoadStr(kFirstHeadingSizeItem + level - 1); }

void checkBlock(const TWebChunk &c, int b, int &previousLevel, std::vector<PageFinding> &out) {
  switch (c.Kind) {
    case bkPara:
      if (showsNothing(c.para().Text))
        out.push_back({FindingKind::EmptyBlock, b, -1, LoadStr(kMsgNoText).arg(LoadStr(kWordParagraph))});
      break;
    case bkLink: {
      const TBlockLink &r = c.link();
      checkLinkTexts(b, r.PreText, r.LinkText, r.PostText, &r.URL, kWordLink, out);
      break;
    }
    case bkEmail: {
      const TBlockEmail &r = c.email();
      checkLinkTexts(b, r.PreText, r.LinkText, r.PostText, nullptr, kWordEmail, out);
      break;
    }
    case bkImage: {
      const TBlockImage &r = c.image();
      if (r.FileName.trimmed().isEmpty())
        out.push_back({FindingKind::EmptyBlock, b, -1, LoadStr(kMsgNoPicture)});
      else if (visibleText(r.Description).isEmpty())
        out.push_back({FindingKind::PictureWithoutDescription, b, -1, LoadStr(kMsgNoDescription)});
      break;
    }
    case bkHeading: {
      const TBlockHeading &r = c.heading();
      if (showsNothing(r.Text)) {
        out.push_back({FindingKind::EmptyBlock, b, -1, LoadStr(kMsgNoText).arg(LoadStr(kWordHeading))});
        break;
      }
      // The level is the size's first character, as the page is written;
      // a size that is no level 1 to 6 makes no heading.
      const char first = r.Size.isEmpty() ? '1' : r.Size.at(0);
      if (first < '1' || first > '6') break;
      const int level = first - '0';
      if (level > previousLevel + 1) {
        const QString message =
            previousLevel == 0
                ? LoadStr(kMsgFirstHeading).arg(headingSizeText(level), headingSizeText(1))
                : LoadStr(kMsgHeadingSkips)
                      .arg(headingSizeText(level), headingSizeText(previousLevel), headingSizeText(previousLevel + 1));
        out.push_back({FindingKind::HeadingSkipsLevel, b, -1, message});
      }
      previousLevel = level;
      break;
    }
    case bkSound:
      if (c.sound().FileName.trimmed().isEmpty())
        out.push_back({FindingKind::EmptyBlock, b, -1, LoadStr(kMsgNoSound)});
      break;
    case bkLine:
      break;
  }
}

// ---- colours on what lies behind them ----

// One colour a visitor sees behind the text, and the words for it.
struct Ground {
  TColor colour;
  int word;
};

// What lies behind the page's text: the body's colour (white, a browser's,
// when it gives none) or, where its picture is found, what the picture
// shows over that colour.
std::vector<Ground> groundsOf(std::optional<TColor> colour, const QString &picture) {
  const TColor under = colour.value_or(0x00FFFFFF);
  if (!picture.isEmpty()) {
    HtmlRenderer pictures;
    pictures.setBaseFolder(HTMLFolder());
    const QImage tile = pictures.loadImage(picture);
    if (!tile.isNull()) {
      const BehindText behind = BehindTextOn(tile, under);
      // A picture of one colour has no darker or lighter part to name.
      if (behind.darkest == behind.lightest) return {{behind.average, kWordPicture}};
      return {{behind.darkest, kWordPictureDarkest}, {behind.lightest, kWordPictureLightest},
              {behind.average, kWordPicture}};
    }
  }
  return {{under, kWordBackgroundColour}};
}

// The ground on which `ink` reads worst, and their ratio.
std::pair<Ground, double> worstGround(TColor ink, const std::vector<Ground> &grounds) {
  std::pair<Ground, double> worst{grounds.front(), ContrastRatio(ink, grounds.front().colour)};
  for (const Ground &g : grounds)
    if (const double r = ContrastRatio(ink, g.colour); r < worst.second) worst = {g, r};
  return worst;
}

// A ratio as the messages show it: cut, not rounded, so a ratio just short
// of the mark never reads as it.
QString ratioText(double ratio) { return QString::number(std::floor(ratio * 100.0) / 100.0, 'f', 2); }

void checkStyle(const TStyleChunk &style, std::vector<PageFinding> &out) {
  const struct {
    TColor colour;
    int word;
  } pairs[] = {{style.TextColor, kWordTextColour},
               {style.LinkColor, kWordLinkColour},
               {style.VLinkColor, kWordVisitedColour},
               {style.ALinkColor, kWordActiveColour}};
  const std::vector<Ground> grounds = groundsOf(style.BgColor, QString::fromUtf8(style.Background));
  for (const auto &p : pairs) {
    const auto [ground, ratio] = worstGround(p.colour, grounds);
    if (ratio >= kMinimumTextContrast) continue;
    const QString need = QString::number(kMinimumTextContrast, 'f', 1);
    const QString name = QString::fromUtf8(style.Name);
    out.push_back({FindingKind::LowContrast, -1, -1,
                   ground.word == kWordBackgroundColour
                       ? LoadStr(kMsgLowContrast).arg(LoadStr(p.word), name, ratioText(ratio), need)
                       : LoadStr(kMsgLowContrastOnPicture)
                             .arg(LoadStr(p.word), name, LoadStr(ground.word), ratioText(ratio), need)});
  }
}

// The finding of an item of typed markup, if any: a picture without ALT
// that no image block wrote (an image block's own picture is that block's
// finding), a FONT colour too faint on what lies behind it.
std::optional<PageFinding> markupFinding(const FoundItem &item, int b, const TWebPage &page,
                                         const std::vector<Ground> &grounds) {
  const QString where = LoadStr(b >= 0 ? kWordThisBlock : kWordPageHTML);
  if (item.kind == FindingKind::PictureWithoutDescription) {
    if (b >= 0 && page.Block(b).Kind == bkImage) return std::nullopt;
    return PageFinding{item.kind, b, item.offset, LoadStr(kMsgTypedPictureNoAlt).arg(where)};
  }
  // A heading of the three largest sizes is large text, as is a FONT of
  // SIZE 5 and more.
  bool large = item.large;
  if (b >= 0 && page.Block(b).Kind == bkHeading) {
    const QByteArray &size = page.Block(b).heading().Size;
    large = large || size.isEmpty() || (size.at(0) >= '1' && size.at(0) <= '3');
  }
  const double need = large ? kMinimumLargeTextContrast : kMinimumTextContrast;
  const auto [ground, ratio] = worstGround(item.colour, grounds);
  if (ratio >= need) return std::nullopt;
  return PageFinding{item.kind, b, item.offset,
                     LoadStr(kMsgTypedColour)
                         .arg(QString::fromUtf8(item.detail), where, LoadStr(ground.word), ratioText(ratio),
                              QString::number(need, 'f', 1))};
}

}  // namespace

const char *FindingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::PictureWithoutDescription:
      return "picture-description";
    case FindingKind::HeadingSkipsLevel:
      return "heading-order";
    case FindingKind::VagueLinkText:
      return "link-text";
    case FindingKind::EmptyBlock:
      return "empty-block";
    case FindingKind::LowContrast:
      return "contrast";
    case FindingKind::ScriptElement:
      return "script";
    case FindingKind::EventAttribute:
      return "event-attribute";
    case FindingKind::ScriptAddress:
      return "script-address";
    case FindingKind::FileNotSent:
      return "file-not-sent";
  }
  return "";
}

std::vector<PageFinding> CheckPage(const TWebPage &page, const QByteArray &html) {
  QByteArray text = html;
  if (text.isEmpty()) {
    for (const auto &c : page.Blocks) text += BuildBlockHTML(*c) + "\r\n";
  }
  std::vector<FoundItem> items;
  scanMarkup(text, 0, 0, items);
  qsizetype last = -1;
  for (const FoundItem &item : items) last = std::max(last, item.offset);
  const std::vector<Span> spans = items.empty() ? std::vector<Span>() : blockSpans(page, text, last + 1);

  // What the page is shown on: the body tag's colour and picture in the
  // HTML that goes out, or the style's for the blocks alone.
  std::vector<Ground> grounds;
  if (std::any_of(items.begin(), items.end(), [](const FoundItem &i) { return i.kind == FindingKind::LowContrast; })) {
    const TStyleChunk *style = page.SelectedStyle();
    if (!html.isEmpty()) {
      const HtmlBodyLook look = HtmlRenderer::bodyLook(html);
      std::optional<TColor> colour;
      if (look.BgColor.isValid())
        colour = TColor(look.BgColor.red()) | TColor(look.BgColor.green()) << 8 | TColor(look.BgColor.blue()) << 16;
      grounds = groundsOf(colour, look.Background);
    } else {
      grounds = style ? groundsOf(style->BgColor, QString::fromUtf8(style->Background)) : groundsOf({}, {});
    }
  }

  // What a block wrote, by block, and the rest by place.
  std::vector<PageFinding> placed, unplaced;
  for (const FoundItem &item : items) {
    const int b = blockAt(spans, item.offset);
    std::optional<PageFinding> f;
    if (item.kind == FindingKind::PictureWithoutDescription || item.kind == FindingKind::LowContrast)
      f = markupFinding(item, b, page, grounds);
    else
      f = PageFinding{item.kind, b, item.offset, activeMessage(item)};
    if (f) (b < 0 ? unplaced : placed).push_back(std::move(*f));
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const PageFinding &x, const PageFinding &y) { return x.block < y.block; });
  std::stable_sort(unplaced.begin(), unplaced.end(),
                   [](const PageFinding &x, const PageFinding &y) { return x.htmlOffset < y.htmlOffset; });

  // Each block's findings, then the active content within its HTML.
  std::vector<PageFinding> findings;
  int previousLevel = 0;
  size_t next = 0;
  for (int b = 0; b < page.Count(); ++b) {
    checkBlock(page.Block(b), b, previousLevel, findings);
    for (; next < placed.size() && placed[next].block == b; ++next) findings.push_back(std::move(placed[next]));
  }
  if (const TStyleChunk *style = page.SelectedStyle()) checkStyle(*style, findings);
  for (auto &f : unplaced) findings.push_back(std::move(f));
  return findings;
}

}  // namespace vx

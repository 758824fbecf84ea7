#pragma once

// Text, path and picture helpers shared by the whole program.
// Positions are 1-based; "blank" is any character with a code up to 32.
// Text helpers work on QString and on byte strings (QByteArray) alike.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <stdexcept>
#include <type_traits>

namespace vx {

class Canvas;

template <typename S>
concept TextType = std::is_same_v<S, QString> || std::is_same_v<S, QByteArray>;

namespace detail {
template <TextType S>
inline int code(const S &s, qsizetype i) {
  if constexpr (std::is_same_v<S, QString>)
    return s.at(i).unicode();
  else
    return static_cast<unsigned char>(s.at(i));
}
// Lower-cases the letters A to Z only.
template <TextType S>
S lowerAZ(const S &s) {
  S out = s;
  for (qsizetype i = 0; i < out.size(); ++i) {
    const int c = code(out, i);
    if (c >= 'A' && c <= 'Z') {
      if constexpr (std::is_same_v<S, QString>)
        out[i] = QChar(c + 32);
      else
        out[i] = static_cast<char>(c + 32);
    }
  }
  return out;
}
}  // namespace detail

// Raised when a file exists but cannot be read.
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- texts ----

template <TextType S>
S MidText(const S &text, qsizetype start, qsizetype count) {
  if (start < 1) start = 1;
  if (count <= 0 || start > text.size()) return S();
  return text.mid(start - 1, std::min(count, text.size() - start + 1));
}

template <TextType S>
S LeftText(const S &text, qsizetype count) {
  return MidText(text, 1, count);
}

template <TextType S>
S RightText(const S &text, qsizetype count) {
  return MidText(text, text.size() - count + 1, count);
}

template <TextType S>
S DropRight(const S &text, qsizetype n) {
  return n < text.size() ? text.left(text.size() - std::max<qsizetype>(n, 0)) : S();
}

template <TextType S>
S StripExtension(const S &text) {
  const qsizetype dot = text.lastIndexOf('.');
  return dot < 0 ? text : text.left(dot);
}

// Searches backwards from `start` for `part`; 0 when not found. A start of 0
// begins one place before the last possible position.
template <TextType S>
qsizetype FindLast(qsizetype start, const S &text, const S &part) {
  if (part.isEmpty()) return 0;
  if (start == 0) start = text.size() - part.size();
  start = std::min(start, text.size() - part.size() + 1);
  for (qsizetype p = start; p >= 1; --p) {
    if (text.mid(p - 1, part.size()) == part) return p;
  }
  return 0;
}

namespace detail {
// Replaces every non-overlapping occurrence of `needle` in `hay` (a copy of
// `text` prepared for searching, of the same length) by `newPart`, taking
// the other parts from `text`.
template <TextType S>
S replaceFound(const S &text, const S &hay, const S &needle, const S &newPart) {
  if (needle.isEmpty()) return text;
  S out;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = hay.indexOf(needle, from);
    if (at < 0) break;
    out += text.mid(from, at - from);
    out += newPart;
    from = at + needle.size();
  }
  if (from == 0) return text;
  out += text.mid(from);
  return out;
}
}  // namespace detail

template <TextType S>
S ReplaceAll(const S &text, const S &oldPart, const S &newPart) {
  return detail::replaceFound(text, text, oldPart, newPart);
}

// As ReplaceAll, but the search ignores the case of A to Z.
template <TextType S>
S ReplaceAllNoCase(const S &text, const S &oldPart, const S &newPart) {
  if (oldPart.isEmpty()) return text;
  return detail::replaceFound(text, detail::lowerAZ(text), detail::lowerAZ(oldPart), newPart);
}

// Replaces from the first `startMark` through the first `endMark` after it
// (or through the end of the text when there is none) by `replacement`.
template <TextType S>
S ReplaceBetween(const S &text, const S &startMark, const S &endMark, const S &replacement) {
  const qsizetype at = text.indexOf(startMark);
  if (at < 0) return text;
  const qsizetype restFrom = at + startMark.size();
  const qsizetype end = text.indexOf(endMark, restFrom);
  S out = text.left(at) + replacement;
  if (end >= 0) out += text.mid(end + endMark.size());
  return out;
}

template <TextType S>
S StripQuotes(const S &text) {
  qsizetype b = 0, e = text.size();
  while (b < e && detail::code(text, b) <= 32) ++b;
  while (e > b && detail::code(text, e - 1) <= 32) --e;
  S t = text.mid(b, e - b);
  if (!t.isEmpty() && detail::code(t, 0) == '"') t = t.mid(1, std::max<qsizetype>(t.size() - 2, 0));
  if (!t.isEmpty() && detail::code(t, t.size() - 1) == '"') t.chop(1);
  return t;
}

// The value of `name=value` in a piece of HTML, quotes removed, case kept.
template <TextType S>
S GetTagAttribute(const S &text, const S &name) {
  const S hay = detail::lowerAZ(text);
  S key = detail::lowerAZ(name);
  key += '=';
  const qsizetype at = hay.indexOf(key);
  if (at < 0) return S();
  const qsizetype vs = at + key.size();
  if (vs >= text.size()) return S();
  const bool quoted = detail::code(text, vs) == '"';
  qsizetype ve = text.size();  // one past the value's last character
  for (qsizetype i = vs + 1; i < text.size(); ++i) {
    const int c = detail::code(text, i);
    if (c == '"') {
      ve = i + 1;
      break;
    }
    if (!quoted && (c == '\r' || c == '\n' || c == ' ')) {
      ve = i + 1;
      break;
    }
    if (c == '>') {
      ve = i;
      break;
    }
  }
  return StripQuotes(text.mid(vs, ve - vs));
}

// 0x00BBGGRR to "RRGGBB".
QString ColorToHTML(quint32 colour);

// ---- files and folders (the separator is '/') ----

QString JoinPath(const QString &folder, const QString &name);
QString JoinURL(const QString &url, const QString &name);
// The whole file as lines, each ending in CR LF; a NUL ends the text. A
// missing file gives empty text; one that cannot be read raises EFileError.
QByteArray ReadTextFile(const QString &fileName);
// The same, for callers outside this folder: nothing when the file exists
// but cannot be read.
std::optional<QByteArray> ReadTextLines(const QString &fileName);
// The folder for temporary files, with a trailing separator.
QString GetTempFolder();
QString PreviewRedirectFileName();
QString MakeRelativePath(const QString &base, const QString &target);
QString ResolveRelativePath(const QString &baseFile, const QString &reference);

// ---- pictures ----

// Draws the bitmap resource `name`, as drawn for the canvas's device pixel
// ratio, with its top-left corner at (x, y) in picture pixels and makes the
// canvas repaint. Raises EResNotFound for a missing name.
void DrawBitmapResource(Canvas &canvas, const QString &name, int x, int y);
void DrawBitmapResource(QImage &canvas, const QString &name, int x, int y);

}  // namespace vx

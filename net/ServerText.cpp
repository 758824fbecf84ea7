/*
 * Renders server text harmless to display in two ways: one keeps control characters visible as
 * escapes, such as ESC as \x1b, the other removes them.
 */
#include "net/ServerText.h"

namespace vx {

namespace {
bool isControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
}  // namespace

QString EscapeControls(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c == u'\\')
      out += QLatin1String("\\\\");
    else if (isControl(c))
      out += QStringLiteral("\\x%1").arg(static_cast<uint>(c), 2, 16, QLatin1Char('0'));
    else
      out += ch;
  }
  return out;
}

QString DropControls(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    // Spaces replace these first, so "a\r\nb" ends as "a b", not "ab".
    if (c == u'\t' || c == u'\r' || c == u'\n')
      out += QLatin1Char(' ');
    else if (!isControl(c))
      out += ch;
  }
  return out.simplified();
}

}  // namespace vx

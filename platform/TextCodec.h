#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vx {

// Text typed into the program is stored as UTF-8. Older files written on
// Windows hold Windows-1252 text instead; such bytes are never valid UTF-8
// once they hold anything beyond ASCII, so a text that does not decode as
// UTF-8 is read as Windows-1252.
bool IsValidUtf8(QByteArrayView bytes);
QString DecodeWindows1252(const QByteArray &bytes);
QString DecodeStoredText(const QByteArray &bytes);
// The same decision, giving UTF-8 bytes: valid UTF-8 is returned unchanged.
QByteArray StoredTextToUtf8(const QByteArray &bytes);

// Windows-1252 text straight to UTF-8, without a detour through UTF-16:
// the size it takes (at most three times its own), and the conversion into
// a buffer of that size.
qsizetype Windows1252Utf8Size(QByteArrayView bytes);
void Windows1252ToUtf8(QByteArrayView bytes, char *out);

}  // namespace vx

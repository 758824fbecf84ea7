#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <stdexcept>

namespace vx {

// Raised when a bitmap that the program asks for by name is not among its
// resources.
class EResNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The program's embedded pictures, sounds and cursors, found by name without
// regard to case ("SOUND_H" and "Sound_H" are one picture). They live in the
// Qt resource system under :/vx/bitmaps, :/vx/sounds and :/vx/cursors, one
// file each, named after the resource with any picture or sound suffix.
namespace Resources {

enum class Kind { Bitmap, Sound, Cursor };

// The resource path (":/vx/...") of a named resource, or empty text.
QString path(Kind kind, const QString &name);
bool exists(Kind kind, const QString &name);

// A null image when the bitmap is missing.
QImage bitmap(const QString &name);
// The bitmap as drawn for a screen of `devicePixelRatio` (see artScale),
// carrying its ratio, so a painter draws it at its size in picture pixels;
// the 1x picture when it was drawn at one ratio only, null when missing.
QImage bitmap(const QString &name, qreal devicePixelRatio);
// Raises EResNotFound when the bitmap is missing.
QImage requireBitmap(const QString &name, qreal devicePixelRatio = 1);
// The sound's resource path, or empty text.
QString sound(const QString &name);
QImage cursor(const QString &name);
QImage cursor(const QString &name, qreal devicePixelRatio);

// The ratios of device pixels to picture pixels the artwork was drawn at,
// smallest first; 1 is always among them.
QList<qreal> scales();
// The ratio of the artwork to draw on a screen of `devicePixelRatio`: the
// smallest drawn at or above it (a picture scaled down by Qt stays sharper
// than one scaled up), or the largest there is.
qreal artScale(qreal devicePixelRatio);
// A 1x resource file of the artwork (":/vx/anim/NAME_01.png") as drawn for a
// screen of `devicePixelRatio`, carrying its ratio; null when missing.
QImage scaledFile(const QString &path, qreal devicePixelRatio);

// Forgets the index; for tests that add resources at run time.
void rescan();

// The language the pictures that carry words are shown in ("de"): those
// the artwork generator drew in it (under :/vx/i18n/<language>/) take the
// place of the English ones; empty, or a language without them, is English.
void setLanguage(const QString &language);
// The language set (empty for English): the help pages follow it too.
QString language();

}  // namespace Resources

}  // namespace vx

#pragma once

#include <QByteArray>
#include <QImage>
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
// Raises EResNotFound when the bitmap is missing.
QImage requireBitmap(const QString &name);
// The sound's resource path, or empty text.
QString sound(const QString &name);
QImage cursor(const QString &name);

// Forgets the index; for tests that add resources at run time.
void rescan();

}  // namespace Resources

}  // namespace vx

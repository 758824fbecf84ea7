#pragma once

// The artwork on ordinary widgets (buttons, labels), at the device pixel
// ratio of the screen they are on. Picture controls (TPictureBox) do the
// same for themselves.

#include <QIcon>
#include <QString>

class QLabel;

namespace vx {

// The bitmap resource `name` at every ratio it is drawn at, so Qt paints
// the one for the screen a button is on; a null icon when it is missing.
QIcon ArtIcon(const QString &name);

// Shows the bitmap resource `name` in `label`, at its size in picture
// pixels and as drawn for the label's screen, and again whenever the label
// is painted on a screen of another ratio; false (the label as it was) when
// the bitmap is missing.
bool ShowArt(QLabel *label, const QString &name);

}  // namespace vx

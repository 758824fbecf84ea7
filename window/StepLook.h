#pragma once

// The common look of the main window's step panels: the silver background of
// the window, "Arial" text 11 pixels high, white boxes.

#include <QColor>
#include <QString>

class QWidget;

namespace vx {

inline const QColor kSilver{0xC0, 0xC0, 0xC0};

// Silver panel and buttons, white edit boxes, Arial 11 px.
void setStepLook(QWidget *panel);
// Gives the panel, and every control of it that does not name a font of its
// own, the font family `family` (the string table names it).
void setStepFontName(QWidget *panel, const QString &family);
// A control filled with white, like a page.
void setWhiteBackground(QWidget *control);
// A font of the panel's family at a pixel height, bold when asked.
void setPixelFont(QWidget *control, int pixels, bool bold);

}  // namespace vx

#pragma once

// The common look of the main window's step panels: the silver background of
// the window, "Arial" text 11 pixels high, white boxes.

#include <QColor>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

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
// Widens a one-line caption that its text would overflow, so no caption is
// ever cut off; the place, the height and a width that fits stay as they are.
void fitWidthToText(QWidget *control);
class Canvas;

// Draws each named bitmap resource at the top left of its picture. Every
// picture whose bitmap exists is drawn, even when another's is missing; the
// result names the missing ones (a missing one leaves its picture empty).
QStringList drawPictures(std::initializer_list<std::pair<Canvas *, const char *>> pictures);

// A font of the panel's family at a pixel height, bold when asked.
void setPixelFont(QWidget *control, int pixels, bool bold);

}  // namespace vx

#pragma once

#include <QFont>

class QWidget;

namespace vx {

// The program's font: the string table's font name (entry 32) at 11 pixels.
QFont ProgramFont();
// Makes it the application's font, so what the program opens outside its
// own windows (menus, tooltips, message boxes, the file choosers, the help
// window, the "What's This?" menu) reads like the main window.
void UseProgramFont();

// The small dialogs' look: silver, white edit boxes, the string table's
// font name at 11 pixels.
void SetDialogLook(QWidget *dialog);

// A font of the dialog's family at a pixel height.
void SetDialogFont(QWidget *control, int pixels, bool bold);

// Widens a control whose text does not fit, about its own centre, so the
// metric-compatible fonts of this desktop never clip a word.
void FitWidthAboutCentre(QWidget *control);

// Puts a fixed-size dialog in the middle of the screen it will show on.
void CentreOnScreen(QWidget *dialog);

}  // namespace vx

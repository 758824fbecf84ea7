/*
 * Gives the dialogs one look and places them. Colours and font are set on the dialog first, and
 * single controls are then adjusted from the font they hold. Fitting measures a control's current
 * text and font, so it comes after both are set.
 */
#include "app/ui/DialogLook.h"

#include "app/Strings.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace vx {

QFont ProgramFont() {
  QFont font(LoadStr(32));
  font.setPixelSize(11);
  return font;
}

void UseProgramFont() { QApplication::setFont(ProgramFont()); }

void SetDialogLook(QWidget *dialog) {
  const QColor silver(0xC0, 0xC0, 0xC0);
  // Qt derives the bevel shades from this button colour; the roles set below replace only the flat
  // colours.
  QPalette pal(silver, silver);
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Text, Qt::black);
  pal.setColor(QPalette::WindowText, Qt::black);
  pal.setColor(QPalette::ButtonText, Qt::black);
  pal.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
  pal.setColor(QPalette::HighlightedText, Qt::white);
  dialog->setPalette(pal);
  dialog->setAutoFillBackground(true);
  dialog->setFont(ProgramFont());
}

void SetDialogFont(QWidget *control, int pixels, bool bold) {
  QFont font = control->font();
  font.setPixelSize(pixels);
  font.setBold(bold);
  control->setFont(font);
}

void FitWidthAboutCentre(QWidget *control) {
  const int wanted = control->sizeHint().width();
  if (wanted <= control->width()) return;
  // At x 100 and width 80, a text needing 100 keeps its centre at 140 and moves to x 90.
  const int centre = control->x() + control->width() / 2;
  control->setGeometry(centre - wanted / 2, control->y(), wanted, control->height());
}

void CentreOnScreen(QWidget *dialog) {
  const QScreen *screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

}  // namespace vx

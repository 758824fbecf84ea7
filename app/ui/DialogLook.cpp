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
  QPalette pal(silver, silver);
  // Black on white and silver while a control can be used; grey text on
  // grey once it cannot, so a disabled button or menu never reads as one to
  // press (a colour set for every group would draw it as enabled).
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(group, QPalette::Base, Qt::white);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
      pal.setColor(group, role, Qt::black);
  }
  const QColor greyText(0x80, 0x80, 0x80);
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    pal.setColor(QPalette::Disabled, role, greyText);
  pal.setColor(QPalette::Disabled, QPalette::Base, QColor(0xE4, 0xE4, 0xE4));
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

#include "window/StepLook.h"

#include "app/ui/DialogLook.h"
#include "platform/Canvas.h"
#include "window/PictureBox.h"

#include <QFont>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace vx {

// The step panels share the dialogs' look: silver, black text, navy
// selection, Arial 11 px.
void setStepLook(QWidget *panel) { SetDialogLook(panel); }

void setStepFontName(QWidget *panel, const QString &family) {
  QFont font = panel->font();
  font.setFamilies({family});
  panel->setFont(font);
}

void setWhiteBackground(QWidget *control) {
  QPalette pal = control->palette();
  pal.setColor(QPalette::Window, Qt::white);
  control->setPalette(pal);
  control->setAutoFillBackground(true);
}

void fitWidthToText(QWidget *control) {
  const int wanted = control->sizeHint().width();
  if (wanted > control->width()) control->resize(wanted, control->height());
}

QStringList drawPictures(std::initializer_list<std::pair<Canvas *, const char *>> pictures) {
  QStringList missing;
  for (const auto &[canvas, name] : pictures) {
    if (!TryDrawBitmap(*canvas, QString::fromLatin1(name))) missing << QString::fromLatin1(name);
  }
  return missing;
}

void setPixelFont(QWidget *control, int pixels, bool bold) {
  // Only size and weight: the family follows the panel's.
  QFont font;
  font.setPixelSize(pixels);
  font.setBold(bold);
  control->setFont(font);
}

}  // namespace vx

#include "window/StepLook.h"

#include "app/Helpers.h"
#include "platform/Canvas.h"
#include "platform/Resources.h"

#include <QFont>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace vx {

void setStepLook(QWidget *panel) {
  QPalette pal(kSilver, kSilver);
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Text, Qt::black);
  pal.setColor(QPalette::WindowText, Qt::black);
  pal.setColor(QPalette::ButtonText, Qt::black);
  pal.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
  pal.setColor(QPalette::HighlightedText, Qt::white);
  panel->setPalette(pal);
  panel->setAutoFillBackground(true);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  panel->setFont(font);
}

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

void drawPictures(std::initializer_list<std::pair<Canvas *, const char *>> pictures) {
  QStringList missing;
  for (const auto &[canvas, name] : pictures) {
    try {
      DrawBitmapResource(*canvas, QString::fromLatin1(name), 0, 0);
    } catch (const EResNotFound &) {
      missing << QString::fromLatin1(name);
    }
  }
  if (!missing.isEmpty()) throw EResNotFound("Resource " + missing.join(QStringLiteral(", ")).toStdString() + " not found");
}

void setPixelFont(QWidget *control, int pixels, bool bold) {
  // Only size and weight: the family follows the panel's.
  QFont font;
  font.setPixelSize(pixels);
  font.setBold(bold);
  control->setFont(font);
}

}  // namespace vx

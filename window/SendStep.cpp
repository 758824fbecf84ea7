#include "window/SendStep.h"

#include "app/Helpers.h"
#include "app/Strings.h"
#include "platform/Resources.h"
#include "window/StepLook.h"

#include <QPixmap>

namespace vx {

TSendStep::TSendStep(QWidget *parent) : QWidget(parent) {
  ui.setupUi(this);
  setStepLook(this);
  timFlashPage.setInterval(500);
  timWebAn.setInterval(250);
  timUpload.setInterval(50);
}

void TSendStep::applyStrings() {
  setStepFontName(this, LoadStr(32));
  ui.spdEditWWW->setText(LoadStr(5001));
  ui.lblUpServer->setText(LoadStr(5002));
  for (QLabel *label : {ui.lblUpRotate1, ui.lblUpRotate2}) {
    label->setText(LoadStr(5003));
    label->adjustSize();
  }
  ui.lblUpDesc->setText(LoadStr(5004));
  ui.lblUploadFiles->setText(LoadStr(5005));
  ui.chkLogo->setText(LoadStr(5006));
  // Entry 5077 ends in a blank, so two blanks stand before the name.
  ui.lblMag->setText(LoadStr(5077) + QStringLiteral(" Vantrel"));
}

void TSendStep::applyPictures() {
  DrawBitmapResource(*ui.imgWebBack, QStringLiteral("Web_Back"), 0, 0);
  DrawBitmapResource(*ui.imgUploadLeft, QStringLiteral("Web_LeftUp"), 0, 0);
  DrawBitmapResource(*ui.imgUploadRight, QStringLiteral("Web_RightUp"), 0, 0);
  DrawBitmapResource(*ui.imgUpload, QStringLiteral("Web_Page"), 0, 0);
  DrawBitmapResource(*ui.imgVantPage, QStringLiteral("Web_Vant"), 0, 0);
  DrawBitmapResource(*ui.imgPartnerPage1, QStringLiteral("Web_Partner1"), 0, 0);
  DrawBitmapResource(*ui.imgPartnerPage2, QStringLiteral("Web_Partner2"), 0, 0);
  DrawBitmapResource(*ui.imgPartnerPage3, QStringLiteral("Web_Partner3"), 0, 0);
  DrawBitmapResource(*ui.imgYourPage, QStringLiteral("Web_Your"), 0, 0);
  // The server button's picture is optional: without it the button is text only.
  const QImage glyph = Resources::bitmap(QStringLiteral("Glyph_EditWWW"));
  if (!glyph.isNull()) ui.spdEditWWW->setIcon(QIcon(QPixmap::fromImage(glyph)));
}

void TSendStep::applyCursors(const QCursor &hand) {
  for (TPictureBox *picture : magnifierPictures()) picture->setCursor(hand);
}

QList<TPictureBox *> TSendStep::magnifierPictures() const {
  return {ui.imgPartnerPage1, ui.imgPartnerPage2, ui.imgPartnerPage3, ui.imgVantPage, ui.imgYourPage};
}

}  // namespace vx

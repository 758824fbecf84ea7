#include "window/SendStep.h"

#include "app/Strings.h"
#include "platform/Resources.h"
#include "window/StepLook.h"

#include <QPixmap>
#include <QStyle>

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
  showDescription();
  ui.lblUploadFiles->setText(LoadStr(5005));
  ui.chkLogo->setText(LoadStr(5006));
  ui.chkSendAll->setText(LoadStr(292));
  for (QWidget *caption : std::initializer_list<QWidget *>{ui.lblUpServer, ui.lblUploadFiles, ui.chkLogo, ui.chkSendAll})
    fitWidthToText(caption);
  // Entry 5077 ends in a blank, so two blanks stand before the name.
  ui.lblMag->setText(LoadStr(5077) + QStringLiteral(" Vantrel"));
}

void TSendStep::applyPictures() {
  // The server button's picture; without its bitmap the desktop's network
  // drive picture stands in, so the button never looks bare.
  const QImage glyph = Resources::bitmap(QStringLiteral("Glyph_EditWWW"));
  ui.spdEditWWW->setIcon(glyph.isNull() ? style()->standardIcon(QStyle::SP_DriveNetIcon)
                                        : QIcon(QPixmap::fromImage(glyph)));
  drawPictures({
      {ui.imgWebBack, "Web_Back"},
      {ui.imgUploadLeft, "Web_LeftUp"},
      {ui.imgUploadRight, "Web_RightUp"},
      {ui.imgUpload, "Web_Page"},
      {ui.imgVantPage, "Web_Vant"},
      {ui.imgPartnerPage1, "Web_Partner1"},
      {ui.imgPartnerPage2, "Web_Partner2"},
      {ui.imgPartnerPage3, "Web_Partner3"},
      {ui.imgYourPage, "Web_Your"},
  });
}

void TSendStep::showDescription() {
  ui.lblUpDesc->setTextFormat(Qt::PlainText);
  ui.lblUpDesc->setText(LoadStr(5004));
}

void TSendStep::showResult(const QString &richText) {
  ui.lblUpDesc->setTextFormat(Qt::RichText);
  ui.lblUpDesc->setText(richText);
}

void TSendStep::applyCursors(const QCursor &hand) {
  for (TPictureBox *picture : magnifierPictures()) picture->setCursor(hand);
}

QList<TPictureBox *> TSendStep::magnifierPictures() const {
  return {ui.imgPartnerPage1, ui.imgPartnerPage2, ui.imgPartnerPage3, ui.imgVantPage, ui.imgYourPage};
}

}  // namespace vx

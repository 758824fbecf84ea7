/*
 * Builds the send panel from its generated form and gives it texts, bitmaps and cursors, but
 * starts no timer and connects no click itself. TSendStepActions takes the widgets through
 * controls(), and the three public timers directly, and drives them from there. The description
 * label serves two purposes: the plain step text and the rich upload result replace each other in
 * it.
 */
#include "window/SendStep.h"

#include "ui_sendstep.h"

#include "app/Strings.h"
#include "desktop/ArtPicture.h"
#include "platform/Resources.h"
#include "window/StepLook.h"

#include <QPixmap>
#include <QStyle>

namespace vx {

TSendStep::TSendStep(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::SendStep>()) {
  m_ui->setupUi(this);
  // The round buttons and the page to upload are cut from the web's picture.
  for (TPictureBox *piece : {m_ui->imgUploadLeft, m_ui->imgUploadRight, m_ui->imgUpload})
    piece->setPlacedOver(m_ui->imgWebBack);
  setStepLook(this);
  // Only the intervals are set here; each timer stays still until other code starts it.
  timFlashPage.setInterval(500);
  timWebAn.setInterval(250);
  timUpload.setInterval(50);
}

void TSendStep::applyStrings() {
  setStepFontName(this, LoadStr(32));
  m_ui->spdEditWWW->setText(LoadStr(5001));
  m_ui->lblUpServer->setText(LoadStr(5002));
  for (QLabel *label : {m_ui->lblUpRotate1, m_ui->lblUpRotate2}) {
    label->setText(LoadStr(5003));
    label->adjustSize();
  }
  showDescription();
  m_ui->lblUploadFiles->setText(LoadStr(5005));
  m_ui->chkLogo->setText(LoadStr(5006));
  m_ui->chkSendAll->setText(LoadStr(292));
  for (QWidget *caption : std::initializer_list<QWidget *>{m_ui->lblUpServer, m_ui->lblUploadFiles, m_ui->chkLogo, m_ui->chkSendAll})
    fitWidthToText(caption);
  // Entry 5077 ends in a blank, so two blanks stand before the name.
  m_ui->lblMag->setText(LoadStr(5077) + QStringLiteral(" Vantrel"));
}

void TSendStep::applyPictures() {
  // The server button's picture; without its bitmap the desktop's network
  // drive picture stands in, so the button never looks bare.
  const QIcon glyph = ArtIcon(QStringLiteral("Glyph_EditWWW"));
  m_ui->spdEditWWW->setIcon(glyph.isNull() ? style()->standardIcon(QStyle::SP_DriveNetIcon) : glyph);
  drawPictures({
      {m_ui->imgWebBack, "Web_Back"},
      {m_ui->imgUploadLeft, "Web_LeftUp"},
      {m_ui->imgUploadRight, "Web_RightUp"},
      {m_ui->imgUpload, "Web_Page"},
      {m_ui->imgVantPage, "Web_Vant"},
      {m_ui->imgPartnerPage1, "Web_Partner1"},
      {m_ui->imgPartnerPage2, "Web_Partner2"},
      {m_ui->imgPartnerPage3, "Web_Partner3"},
      {m_ui->imgYourPage, "Web_Your"},
  });
}

// The format is set along with the text because showResult leaves the label in rich text mode.
void TSendStep::showDescription() {
  m_ui->lblUpDesc->setTextFormat(Qt::PlainText);
  m_ui->lblUpDesc->setText(LoadStr(5004));
}

void TSendStep::showResult(const QString &richText) {
  m_ui->lblUpDesc->setTextFormat(Qt::RichText);
  m_ui->lblUpDesc->setText(richText);
}

void TSendStep::applyCursors(const QCursor &hand) {
  for (TPictureBox *picture : magnifierPictures()) picture->setCursor(hand);
}

// DisplayMagnifier indexes this list by WebPosition and takes 0 to 2 as partners and 3 as the
// maker's page, so the order must not change alone.
QList<TPictureBox *> TSendStep::magnifierPictures() const {
  return {m_ui->imgPartnerPage1, m_ui->imgPartnerPage2, m_ui->imgPartnerPage3, m_ui->imgVantPage, m_ui->imgYourPage};
}

// Defined here because unique_ptr needs the complete Ui::SendStep to delete it, and the header
// only declares that class.
TSendStep::~TSendStep() = default;

// The values fill SendControls by position. Many neighbours are TPictureBox pointers, so two
// swapped names would still compile.
SendControls TSendStep::controls() const {
  const Ui::SendStep &f = *m_ui;
  return {f.cmbServers,      f.spdEditWWW,     f.lstFiles,        f.chkLogo,       f.chkSendAll,      f.imgWebBack,
          f.imgUpload,       f.imgUploadLeft,  f.imgUploadRight,  f.imgYourPage,   f.imgVantPage,
          f.imgPartnerPage1, f.imgPartnerPage2, f.imgPartnerPage3, f.lblMag,         f.lblUpDesc};
}

}  // namespace vx

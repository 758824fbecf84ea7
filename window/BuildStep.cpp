#include "window/BuildStep.h"

#include "app/Strings.h"
#include "platform/Resources.h"
#include "window/PictureBox.h"
#include "window/StepLook.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>
#include <QToolButton>

namespace vx {

namespace {

// The pictures of the row of flat buttons under each panel, and of the
// "choose a file" buttons.
const char *const kAlignLeftGlyph = "Glyph_AlignLeft";
const char *const kAlignCenterGlyph = "Glyph_AlignCenter";
const char *const kAlignRightGlyph = "Glyph_AlignRight";
const char *const kNewLineGlyph = "Glyph_Return";
const char *const kOpenFolderGlyph = "Glyph_Folder";

void setGlyph(QToolButton *button, const char *bitmap) {
  const QImage picture = Resources::bitmap(QString::fromLatin1(bitmap));
  if (picture.isNull()) return;
  button->setIcon(QIcon(QPixmap::fromImage(picture)));
  button->setIconSize(picture.size());
}

// A caption that wraps onto more lines than its design height holds grows
// downwards rather than lose its last line; the design leaves room below.
void fitWrappedLabels(QWidget *panel) {
  for (QLabel *label : panel->findChildren<QLabel *>()) {
    if (!label->wordWrap()) continue;
    const int needed = label->heightForWidth(label->width());
    if (needed > label->height()) label->resize(label->width(), needed);
  }
}

// The pictures of each kind, in kind order: its brick (which the column's
// cells show too), the brick lit up as the current block, and the title of
// its detail panel.
struct KindPictures {
  const char *brick, *highlight, *title;
};
constexpr KindPictures kKindPictures[kBlockKindCount] = {
    {"Para", "Para_H", "Para_T"},    {"Link", "Link_H", "Link_T"},    {"Image", "Image_H", "Image_T"},
    {"Heading", "Heading_H", "Heading_T"}, {"Email", "Email_H", "Email_T"}, {"Line", "Line_H", "Line_T"},
    {"SOUND", "SOUND_H", "SOUND_T"},
};

struct AlignRow {
  QToolButton *left, *center, *right, *ret;
};

template <typename Form>
QFrame *makePanel(QWidget *parent, Form &form, int x, int y) {
  auto *frame = new QFrame(parent);
  form.setupUi(frame);
  frame->move(x, y);
  frame->hide();
  return frame;
}

}  // namespace

TBuildStep::TBuildStep(QWidget *parent) : QWidget(parent) {
  ui.setupUi(this);
  setStepLook(this);

  pnlPara = makePanel(this, para, 338, 20);
  pnlLink = makePanel(this, link, 338, 20);
  pnlImage = makePanel(this, image, 338, 20);
  pnlHeading = makePanel(this, heading, 338, 20);
  pnlEmail = makePanel(this, email, 338, 20);
  pnlLine = makePanel(this, line, 338, 20);
  pnlSound = makePanel(this, sound, 339, 21);
  ui.pnlBlank->raise();
  ui.pnlBlank->show();

  const AlignRow rows[] = {
      {para.spdParaLeft, para.spdParaCenter, para.spdParaRight, para.spdParaReturn},
      {link.spdLinkLeft, link.spdLinkCenter, link.spdLinkRight, link.spdLinkReturn},
      {image.spdImageLeft, image.spdImageCenter, image.spdImageRight, image.spdImageReturn},
      {heading.spdHeadLeft, heading.spdHeadCenter, heading.spdHeadRight, heading.spdHeadReturn},
      {email.spdEmailLeft, email.spdEmailCenter, email.spdEmailRight, email.spdEmailReturn},
      {sound.spdSoundLeft, sound.spdSoundCenter, sound.spdSoundRight, sound.spdSoundReturn},
  };
  for (const AlignRow &row : rows) {
    setGlyph(row.left, kAlignLeftGlyph);
    setGlyph(row.center, kAlignCenterGlyph);
    setGlyph(row.right, kAlignRightGlyph);
    setGlyph(row.ret, kNewLineGlyph);
  }
  setGlyph(image.spdImgFile, kOpenFolderGlyph);
  setGlyph(sound.SpeedButton1, kOpenFolderGlyph);

  // The middle word of each example line is blue, like a link on a page.
  for (QLabel *blue : {link.lblLinkEG2, email.lblEmailEG2}) {
    QPalette pal = blue->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    blue->setPalette(pal);
  }

  fitWrappedLabels(this);

  // Enter starts a new line in the paragraph box; Tab still moves on.
  para.txtParagraph->setTabChangesFocus(true);

  timAnim.setInterval(10);
  timUp.setInterval(250);
  timDown.setInterval(250);
  timShredder.setInterval(100);
}

void TBuildStep::applyStrings() {
  const QString family = LoadStr(32);
  setStepFontName(this, family);
  for (QLabel *blue : {link.lblLinkEG2, email.lblEmailEG2}) {
    QFont f = blue->font();
    f.setFamilies({family});
    blue->setFont(f);
  }

  ui.lblBuildLeft->setText(LoadStr(5012));
  ui.lblBuildRight->setText(LoadStr(5013));
  ui.lblBuildBlocks->setText(LoadStr(5052));
  ui.lblDelete->setText(LoadStr(5053));
  for (QLabel *label : {ui.lblBuildLeft, ui.lblBuildRight, ui.lblBuildBlocks, ui.lblDelete}) label->adjustSize();
  // The hint over the detail panels ends where they end: sized to its text
  // from its design place it would run past them, so it moves left as far
  // as it needs (but not beyond their left edge).
  const QRect panels = ui.pnlBlank->geometry();
  QLabel *hint = ui.lblBuildLeft;
  if (hint->geometry().right() > panels.right())
    hint->move(std::max(panels.left(), panels.right() + 1 - hint->width()), hint->y());

  line.lblLine->setText(LoadStr(5014));
  line.lblLineDesc1->setText(LoadStr(5015));
  line.lblLineWidth->setText(LoadStr(5016));
  line.lblLineThick->setText(LoadStr(5017));
  para.lblParaPara->setText(LoadStr(5018));
  para.lblParaDesc->setText(LoadStr(5019));
  para.lblPara->setText(LoadStr(5024));

  const AlignRow rows[] = {
      {email.spdEmailLeft, email.spdEmailCenter, email.spdEmailRight, email.spdEmailReturn},
      {heading.spdHeadLeft, heading.spdHeadCenter, heading.spdHeadRight, heading.spdHeadReturn},
      {image.spdImageLeft, image.spdImageCenter, image.spdImageRight, image.spdImageReturn},
      {link.spdLinkLeft, link.spdLinkCenter, link.spdLinkRight, link.spdLinkReturn},
      {para.spdParaLeft, para.spdParaCenter, para.spdParaRight, para.spdParaReturn},
  };
  for (const AlignRow &row : rows) {
    row.left->setToolTip(LoadStr(5020));
    row.center->setToolTip(LoadStr(5021));
    row.right->setToolTip(LoadStr(5022));
    row.ret->setToolTip(LoadStr(5023));
  }

  link.lblLinkPre->setText(LoadStr(5025));
  link.lblLinkLink->setText(LoadStr(5026));
  link.lblLinkPost->setText(LoadStr(5027));
  link.lblLInkDesc->setText(LoadStr(5028));
  link.lblLinkURL->setText(LoadStr(5029));
  link.lblLinkEG1->setText(LoadStr(5030));
  link.lblLinkEG2->setText(LoadStr(5031));
  link.lblLinkEG3->setText(LoadStr(5032));

  image.lblImgFilename->setText(LoadStr(5033));
  image.lblImgHeight->setText(LoadStr(5034));
  image.lblImgWidth->setText(LoadStr(5035));
  image.lblImgAlt->setText(LoadStr(5036));
  image.lblImgURL->setText(LoadStr(5037));
  image.lblImgLink->setText(LoadStr(5038));
  image.lblImg->setText(LoadStr(5039));

  heading.lblHeadDesc->setText(LoadStr(5040));
  heading.lblHeadHeading->setText(LoadStr(5041));
  heading.lblHeadSize->setText(LoadStr(5042));
  heading.lblHead2->setText(LoadStr(5043));

  email.lblEmailAddr->setText(LoadStr(5044));
  email.lblEmailLink->setText(LoadStr(5045));
  email.lblEmailPost->setText(LoadStr(5046));
  email.lblEmailPre->setText(LoadStr(5047));
  email.lblEmailEG1->setText(LoadStr(5048));
  email.lblEmailEG2->setText(LoadStr(5049));
  email.lblEmailEG3->setText(LoadStr(5050));
  email.lblEmailDesc->setText(LoadStr(5051));

  fitWrappedLabels(this);

  // The design holds the same six items each; they are filled again so a
  // translated table shows its own.
  heading.cmbHeadSize->clear();
  for (int id = 23; id <= 28; ++id) heading.cmbHeadSize->addItem(LoadStr(id));
  line.cmbLineThick->clear();
  for (int id = 17; id <= 22; ++id) line.cmbLineThick->addItem(LoadStr(id));
}

void TBuildStep::applyPictures() {
  TryDrawBitmap(*ui.imgBackground, QStringLiteral("Page_Back"));
  const QList<TPictureBox *> all = bricks();
  TPictureBox *const titles[] = {para.imgParagraphT, link.imgLinkT, image.imgImageT, heading.imgHeadingT,
                                 email.imgEmailT,    line.imgLineT, sound.imgSoundT};
  for (int k = 0; k < kBlockKindCount; ++k) {
    TryDrawBitmap(*all[k], QString::fromLatin1(kKindPictures[k].brick));
    TryDrawBitmap(*titles[k], QString::fromLatin1(kKindPictures[k].title));
  }
  TryDrawBitmap(*ui.imgShredderBack, QStringLiteral("Page_BuzzBack"));
}

void TBuildStep::applyCursors(const QCursor &openHand) {
  for (TPictureBox *brick : bricks()) brick->setCursor(openHand);
}

QList<TPictureBox *> TBuildStep::bricks() const {
  return {ui.imgBrPara, ui.imgBrLink, ui.imgBrImage, ui.imgBrHeading, ui.imgBrEmail, ui.imgBrLine, ui.imgBrSound};
}

TPictureBox *TBuildStep::brickOfKind(TBlockKind kind) const {
  return IsBlockKind(kind) ? bricks().value(kind) : nullptr;
}

std::optional<TBlockKind> TBuildStep::kindOfBrick(const QWidget *brick) const {
  const qsizetype k = bricks().indexOf(brick);
  if (k < 0) return std::nullopt;
  return static_cast<TBlockKind>(k);
}

QString TBuildStep::highlightBitmap(TBlockKind kind) {
  return IsBlockKind(kind) ? QString::fromLatin1(kKindPictures[kind].highlight) : QString();
}

QList<QFrame *> TBuildStep::detailPanels() const {
  return {pnlPara, pnlLink, pnlImage, pnlHeading, pnlEmail, pnlLine, pnlSound, ui.pnlBlank};
}

}  // namespace vx

#include "window/BuildStep.h"

#include "ui_buildstep.h"
#include "ui_emailpanel.h"
#include "ui_headingpanel.h"
#include "ui_imagepanel.h"
#include "ui_linepanel.h"
#include "ui_linkpanel.h"
#include "ui_parapanel.h"
#include "ui_soundpanel.h"

#include "app/Strings.h"
#include "desktop/ArtPicture.h"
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
  const QIcon icon = ArtIcon(QString::fromLatin1(bitmap));
  if (icon.isNull()) return;
  button->setIcon(icon);
  button->setIconSize(Resources::bitmap(QString::fromLatin1(bitmap)).size());
}

// A caption that wraps onto more lines than its design height holds grows
// downwards rather than lose its last line; the design leaves room below.
void fitWrappedLabels(QWidget *panel) {
  // The search goes through all descendants, so one call on the step reaches the labels of every
  // panel. Labels only grow: one that was enlarged for a long text keeps that height when a
  // shorter text follows.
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
// The index is the block kind, in the same order as bricks() and the titles in applyPictures. Kind
// 2, for example, is "Image" here and imgBrImage there.
constexpr KindPictures kKindPictures[kBlockKindCount] = {
    {"Para", "Para_H", "Para_T"},    {"Link", "Link_H", "Link_T"},    {"Image", "Image_H", "Image_T"},
    {"Heading", "Heading_H", "Heading_T"}, {"Email", "Email_H", "Email_T"}, {"Line", "Line_H", "Line_T"},
    {"SOUND", "SOUND_H", "SOUND_T"},
};

// Makes one panel from its form. The frame belongs to `parent`, while `form` keeps the struct of
// control pointers and must outlive every use of them. The move comes after setupUi, which may set
// a geometry of its own, and the panel starts hidden.
template <typename Form>
QFrame *makePanel(QWidget *parent, std::unique_ptr<Form> &form, int x, int y) {
  form = std::make_unique<Form>();
  auto *frame = new QFrame(parent);
  form->setupUi(frame);
  frame->move(x, y);
  frame->hide();
  return frame;
}

}  // namespace

TBuildStep::TBuildStep(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::TBuildStep>()) {
  m_ui->setupUi(this);
  // The shredder's pictures are drawn in the toolbox picture's place.
  m_ui->imgShredderBack->setPlacedOver(m_ui->imgBackground);
  m_ui->imgShredder->setPlacedOver(m_ui->imgBackground);
  setStepLook(this);

  pnlPara = makePanel(this, m_para, 338, 20);
  pnlLink = makePanel(this, m_link, 338, 20);
  pnlImage = makePanel(this, m_image, 338, 20);
  pnlHeading = makePanel(this, m_heading, 338, 20);
  pnlEmail = makePanel(this, m_email, 338, 20);
  pnlLine = makePanel(this, m_line, 338, 20);
  pnlSound = makePanel(this, m_sound, 339, 21);
  pnlBlank = m_ui->pnlBlank;
  pnlBlank->raise();
  pnlBlank->show();

  const AlignRow rows[] = {
      {m_para->spdParaLeft, m_para->spdParaCenter, m_para->spdParaRight, m_para->spdParaReturn},
      {m_link->spdLinkLeft, m_link->spdLinkCenter, m_link->spdLinkRight, m_link->spdLinkReturn},
      {m_image->spdImageLeft, m_image->spdImageCenter, m_image->spdImageRight, m_image->spdImageReturn},
      {m_heading->spdHeadLeft, m_heading->spdHeadCenter, m_heading->spdHeadRight, m_heading->spdHeadReturn},
      {m_email->spdEmailLeft, m_email->spdEmailCenter, m_email->spdEmailRight, m_email->spdEmailReturn},
      {m_sound->spdSoundLeft, m_sound->spdSoundCenter, m_sound->spdSoundRight, m_sound->spdSoundReturn},
  };
  for (const AlignRow &row : rows) {
    setGlyph(row.left, kAlignLeftGlyph);
    setGlyph(row.center, kAlignCenterGlyph);
    setGlyph(row.right, kAlignRightGlyph);
    setGlyph(row.newLine, kNewLineGlyph);
  }
  setGlyph(m_image->spdImgFile, kOpenFolderGlyph);
  setGlyph(m_sound->SpeedButton1, kOpenFolderGlyph);

  // The middle word of each example line is blue, like a link on a page.
  for (QLabel *blue : {m_link->lblLinkEG2, m_email->lblEmailEG2}) {
    QPalette pal = blue->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    blue->setPalette(pal);
  }

  fitWrappedLabels(this);

  // Enter starts a new line in the paragraph box; Tab still moves on.
  m_para->txtParagraph->setTabChangesFocus(true);

  timAnim.setInterval(10);
  timUp.setInterval(250);
  timDown.setInterval(250);
  // The shredder's frames follow each other at this pace whenever it runs.
  timShredder.setInterval(125);
  connect(&timShredder, &QTimer::timeout, this, &TBuildStep::timShredderTimer);
}

// Defined here, where the forms' headers are included, because a unique_ptr can only delete a
// complete type.
TBuildStep::~TBuildStep() = default;

void TBuildStep::applyStrings() {
  const QString family = LoadStr(32);
  setStepFontName(this, family);
  for (QLabel *blue : {m_link->lblLinkEG2, m_email->lblEmailEG2}) {
    QFont f = blue->font();
    f.setFamilies({family});
    blue->setFont(f);
  }

  m_ui->lblBuildLeft->setText(LoadStr(5012));
  m_ui->lblBuildRight->setText(LoadStr(5013));
  m_ui->lblBuildBlocks->setText(LoadStr(5052));
  m_ui->lblDelete->setText(LoadStr(5053));
  for (QLabel *label : {m_ui->lblBuildLeft, m_ui->lblBuildRight, m_ui->lblBuildBlocks, m_ui->lblDelete}) label->adjustSize();
  // The toolbox's captions lie on its tray, drawn 97 pixels wide: a longer
  // text would run onto the page's rings (the screenshot tool's check of
  // clipped texts reads this room).
  for (QLabel *label : {m_ui->lblBuildBlocks, m_ui->lblDelete})
    label->setProperty("textRoom", QRect(0, 0, 97, m_ui->imgBackground->height()));
  // The hint over the detail panels ends where they end: sized to its text
  // from its design place it would run past them, so it moves left as far
  // as it needs (but not beyond their left edge).
  const QRect panels = m_ui->pnlBlank->geometry();
  QLabel *hint = m_ui->lblBuildLeft;
  if (hint->geometry().right() > panels.right())
    hint->move(std::max(panels.left(), panels.right() + 1 - hint->width()), hint->y());

  m_line->lblLine->setText(LoadStr(5014));
  m_line->lblLineDesc1->setText(LoadStr(5015));
  m_line->lblLineWidth->setText(LoadStr(5016));
  m_line->lblLineThick->setText(LoadStr(5017));
  m_para->lblParaPara->setText(LoadStr(5018));
  m_para->lblParaDesc->setText(LoadStr(5019));
  m_para->lblPara->setText(LoadStr(5024));

  const AlignRow rows[] = {
      {m_email->spdEmailLeft, m_email->spdEmailCenter, m_email->spdEmailRight, m_email->spdEmailReturn},
      {m_heading->spdHeadLeft, m_heading->spdHeadCenter, m_heading->spdHeadRight, m_heading->spdHeadReturn},
      {m_image->spdImageLeft, m_image->spdImageCenter, m_image->spdImageRight, m_image->spdImageReturn},
      {m_link->spdLinkLeft, m_link->spdLinkCenter, m_link->spdLinkRight, m_link->spdLinkReturn},
      {m_para->spdParaLeft, m_para->spdParaCenter, m_para->spdParaRight, m_para->spdParaReturn},
  };
  for (const AlignRow &row : rows) {
    row.left->setToolTip(LoadStr(5020));
    row.center->setToolTip(LoadStr(5021));
    row.right->setToolTip(LoadStr(5022));
    row.newLine->setToolTip(LoadStr(5023));
  }

  m_link->lblLinkPre->setText(LoadStr(5025));
  m_link->lblLinkLink->setText(LoadStr(5026));
  m_link->lblLinkPost->setText(LoadStr(5027));
  m_link->lblLInkDesc->setText(LoadStr(5028));
  m_link->lblLinkURL->setText(LoadStr(5029));
  m_link->lblLinkEG1->setText(LoadStr(5030));
  m_link->lblLinkEG2->setText(LoadStr(5031));
  m_link->lblLinkEG3->setText(LoadStr(5032));

  m_image->lblImgFilename->setText(LoadStr(5033));
  m_image->lblImgHeight->setText(LoadStr(5034));
  m_image->lblImgWidth->setText(LoadStr(5035));
  m_image->lblImgAlt->setText(LoadStr(5036));
  m_image->lblImgURL->setText(LoadStr(5037));
  m_image->lblImgLink->setText(LoadStr(5038));
  m_image->lblImg->setText(LoadStr(5039));

  m_heading->lblHeadDesc->setText(LoadStr(5040));
  m_heading->lblHeadHeading->setText(LoadStr(5041));
  m_heading->lblHeadSize->setText(LoadStr(5042));
  m_heading->lblHead2->setText(LoadStr(5043));

  m_email->lblEmailAddr->setText(LoadStr(5044));
  m_email->lblEmailLink->setText(LoadStr(5045));
  m_email->lblEmailPost->setText(LoadStr(5046));
  m_email->lblEmailPre->setText(LoadStr(5047));
  m_email->lblEmailEG1->setText(LoadStr(5048));
  m_email->lblEmailEG2->setText(LoadStr(5049));
  m_email->lblEmailEG3->setText(LoadStr(5050));
  m_email->lblEmailDesc->setText(LoadStr(5051));

  fitWrappedLabels(this);

  // The design holds the same six items each; they are filled again so a
  // translated table shows its own.
  // Each item carries its English text, which the block keeps: a page file
  // holds the same words whatever language the program spoke.
  m_heading->cmbHeadSize->clear();
  for (int id = 23; id <= 28; ++id) m_heading->cmbHeadSize->addItem(LoadStr(id), SourceStr(id));
  m_line->cmbLineThick->clear();
  for (int id = 17; id <= 22; ++id) m_line->cmbLineThick->addItem(LoadStr(id), SourceStr(id));
}

void TBuildStep::applyPictures() {
  TryDrawBitmap(*m_ui->imgBackground, QStringLiteral("Page_Back"));
  const QList<TPictureBox *> all = bricks();
  TPictureBox *const titles[] = {m_para->imgParagraphT, m_link->imgLinkT, m_image->imgImageT, m_heading->imgHeadingT,
                                 m_email->imgEmailT,    m_line->imgLineT, m_sound->imgSoundT};
  // One index serves the brick, its title and the names of both pictures, so `titles` must keep
  // the kind order too.
  for (int k = 0; k < kBlockKindCount; ++k) {
    TryDrawBitmap(*all[k], QString::fromLatin1(kKindPictures[k].brick));
    TryDrawBitmap(*titles[k], QString::fromLatin1(kKindPictures[k].title));
  }
  TryDrawBitmap(*m_ui->imgShredderBack, QStringLiteral("Page_BuzzBack"));
}

void TBuildStep::applyCursors(const QCursor &openHand) {
  for (TPictureBox *brick : bricks()) brick->setCursor(openHand);
}

// The position in this list is the block kind; brickOfKind and kindOfBrick both convert by it.
QList<TPictureBox *> TBuildStep::bricks() const {
  return {m_ui->imgBrPara, m_ui->imgBrLink, m_ui->imgBrImage, m_ui->imgBrHeading, m_ui->imgBrEmail, m_ui->imgBrLine, m_ui->imgBrSound};
}

TPictureBox *TBuildStep::brickOfKind(TBlockKind kind) const {
  // Null for a value that is no block kind.
  return IsBlockKind(kind) ? bricks().value(kind) : nullptr;
}

std::optional<TBlockKind> TBuildStep::kindOfBrick(const QWidget *brick) const {
  // Compared by pointer, so any other widget, or null, is not found and gives nullopt.
  // imgBrHeading, at position 3, gives kind 3.
  const qsizetype k = bricks().indexOf(brick);
  if (k < 0) return std::nullopt;
  return static_cast<TBlockKind>(k);
}

QString TBuildStep::highlightBitmap(TBlockKind kind) {
  // The check comes before the lookup because the table is a plain array and an index outside it
  // would be undefined behaviour. No kind gives an empty name.
  return IsBlockKind(kind) ? QString::fromLatin1(kKindPictures[kind].highlight) : QString();
}

QList<QFrame *> TBuildStep::detailPanels() const {
  // In kind order with the blank panel last, so a kind is also the index of its panel and index 7
  // is the blank one.
  return {pnlPara, pnlLink, pnlImage, pnlHeading, pnlEmail, pnlLine, pnlSound, pnlBlank};
}

// The panel whose pixels TBuildArea's geometry is given in: row 2, for instance, has its top at 2
// * 31 + 1 = 63.
QWidget *TBuildStep::column() const { return m_ui->pnlToolBox; }

int TBuildStep::shredderWordsTop() const { return m_ui->lblDelete->y(); }

QScrollBar *TBuildStep::scrollBar() const { return m_ui->ScrollBar1; }

// isHidden tells whether the label itself was hidden; isVisible would also be false whenever the
// step as a whole is not on screen.
bool TBuildStep::hintShown() const { return !m_ui->lblBuildRight->isHidden(); }

void TBuildStep::setHintShown(bool shown) { m_ui->lblBuildRight->setVisible(shown); }

void TBuildStep::raiseShredder() {
  // The backdrop goes up first, so that the animated picture ends above it.
  m_ui->imgShredderBack->raise();
  m_ui->imgShredder->raise();
}

void TBuildStep::startShredder() {
  // Starting during a run begins again at the first frame, and start() also restarts the interval.
  // The first picture appears one interval later, not at once.
  m_shredderFrame = 0;
  timShredder.start();
}

void TBuildStep::timShredderTimer() {
  TPictureBox *shredder = m_ui->imgShredder;
  // Counts 0 to 7 draw Page_Buzz1 to Page_Buzz8. The ninth tick finds 8, hides the picture, leaves
  // the backdrop on top and stops, so a run lasts 9 * 125 = 1125 ms.
  if (m_shredderFrame == 8) {
    m_ui->imgShredderBack->raise();
    shredder->hide();
    m_shredderFrame = 0;
    timShredder.stop();
  } else {
    shredder->show();
    TryDrawBitmap(*shredder, QStringLiteral("Page_Buzz%1").arg(m_shredderFrame + 1));
    ++m_shredderFrame;
  }
  // Drawn at once rather than at the next pass of the event loop, so a frame isn't merged with a
  // later one when the program is busy.
  shredder->repaint();
}

// The struct is filled by position, here and in the functions below, so the order must match its
// fields: two controls of one type could be swapped without a compile error. Note that underline
// comes before italic. The pointers stay owned by the panel.
ParaControls TBuildStep::para() const {
  const Ui::TParaPanel &f = *m_para;
  return {f.txtParagraph, f.spdBold, f.spdUnderLine, f.spdItalic,
          {f.spdParaLeft, f.spdParaCenter, f.spdParaRight, f.spdParaReturn}};
}

LinkControls TBuildStep::link() const {
  const Ui::TLinkPanel &f = *m_link;
  return {f.txtLinkPre, f.txtLinkURL, f.txtLinkLink, f.txtLinkPost,
          {f.spdLinkLeft, f.spdLinkCenter, f.spdLinkRight, f.spdLinkReturn}};
}

ImageControls TBuildStep::image() const {
  const Ui::TImagePanel &f = *m_image;
  return {f.txtImgFileName, f.txtImgHeight, f.txtImgWidth, f.txtImgDesc, f.txtImgLink, f.spdImgFile,
          {f.spdImageLeft, f.spdImageCenter, f.spdImageRight, f.spdImageReturn}};
}

HeadingControls TBuildStep::heading() const {
  const Ui::THeadingPanel &f = *m_heading;
  // The size box comes first here, before the text.
  return {f.cmbHeadSize, f.txtHeading, f.spdHeadBold, f.spdHeadUnderline, f.spdHeadItalic,
          {f.spdHeadLeft, f.spdHeadCenter, f.spdHeadRight, f.spdHeadReturn}};
}

EmailControls TBuildStep::email() const {
  const Ui::TEmailPanel &f = *m_email;
  return {f.txtEmailPre, f.txtEmail, f.txtEmailLink, f.txtEmailPost,
          {f.spdEmailLeft, f.spdEmailCenter, f.spdEmailRight, f.spdEmailReturn}};
}

// The line panel has no row of alignment buttons, so its struct ends with the two controls.
LineControls TBuildStep::line() const { return {m_line->txtLineWidth, m_line->cmbLineThick}; }

SoundControls TBuildStep::sound() const {
  const Ui::TSoundPanel &f = *m_sound;
  return {f.txtSoundFileName, f.SpeedButton1, f.btnTestSound,
          {f.spdSoundLeft, f.spdSoundCenter, f.spdSoundRight, f.spdSoundReturn}};
}

}  // namespace vx

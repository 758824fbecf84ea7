/*
 * Puts a three-page wizard on screen for a list of page styles and passes what the user does to
 * m_wizard, which holds the working copy and decides which page and buttons come next. A click or
 * edit goes to m_wizard first; the controls are then filled again from it, and showState matches
 * the page and buttons to its answers. Filling the controls sets off the same signals as typing,
 * so the fill methods raise m_filling while they write, and the handlers use it to tell the two
 * apart. The styles file is written only from FinishClick, after a Yes, while the sample page is a
 * separate file rewritten at each drawing.
 */
#include "document/ui/StyleWizardDialog.h"

#include "app/Strings.h"
#include "app/ui/DialogLook.h"
#include "desktop/HelpEngine.h"
#include "desktop/MessageBox.h"
#include "platform/Resources.h"
#include "platform/SafeFile.h"
#include "ui_stylewizard.h"
#include "desktop/ArtPicture.h"

#include <QPixmap>
#include <QPainter>
#include <QScopedValueRollback>

namespace vx {

namespace {

constexpr int kHelpTopic = 31;
const QColor kSilver(0xC0, 0xC0, 0xC0);

// TColor keeps red in the lowest byte, then green, then blue: 0xC08040 gives red 0x40, green 0x80
// and blue 0xC0. Bits above the lowest 24 are ignored.
QColor toQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// The reverse of toQColor, with the same byte order. An alpha value is dropped, since TColor gets
// only the three colour bytes here.
TColor fromQColor(const QColor &c) {
  return TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16;
}

}  // namespace

TfrmStyleWiz::TfrmStyleWiz(const QList<TStyleChunk> &styles, const QString &htmlFolder, const QString &stylesFile,
                           QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::TfrmStyleWiz>()),
      m_wizard(styles),
      m_htmlFolder(htmlFolder),
      m_stylesFile(stylesFile) {
  // Creates the controls m_ui points to, so it has to run before anything below touches them.
  m_ui->setupUi(this);
  SetDialogLook(this);
  setFixedSize(417, 295);
  m_ui->pageWizard->setCurrentWidget(m_ui->tabFirst);
  SetDialogFont(m_ui->lblIntro1, 12, true);

  // The sample: a small page without scroll bars or selection.
  THtmlViewer *sample = m_ui->ctlSample;
  sample->setBaseFolder(m_htmlFolder);
  sample->setScrollBars(false);
  sample->setTextSelectable(false);
  sample->setBorder(true);
  sample->setDefaultBackground(kSilver);
  sample->setDefaultFontName(LoadStr(32));
  sample->setDefaultFontSize(15);
  sample->setPreFontName(QStringLiteral("Courier New"));
  sample->viewport()->setCursor(Qt::ArrowCursor);

  applyStrings();
  applyPictures();

  // A radio button also emits toggled when it loses its mark. Acting only on `on` sets the mode
  // once per change, from the button just chosen.
  connect(m_ui->radAdd, &QRadioButton::toggled, this, [this](bool on) {
    if (on) m_wizard.SetMode(TStyleWizard::Mode::Add);
  });
  connect(m_ui->radModify, &QRadioButton::toggled, this, [this](bool on) {
    if (on) m_wizard.SetMode(TStyleWizard::Mode::Change);
  });
  connect(m_ui->radDelete, &QRadioButton::toggled, this, [this](bool on) {
    if (on) m_wizard.SetMode(TStyleWizard::Mode::Delete);
  });
  connect(m_ui->btnNext, &QPushButton::clicked, this, &TfrmStyleWiz::NextClick);
  connect(m_ui->btnBack, &QPushButton::clicked, this, &TfrmStyleWiz::BackClick);
  connect(m_ui->btnFinish, &QPushButton::clicked, this, &TfrmStyleWiz::FinishClick);
  // reject is virtual, so Cancel reaches this class's own version and its question about unsaved
  // changes.
  connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_ui->btnHelp, &QPushButton::clicked, this, [] { HelpEngine::instance().showTopic(kHelpTopic); });

  connect(m_ui->txtName, &QLineEdit::textChanged, this,
          [this](const QString &text) { m_wizard.SetName(text.toUtf8(), m_filling); });
  // Typing, clearing and choosing a picture all arrive here. During a fill the drawing is skipped,
  // as the methods that fill the details page for display draw the sample themselves afterwards.
  connect(m_ui->txtImage, &QLineEdit::textChanged, this, [this](const QString &text) {
    m_wizard.SetBackground(text.toUtf8(), m_filling);
    if (!m_filling) DrawSample();
  });
  connect(m_ui->btnImage, &QToolButton::clicked, this, &TfrmStyleWiz::choosePicture);
  connect(m_ui->btnClearImage, &QPushButton::clicked, this, [this] { m_ui->txtImage->clear(); });
  const std::pair<QToolButton *, TStyleWizard::Colour> swatches[] = {
      {m_ui->swBgColour, TStyleWizard::Colour::Background}, {m_ui->swText, TStyleWizard::Colour::Text},
      {m_ui->swLink, TStyleWizard::Colour::Link},           {m_ui->swALink, TStyleWizard::Colour::ActiveLink},
      {m_ui->swVLink, TStyleWizard::Colour::VisitedLink},
  };
  for (const auto &[swatch, which] : swatches) {
    // A plain copy, because a lambda cannot capture a structured binding before C++20. It is
    // captured by value, since the handler runs long after the loop has ended.
    const TStyleWizard::Colour colour = which;
    connect(swatch, &QToolButton::clicked, this, [this, colour] { chooseColour(colour); });
  }

  // A style picked on the list page by the user becomes the current one;
  // the selection the dialog moves itself does not, nor the current row the
  // list takes with the focus, which nobody chose.
  connect(m_ui->lstStyles, &QListWidget::itemSelectionChanged, this, [this] {
    const int row = chosenRow();
    // Losing the selection emits this signal too, and then there is no row to pick.
    if (m_filling || row < 0) return;
    m_wizard.PickStyle(row);
    fillDetails();
  });
  connect(m_ui->spbUp, &QToolButton::clicked, this, [this] {
    // The result is the row to select after the move, or nothing, in which case the list stays as
    // it is. fillList selects that row under m_filling, so the move does not count as picking a
    // style.
    if (const auto row = m_wizard.MoveUp(chosenRow())) fillList(*row);
  });
  connect(m_ui->spbDown, &QToolButton::clicked, this, [this] {
    if (const auto row = m_wizard.MoveDown(chosenRow())) fillList(*row);
  });
  connect(m_ui->btnDelete, &QPushButton::clicked, this, [this] {
    if (!m_wizard.Delete(chosenRow())) return;
    // The rebuilt list has no selection, so a second press of Delete passes -1 until the user
    // chooses again.
    fillList(-1);
    fillDetails();
  });

  // The first fill comes after the connections, so the starting texts do reach m_wizard, but
  // marked as filling and not as edits.
  fillList(-1);
  fillDetails();
  showState();
}

// Defined here because the header only declares Ui::TfrmStyleWiz, and unique_ptr needs the
// complete type to delete it.
TfrmStyleWiz::~TfrmStyleWiz() = default;

void TfrmStyleWiz::applyStrings() {
  setWindowTitle(LoadStr(500));
  m_ui->lblIntro1->setText(LoadStr(501));
  m_ui->lblIntro2->setText(LoadStr(502));
  m_ui->lblNextHint->setText(LoadStr(503));
  m_ui->lblHelpHint->setText(LoadStr(504));
  m_ui->radModify->setText(LoadStr(505));
  m_ui->radAdd->setText(LoadStr(506));
  m_ui->radDelete->setText(LoadStr(507));
  m_ui->lblName->setText(LoadStr(508));
  m_ui->grpBackground->setTitle(LoadStr(509));
  m_ui->lblBgColour->setText(LoadStr(510));
  m_ui->lblImage->setText(LoadStr(511));
  m_ui->btnClearImage->setText(LoadStr(512));
  m_ui->lblText->setText(LoadStr(513));
  m_ui->lblALink->setText(LoadStr(514));
  m_ui->lblVLink->setText(LoadStr(515));
  m_ui->lblLink->setText(LoadStr(516));
  m_ui->lblFinishHint->setText(LoadStr(517));
  m_ui->lblModifyHint->setText(LoadStr(518));
  m_ui->lblListDesc->setText(LoadStr(520));
  m_ui->grpColours->setTitle(LoadStr(525));
  m_ui->btnHelp->setText(LoadStr(8));
  m_ui->btnBack->setText(LoadStr(1));
  m_ui->btnNext->setText(LoadStr(0));
  m_ui->btnFinish->setText(LoadStr(3));
  m_ui->btnCancel->setText(LoadStr(7));
  m_ui->btnDelete->setText(LoadStr(9));
  // Comes after the captions are set, because the fitted width depends on them.
  for (QWidget *w : {static_cast<QWidget *>(m_ui->radAdd), static_cast<QWidget *>(m_ui->radModify),
                     static_cast<QWidget *>(m_ui->radDelete)})
    FitWidthAboutCentre(w);
}

void TfrmStyleWiz::applyPictures() {
  // A picture that is not among the resources leaves its place empty.
  ShowArt(m_ui->imgWizard, QStringLiteral("Wizard_Style"));
  const std::pair<QToolButton *, const char *> glyphs[] = {
      {m_ui->spbUp, "Arrow_Up"}, {m_ui->spbDown, "Arrow_Down"}, {m_ui->btnImage, "Glyph_Folder"}};
  // Without its icon a button would be blank, so it gets "...", "^" or "v" as text instead.
  for (const auto &[button, name] : glyphs) {
    const QIcon glyph = ArtIcon(QString::fromLatin1(name));
    if (!glyph.isNull())
      button->setIcon(glyph);
    else
      button->setText(button == m_ui->btnImage ? QStringLiteral("...") : button == m_ui->spbUp ? QStringLiteral("^")
                                                                                               : QStringLiteral("v"));
  }
}

void TfrmStyleWiz::showEvent(QShowEvent *event) {
  CentreOnScreen(this);
  QDialog::showEvent(event);
}

// Must follow each step that may change the wizard's page. Any page other than Details and List
// shows the first tab. Finish and Next replace each other, and the one shown becomes the default
// button, so Enter works the button the user can see.
void TfrmStyleWiz::showState() {
  QWidget *page = m_ui->tabFirst;
  if (m_wizard.CurrentPage() == TStyleWizard::Page::Details) page = m_ui->tabDetails;
  if (m_wizard.CurrentPage() == TStyleWizard::Page::List) page = m_ui->tabList;
  m_ui->pageWizard->setCurrentWidget(page);
  m_ui->btnBack->setEnabled(m_wizard.BackEnabled());
  m_ui->btnFinish->setVisible(m_wizard.FinishShown());
  m_ui->btnNext->setVisible(!m_wizard.FinishShown());
  (m_wizard.FinishShown() ? m_ui->btnFinish : m_ui->btnNext)->setDefault(true);
  m_ui->btnDelete->setVisible(m_wizard.DeleteShown());
  m_ui->lblModifyHint->setVisible(m_wizard.ModifyHintShown());
  m_ui->lblFinishHint->setVisible(m_wizard.FinishHintShown());
}

int TfrmStyleWiz::chosenRow() const {
  const QList<QListWidgetItem *> chosen = m_ui->lstStyles->selectedItems();
  return chosen.isEmpty() ? -1 : m_ui->lstStyles->row(chosen.first());
}

// Any answer but Yes returns before the base class is called, which leaves the dialog open. No is
// the default, so a hasty Enter keeps the changes.
void TfrmStyleWiz::reject() {
  if (m_wizard.Changed() &&
      MessageDlg(LoadStr(36), MsgType::Confirmation, mbYesNo | mbDefaultNo, 0, LoadStr(500)) != mrYes)
    return;
  QDialog::reject();
}

void TfrmStyleWiz::NextClick() {
  // When the wizard refuses the step, the message is shown and showState is not reached, so the
  // same page stays up.
  if (!m_wizard.Next(chosenRow())) {
    ShowMessage(LoadStr(521));
    return;
  }
  if (m_wizard.CurrentPage() == TStyleWizard::Page::Details) {
    // The current style may differ from the one last shown, so the controls and the sample are
    // renewed before the page appears.
    fillDetails();
    DrawSample();
  }
  showState();
  if (m_wizard.CurrentPage() == TStyleWizard::Page::Details) m_ui->txtName->setFocus();
}

void TfrmStyleWiz::BackClick() {
  // Only the count is compared: 5 styles before and 4 after means one was taken back. With equal
  // counts the list is left alone and keeps its selection.
  const int rows = static_cast<int>(m_wizard.Working().size());
  m_wizard.Back();
  // Going back from adding may take back a nameless style added before.
  if (rows != m_wizard.Working().size()) fillList(-1);
  showState();
}

// NeedName keeps the dialog open at the name box, Close accepts without a question, and Ask goes
// on to the save question below the switch.
void TfrmStyleWiz::FinishClick() {
  switch (m_wizard.Finish()) {
    case TStyleWizard::FinishStep::NeedName:
      ShowMessage(LoadStr(522));
      m_ui->txtName->setFocus();
      return;
    case TStyleWizard::FinishStep::Close:
      accept();
      return;
    case TStyleWizard::FinishStep::Ask:
      break;
  }
  // The new style may have joined the list.
  fillList(chosenRow());
  switch (MessageDlg(LoadStr(523), MsgType::Custom, mbYesNoCancel, 0, LoadStr(524))) {
    case mrYes:
      // A list that could not be written keeps the dialog open, so the
      // user's work is not lost with it.
      if (!SaveStyleList()) {
        MessageDlg(LoadStr(526), MsgType::Error, mbOK);
        return;
      }
      accept();
      return;
    // No also ends in accept, so an accepted result does not tell the caller that the file was
    // written.
    case mrNo:
      accept();
      return;
    default:
      return;
  }
}

bool TfrmStyleWiz::SaveStyleList() {
  TStyleList list;
  list.Styles = m_wizard.Working();
  return list.SaveStyles(m_stylesFile);
}

// Row n of the list is style n of Working(), and the row numbers handed to the wizard rely on it,
// so the list must not be sorted or filtered by itself. A `selected` outside the list, such as -1,
// leaves nothing selected.
void TfrmStyleWiz::fillList(int selected) {
  // Clearing and selecting emit itemSelectionChanged. The rollback restores the flag's earlier
  // value on leaving.
  const QScopedValueRollback filling(m_filling, true);
  QListWidget *list = m_ui->lstStyles;
  list->clear();
  for (const TStyleChunk &s : m_wizard.Working()) list->addItem(QString::fromUtf8(s.Name));
  if (selected >= 0 && selected < list->count()) list->setCurrentRow(selected);
}

// setText sends a changed name or picture back to m_wizard through textChanged, with m_filling
// true. The sample is not drawn here; callers that need it call DrawSample afterwards.
void TfrmStyleWiz::fillDetails() {
  const QScopedValueRollback filling(m_filling, true);
  const TStyleChunk &s = m_wizard.Current();
  m_ui->txtName->setText(QString::fromUtf8(s.Name));
  m_ui->txtImage->setText(QString::fromUtf8(s.Background));
  drawSwatch(m_ui->swBgColour, s.BgColor);
  drawSwatch(m_ui->swText, s.TextColor);
  drawSwatch(m_ui->swLink, s.LinkColor);
  drawSwatch(m_ui->swALink, s.ALinkColor);
  drawSwatch(m_ui->swVLink, s.VLinkColor);
}

void TfrmStyleWiz::drawSwatch(QToolButton *swatch, TColor colour) {
  QPixmap pix(swatch->iconSize());
  pix.fill(toQColor(colour));
  QPainter p(&pix);
  p.setPen(QColor(0x40, 0x40, 0x40));
  // A one-pixel outline reaches one pixel past the rectangle's width and height. On a 16 by 16
  // icon the rectangle is made 15 by 15, so the right and bottom edges fall on the last pixels.
  p.drawRect(pix.rect().adjusted(0, 0, -1, -1));
  // Painting has to end before the pixmap is handed to the icon.
  p.end();
  swatch->setIcon(QIcon(pix));
  // The tip shows the colour in HTML order, red first: TColor 0x0000FF reads "#FF0000".
  swatch->setToolTip(toQColor(colour).name().toUpper());
}

void TfrmStyleWiz::chooseColour(TStyleWizard::Colour which) {
  const auto chosen = ChooseColor(toQColor(TStyleWizard::ColourOf(m_wizard.Current(), which)), this);
  if (!chosen) return;
  // The false marks this as the user's edit and not a fill. The swatch changes only when
  // fillDetails reads the style back.
  m_wizard.SetColour(which, fromQColor(*chosen), false);
  fillDetails();
  DrawSample();
}

void TfrmStyleWiz::choosePicture() {
  FileChoice choice;
  choice.title = LoadStr(527);
  choice.folder = m_htmlFolder + QStringLiteral("/backgrnd");
  // Every kind a page may show first: the shipped backgrounds are PNG, and
  // a chooser on JPG alone showed their folder empty.
  choice.filter = QtFileFilter(LoadStr(528));
  choice.mustExist = true;
  const auto file = ChooseOpenFile(choice, this);
  // Cancelling the chooser leaves the present picture as it was.
  if (!file) return;
  // The box's change sets the style's picture and draws the sample.
  m_ui->txtImage->setText(QString::fromUtf8(TStyleWizard::AdoptBackground(*file, m_htmlFolder)));
}

// Each drawing overwrites the same file in the HTML folder, and this happens at each typed change
// of the picture box. Both branches show the same HTML.
void TfrmStyleWiz::DrawSample() {
  const QByteArray html = m_wizard.SampleHTML();
  const QString file = m_htmlFolder + QLatin1Char('/') + QString::fromLatin1(kSampleFile);
  // A sample file that cannot be written is no reason to show nothing.
  if (WriteFileAtomically(file, html))
    m_ui->ctlSample->LoadFromFile(file);
  else
    m_ui->ctlSample->LoadFromString(html);
}

}  // namespace vx

#include "window/DetailPanels.h"

#include "app/Helpers.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "app/ui/FileChoosers.h"
#include "desktop/MessageBox.h"
#include "desktop/SoundPlayer.h"
#include "document/WebPage.h"
#include "platform/FileLookup.h"
#include "platform/SafeFile.h"
#include "window/AppEvents.h"
#include "window/BuildStep.h"
#include "window/Cursors.h"
#include "window/MainWindow.h"
#include "window/PageUndo.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

#include <cerrno>
#include <limits>
#include <optional>

namespace vx {

namespace {

QString shown(const QByteArray &field) { return QString::fromUtf8(field); }

// A size or thickness list: the block keeps an item's English text (its
// data), shown in the program's language; a text typed in another
// language's words (an older page) is found by its shown text.
QByteArray storedItem(const QComboBox *box) {
  const QVariant source = box->currentData();
  return (source.isValid() ? source.toString() : box->currentText()).toUtf8();
}

int itemOf(const QComboBox *box, const QByteArray &field) {
  const int item = box->findData(shown(field));
  return item >= 0 ? item : box->findText(shown(field));
}

// An edit box's change operation runs when its text changes, also when the
// program sets it, but not for the text it already holds.
void setBoxText(QLineEdit *box, const QByteArray &field) {
  const QString text = shown(field);
  if (box->text() != text) box->setText(text);
}

// The paragraph keeps its lines apart with CR LF; the box with LF alone.
QString paragraphShown(const QByteArray &text) {
  QByteArray lines = text;
  lines.replace("\r\n", "\n");
  return QString::fromUtf8(lines);
}

QByteArray paragraphStored(const QString &text) {
  QByteArray bytes = text.toUtf8();
  bytes.replace("\n", "\r\n");
  return bytes;
}

void clearFontStyle(QWidget *box) {
  QFont f = box->font();
  f.setUnderline(false);
  f.setItalic(false);
  f.setBold(false);
  box->setFont(f);
}

void showStyles(QWidget *box, const QToolButton *bold, const QToolButton *underline, const QToolButton *italic) {
  QFont f = box->font();
  f.setUnderline(underline->isChecked());
  f.setItalic(italic->isChecked());
  f.setBold(bold->isChecked());
  box->setFont(f);
}

bool samePath(const QString &a, const QString &b) {
  if (a == b) return true;
  const QString ca = QFileInfo(a).canonicalFilePath();
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The chosen file's name without its folder and without spaces, in lower
// case: the name it gets in the HTML folder.
QString targetName(const QString &chosen) {
  QString name = QFileInfo(chosen).fileName();
  name.remove(QLatin1Char(' '));
  return name.toLower();
}

// Where a file in the HTML folder is, as a block stores it: "graphics/a.jpg".
QString relativeToHTMLFolder(const QString &target) {
  return MakeRelativePath(HTMLFolder().toLower() + QStringLiteral("/shouser"), target.toLower()).toLower();
}

// Copies the user's chosen file to its place in the HTML folder, unless it
// is that file already. False (errno telling why) when the copy failed.
bool copyInto(const QString &chosen, const QString &target) {
  if (samePath(chosen, target)) return true;
  errno = 0;
  return CopyFileAtomically(chosen, target);
}

// Says that the chosen file could not be put into `folder`, and the
// system's reason.
void reportCopyFailure(int text, const QString &chosen, const QString &folder, int error) {
  if (error == 0) error = EIO;
  MessageDlg(LoadStr(text).arg(QFileInfo(chosen).fileName(), QDir::toNativeSeparators(folder), errnoText(error)),
             MsgType::Error, mbOK);
}

// The folder `name` of the HTML folder, made (one level) when missing.
QString htmlSubfolder(const char *name) {
  const QString folder = JoinPath(HTMLFolder(), QString::fromLatin1(name));
  if (!QFileInfo(folder).isDir()) QDir(HTMLFolder()).mkdir(QString::fromLatin1(name));
  return folder;
}

}  // namespace

TDetailPanels::PanelRow TDetailPanels::panelRow(TBlockKind kind, const AlignRow &row) {
  return {kind, row.left, row.center, row.right, row.newLine};
}

TDetailPanels::TDetailPanels(TfrmMain &window, TBuildStep &step)
    : QObject(&window),
      m_window(window),
      m_step(step),
      m_rows{panelRow(bkPara, step.para().row),       panelRow(bkLink, step.link().row),
             panelRow(bkImage, step.image().row),     panelRow(bkHeading, step.heading().row),
             panelRow(bkEmail, step.email().row),     panelRow(bkSound, step.sound().row)} {
  // The panels lie on top of each other: each paints its own silver, so a
  // switch draws the panel shown and not the step beneath it as well.
  for (QFrame *panel : m_step.detailPanels()) panel->setAutoFillBackground(true);
  // A field of any length read from a page file shows whole, so storing it
  // back never cuts it.
  for (QLineEdit *box : m_step.findChildren<QLineEdit *>()) box->setMaxLength(std::numeric_limits<int>::max());

  QPlainTextEdit *paragraph = step.para().txtParagraph;
  m_boxes.push_back({TBlockField::ParaText, paragraph});
  connect(paragraph, &QPlainTextEdit::textChanged, this, [this, paragraph] {
    fieldChanged(TBlockField::ParaText, paragraphStored(paragraph->toPlainText()), true);
  });
  bindBox(step.link().txtLinkPre, TBlockField::LinkPre);
  bindBox(step.link().txtLinkURL, TBlockField::LinkURL);
  bindBox(step.link().txtLinkLink, TBlockField::LinkText);
  bindBox(step.link().txtLinkPost, TBlockField::LinkPost);
  bindBox(step.image().txtImgFileName, TBlockField::ImageFile);
  bindBox(step.image().txtImgHeight, TBlockField::ImageHeight);
  bindBox(step.image().txtImgWidth, TBlockField::ImageWidth);
  bindBox(step.image().txtImgDesc, TBlockField::ImageDescription);
  bindBox(step.image().txtImgLink, TBlockField::ImageLink);
  bindBox(step.heading().txtHeading, TBlockField::HeadingText);
  bindBox(step.email().txtEmailPre, TBlockField::EmailPre);
  bindBox(step.email().txtEmail, TBlockField::EmailAddress);
  bindBox(step.email().txtEmailLink, TBlockField::EmailText);
  bindBox(step.email().txtEmailPost, TBlockField::EmailPost);
  bindBox(step.line().txtLineWidth, TBlockField::LineWidth);
  m_boxes.push_back({TBlockField::SoundFile, step.sound().txtSoundFileName});
  connect(step.sound().txtSoundFileName, &QLineEdit::textChanged, this, &TDetailPanels::soundBoxChange);
  m_boxes.push_back({TBlockField::HeadingSize, step.heading().cmbHeadSize});
  m_boxes.push_back({TBlockField::LineThickness, step.line().cmbLineThick});
  // The lists store only what the user picks; filling them runs nothing.
  connect(step.heading().cmbHeadSize, &QComboBox::activated, this, &TDetailPanels::headSizeChange);
  connect(step.line().cmbLineThick, &QComboBox::activated, this, &TDetailPanels::lineThickChange);

  for (const PanelRow &row : m_rows) bindRow(row);
  bindStyleButtons();

  connect(step.image().spdImgFile, &QToolButton::clicked, this, &TDetailPanels::ChooseImageFile);
  connect(step.sound().SpeedButton1, &QToolButton::clicked, this, &TDetailPanels::ChooseSoundFile);
  connect(step.sound().btnTestSound, &QPushButton::clicked, this, &TDetailPanels::PlayTestSound);
}

// ------------------------------------------------------ change operations

void TDetailPanels::fieldChanged(TBlockField field, const QByteArray &value, bool typing) {
  if (m_window.Loading) return;
  TWebPage &page = m_window.page;
  const int position = page.Current;
  if (position < 0 || position >= page.Count()) return;
  const TWebChunk &block = std::as_const(page).Block(position);
  if (block.Kind != kindOfField(field)) return;
  const QByteArray before = fieldValue(block, field);
  if (before == value) return;
  TPageUndo &undo = *m_window.undo;
  if (m_filling || undo.applying()) {
    // What a fill stores is the list item that stands for the record's
    // text: no change of the user's, and nothing to take back.
    fieldOf(page.Block(position), field) = value;
    return;
  }
  undo.push(new TFieldCommand(undo, position, field, before, value, typing, TShown::Already));
}

void TDetailPanels::bindBox(QLineEdit *box, TBlockField field) {
  m_boxes.push_back({field, box});
  connect(box, &QLineEdit::textChanged, this,
          [this, field](const QString &text) { fieldChanged(field, text.toUtf8(), true); });
}

void TDetailPanels::bindRow(const PanelRow &row) {
  QToolButton *const group[] = {row.left, row.center, row.right};
  for (int i = 0; i < 3; ++i) {
    QToolButton *button = group[i];
    const quint8 align = static_cast<quint8>(baLeft + i);
    connect(button, &QToolButton::clicked, this, [this, row, button, align](bool down) {
      // At most one of the three is down, and none may be.
      if (down) {
        for (QToolButton *other : {row.left, row.center, row.right})
          if (other != button) other->setChecked(false);
      }
      if (m_window.Loading) return;
      TWebPage &page = m_window.page;
      TWebChunk *block = page.CurrentBlock();
      if (!block || block->Kind != row.kind) return;
      const quint8 *stored = alignOf(*block);
      const quint8 before = stored ? *stored : static_cast<quint8>(baNone);
      const quint8 after = down ? align : static_cast<quint8>(baNone);
      if (before == after) return;
      TPageUndo &undo = *m_window.undo;
      undo.push(new TAlignCommand(undo, page.Current, before, after, TShown::Already));
    });
  }
  connect(row.ret, &QToolButton::clicked, this, [this, row](bool down) {
    if (m_window.Loading) return;
    TWebPage &page = m_window.page;
    TWebChunk *block = page.CurrentBlock();
    if (!block || block->Kind != row.kind) return;
    const bool *before = newLineOf(*block);
    if (!before || *before == down) return;
    TPageUndo &undo = *m_window.undo;
    undo.push(new TNewLineCommand(undo, page.Current, down, TShown::Already));
  });
}

void TDetailPanels::bindStyleButtons() {
  const auto para = m_step.para();
  const struct {
    QToolButton *button;
    bool TBlockPara::*flag;
  } paraStyles[] = {{para.spdBold, &TBlockPara::Bold},
                    {para.spdUnderLine, &TBlockPara::Underline},
                    {para.spdItalic, &TBlockPara::Italic}};
  // Hidden and disabled: a font of the box that neither the file nor the
  // page keeps, so there is nothing for Undo to take back.
  for (const auto &s : paraStyles) {
    connect(s.button, &QToolButton::clicked, this, [this, flag = s.flag](bool down) {
      if (m_window.Loading) return;
      showParaStyles();
      TWebChunk *block = m_window.page.CurrentBlock();
      if (!block || block->Kind != bkPara) return;
      block->para().*flag = down;
      if (!m_filling) m_window.undo->changedOutside();
    });
  }
  const auto heading = m_step.heading();
  for (QToolButton *button : {heading.spdHeadBold, heading.spdHeadUnderline, heading.spdHeadItalic}) {
    connect(button, &QToolButton::clicked, this, [this] {
      if (m_window.Loading) return;
      showHeadingStyles();
      const TWebChunk *block = m_window.page.CurrentBlock();
      if (block && block->Kind == bkHeading && !m_filling) m_window.undo->changedOutside();
    });
  }
}

void TDetailPanels::headSizeChange() {
  fieldChanged(TBlockField::HeadingSize, storedItem(m_step.heading().cmbHeadSize), false);
}

void TDetailPanels::lineThickChange() {
  fieldChanged(TBlockField::LineThickness, storedItem(m_step.line().cmbLineThick), false);
}

void TDetailPanels::soundBoxChange() {
  const QString text = m_step.sound().txtSoundFileName->text();
  // The button shows whether there is something to play even while a page
  // loads; only the storing waits for the load to end.
  m_step.sound().btnTestSound->setEnabled(!TestSoundFile(text).isEmpty());
  fieldChanged(TBlockField::SoundFile, text.toUtf8(), true);
}

void TDetailPanels::showParaStyles() {
  const auto para = m_step.para();
  showStyles(para.txtParagraph, para.spdBold, para.spdUnderLine, para.spdItalic);
}

void TDetailPanels::showHeadingStyles() {
  const auto heading = m_step.heading();
  showStyles(heading.txtHeading, heading.spdHeadBold, heading.spdHeadUnderline, heading.spdHeadItalic);
}

// ------------------------------------------------------------ the panels

void TDetailPanels::releaseRow(const PanelRow &row, bool withNewLine) {
  row.left->setChecked(false);
  row.center->setChecked(false);
  row.right->setChecked(false);
  if (withNewLine) row.ret->setChecked(false);
}

void TDetailPanels::pressAlign(const PanelRow &row, quint8 align) {
  row.left->setChecked(align == baLeft);
  row.center->setChecked(align == baCenter);
  row.right->setChecked(align == baRight);
}

void TDetailPanels::ShowPanel(int kind) {
  const QList<QFrame *> panels = m_step.detailPanels();
  QFrame *show = (kind >= bkPara && kind <= bkSound) ? panels[kind] : panels.last();
  // The panel that stays is not hidden first: that would draw it all again.
  for (QFrame *panel : panels)
    if (panel != show) panel->hide();
  const auto para = m_step.para();
  const auto heading = m_step.heading();
  switch (kind) {
    case bkPara:
      releaseRow(m_rows[0], true);
      for (QToolButton *b : {para.spdBold, para.spdUnderLine, para.spdItalic}) b->setChecked(false);
      break;
    case bkLink: releaseRow(m_rows[1], true); break;
    case bkImage: releaseRow(m_rows[2], true); break;
    case bkHeading:
      // The heading's new-line button keeps its state from one heading to
      // the next.
      releaseRow(m_rows[3], false);
      for (QToolButton *b : {heading.spdHeadBold, heading.spdHeadUnderline, heading.spdHeadItalic})
        b->setChecked(false);
      break;
    case bkEmail: releaseRow(m_rows[4], true); break;
    default: break;
  }
  show->show();
}

void TDetailPanels::FillPanel(int position) {
  TWebPage &page = m_window.page;
  if (position < 0 || position >= page.Count()) return;
  const QScopedValueRollback filling(m_filling, true);
  const TWebChunk &block = page.Block(position);
  switch (block.Kind) {
    case bkPara: FillParaPanel(block); break;
    case bkLink: FillLinkPanel(block); break;
    case bkImage: FillImagePanel(block); break;
    case bkHeading: FillHeadingPanel(block); break;
    case bkEmail: FillEmailPanel(block); break;
    case bkLine: FillLinePanel(block); break;
    case bkSound: FillSoundPanel(block); break;
  }
}

void TDetailPanels::moveFocus(QWidget *firstBox) {
  if (!m_window.NoFocusMove) firstBox->setFocus();
}

QWidget *TDetailPanels::firstBoxOf(int kind) const {
  switch (kind) {
    case bkPara: return m_step.para().txtParagraph;
    case bkLink: return m_step.link().txtLinkURL;
    case bkImage: return m_step.image().txtImgFileName;
    case bkHeading: return m_step.heading().txtHeading;
    case bkEmail: return m_step.email().txtEmail;
    case bkLine: return m_step.line().txtLineWidth;
    case bkSound: return m_step.sound().txtSoundFileName;
    default: return nullptr;
  }
}

void TDetailPanels::focusFirstBox() {
  const TWebChunk *block = m_window.page.CurrentBlock();
  if (QWidget *box = block ? firstBoxOf(block->Kind) : nullptr) box->setFocus(Qt::OtherFocusReason);
}

void TDetailPanels::focusField(TBlockField field) {
  for (const auto &[f, box] : m_boxes)
    if (f == field) box->setFocus(Qt::OtherFocusReason);
}

// Each fill works from a copy of the record: the boxes' change operations
// write into the block while the panel is filled.

void TDetailPanels::FillParaPanel(const TWebChunk &block) {
  const TBlockPara r = block.para();
  ShowPanel(bkPara);
  const auto para = m_step.para();
  clearFontStyle(para.txtParagraph);
  const QString text = paragraphShown(r.Text);
  if (para.txtParagraph->toPlainText() != text) para.txtParagraph->setPlainText(text);
  pressAlign(m_rows[0], r.Align);
  para.row.newLine->setChecked(r.Return);
  para.spdBold->setChecked(r.Bold);
  para.spdItalic->setChecked(r.Italic);
  para.spdUnderLine->setChecked(r.Underline);
  showParaStyles();
  moveFocus(para.txtParagraph);
}

void TDetailPanels::FillLinkPanel(const TWebChunk &block) {
  const TBlockLink r = block.link();
  ShowPanel(bkLink);
  const auto link = m_step.link();
  setBoxText(link.txtLinkPre, r.PreText);
  setBoxText(link.txtLinkURL, r.URL);
  setBoxText(link.txtLinkLink, r.LinkText);
  setBoxText(link.txtLinkPost, r.PostText);
  pressAlign(m_rows[1], r.Align);
  link.row.newLine->setChecked(r.Return);
  moveFocus(link.txtLinkURL);
}

void TDetailPanels::FillImagePanel(const TWebChunk &block) {
  const TBlockImage r = block.image();
  ShowPanel(bkImage);
  const auto image = m_step.image();
  setBoxText(image.txtImgFileName, r.FileName);
  setBoxText(image.txtImgHeight, r.Height);
  setBoxText(image.txtImgWidth, r.Width);
  pressAlign(m_rows[2], r.Align);
  image.row.newLine->setChecked(r.Return);
  setBoxText(image.txtImgDesc, r.Description);
  setBoxText(image.txtImgLink, r.LinkURL);
  moveFocus(image.txtImgFileName);
}

void TDetailPanels::FillHeadingPanel(const TWebChunk &block) {
  const TBlockHeading r = block.heading();
  ShowPanel(bkHeading);
  const auto heading = m_step.heading();
  const int item = itemOf(heading.cmbHeadSize, r.Size);
  if (item < 0) {
    // A size the list does not offer becomes the largest.
    heading.cmbHeadSize->setCurrentIndex(0);
    headSizeChange();
  } else {
    heading.cmbHeadSize->setCurrentIndex(item);
  }
  clearFontStyle(heading.txtHeading);
  setBoxText(heading.txtHeading, r.Text);
  pressAlign(m_rows[3], r.Align);
  showHeadingStyles();
  moveFocus(heading.txtHeading);
}

void TDetailPanels::FillEmailPanel(const TWebChunk &block) {
  const TBlockEmail r = block.email();
  ShowPanel(bkEmail);
  const auto email = m_step.email();
  setBoxText(email.txtEmailPre, r.PreText);
  setBoxText(email.txtEmail, r.Address);
  setBoxText(email.txtEmailLink, r.LinkText);
  setBoxText(email.txtEmailPost, r.PostText);
  pressAlign(m_rows[4], r.Align);
  email.row.newLine->setChecked(r.Return);
  moveFocus(email.txtEmail);
}

void TDetailPanels::FillLinePanel(const TWebChunk &block) {
  const TBlockLine r = block.line();
  ShowPanel(bkLine);
  const auto line = m_step.line();
  setBoxText(line.txtLineWidth, r.Width);
  const int item = itemOf(line.cmbLineThick, r.Thickness);
  if (item < 0) {
    line.cmbLineThick->setCurrentIndex(0);
    lineThickChange();
  } else {
    line.cmbLineThick->setCurrentIndex(item);
  }
  moveFocus(line.txtLineWidth);
}

void TDetailPanels::FillSoundPanel(const TWebChunk &block) {
  const TBlockSound r = block.sound();
  ShowPanel(bkSound);
  const auto sound = m_step.sound();
  setBoxText(sound.txtSoundFileName, r.FileName);
  // The file may have come or gone since the box last changed.
  sound.btnTestSound->setEnabled(!TestSoundFile(sound.txtSoundFileName->text()).isEmpty());
  ShowPanel(bkSound);
  releaseRow(m_rows[5], false);
  pressAlign(m_rows[5], r.Align);
  sound.row.newLine->setChecked(r.Return);
  moveFocus(sound.txtSoundFileName);
}

// ------------------------------------------------------------------ files

void TDetailPanels::ChooseImageFile() {
  TfrmImagedlg chooser;
  if (chooser.ShowModal(&m_window) != mrOk) return;
  std::optional<WaitCursor> wait(std::in_place);

  const QString graphics = htmlSubfolder("graphics");
  // The block keeps what it named when its file cannot be put in place: it
  // must never name a file that is missing or holds something else.
  const auto fail = [&] {
    const int error = errno;
    wait.reset();
    reportCopyFailure(113, chooser.FileName, graphics, error);
  };
  const QString name = targetName(chooser.FileName);
  QString target = JoinPath(graphics, name);
  if (!copyInto(chooser.FileName, target)) return fail();

  QImage picture(target);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString extension = dot < 0 ? QString() : name.mid(dot).toUpper();
  if (extension != QLatin1String(".JPG") && extension != QLatin1String(".GIF") && !picture.isNull()) {
    // Browsers of every age show JPEG; the copied source picture stays
    // beside it.
    const QString jpeg = JoinPath(graphics, (dot < 0 ? name : name.left(dot)) + QStringLiteral(".jpg"));
    QByteArray encoded;
    QBuffer out(&encoded);
    if (out.open(QIODevice::WriteOnly) && picture.save(&out, "JPEG", 100)) {
      errno = 0;
      if (!WriteFileAtomically(jpeg, encoded)) return fail();
      picture = QImage(jpeg);
      target = jpeg;
    }
  }

  // A file that is no picture gives no size rather than a size of nothing.
  chosen({{TBlockField::ImageFile, relativeToHTMLFolder(target).toUtf8()},
          {TBlockField::ImageHeight, picture.isNull() ? QByteArray() : QByteArray::number(picture.height())},
          {TBlockField::ImageWidth, picture.isNull() ? QByteArray() : QByteArray::number(picture.width())}});
}

void TDetailPanels::chosen(std::initializer_list<std::pair<TBlockField, QByteArray>> values) {
  TWebPage &page = m_window.page;
  const int position = page.Current;
  if (m_window.Loading || position < 0 || position >= page.Count()) return;
  const TWebChunk &block = std::as_const(page).Block(position);
  std::vector<TChooseFileCommand::Change> changes;
  for (const auto &[field, value] : values) {
    if (block.Kind != kindOfField(field)) return;
    QByteArray before = fieldValue(block, field);
    if (before != value) changes.push_back({field, std::move(before), value});
  }
  if (changes.empty()) return;
  // One step for all the boxes the choice fills; the command fills them.
  TPageUndo &undo = *m_window.undo;
  undo.push(new TChooseFileCommand(undo, position, std::move(changes), TShown::ByCommand));
}

void TDetailPanels::ChooseSoundFile() {
  TfrmSoundDlg chooser;
  if (chooser.ShowModal(&m_window) != mrOk) return;
  const QString sounds = htmlSubfolder("sounds");
  const QString target = JoinPath(sounds, targetName(chooser.FileName));
  if (!copyInto(chooser.FileName, target)) return reportCopyFailure(114, chooser.FileName, sounds, errno);
  chosen({{TBlockField::SoundFile, relativeToHTMLFolder(target).toUtf8()}});
}

QString TDetailPanels::TestSoundFile(const QString &boxText) {
  QString path = boxText;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (path.isEmpty()) return {};
  for (const QString &candidate : {JoinPath(HTMLFolder(), path), path}) {
    const QString found = FindFileNoCase(candidate);
    if (!found.isEmpty() && QFileInfo(found).isFile()) return found;
  }
  return {};
}

void TDetailPanels::PlayTestSound() {
  // Its own wait is the only one on the player.
  if (m_playing) return;
  const QString file = TestSoundFile(m_step.sound().txtSoundFileName->text());
  if (file.isEmpty()) return;
  SoundPlayer &player = SoundPlayer::instance();
  if (!player.playFile(file)) return;

  // The sound plays to its end before anything else is done; the window
  // keeps painting meanwhile, but takes no clicks or keys.
  const QScopedValueRollback playing(m_playing, true);
  constexpr int kStartWaitMs = 500;
  QElapsedTimer clock;
  clock.start();
  QTimer wake;
  wake.start(20);
  bool started = false;
  while (!AppTerminating()) {
    if (player.isPlaying())
      started = true;
    else if (started || clock.elapsed() > kStartWaitMs)
      break;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace vx

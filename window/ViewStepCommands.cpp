#include "window/ViewStepCommands.h"

#include "app/Helpers.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "app/ui/Browse.h"
#include "app/ui/HtmlWarn.h"
#include "desktop/HtmlViewer.h"
#include "desktop/MessageBox.h"
#include "document/PageHTML.h"
#include "document/StyleList.h"
#include "document/ui/StyleWizardDialog.h"
#include "platform/SafeFile.h"
#include "window/MainWindow.h"
#include "window/PageUndo.h"
#include "window/PictureBox.h"
#include "window/SendStep.h"
#include "window/StepHandlers.h"
#include "window/ViewStep.h"

#include <QCheckBox>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace vx {

namespace {

// Where the viewer and the style bar sit on the view panel.
const QRect kViewerPlace(0, 0, 609, 181);
const QPoint kStyleBarPlace(6, 251);
// The bottom bar's pieces as the window's design places them.
constexpr int kBottomBarHeight = 45;
const QPoint kBottomInnerPlace(8, 8);
const QPoint kBottomLinePlace(9, 4);

QString previewFile() { return JoinPath(HTMLFolder(), QString::fromLatin1(TViewStepCommands::kPreviewFile)); }

// Resizes the window's client area back to its fixed design size, or lets
// it grow for the full-screen preview.
void fixClientSize(TfrmMain &window, bool fixed) {
  QWidget *client = window.centralWidget();
  if (fixed) {
    client->setFixedSize(633, 438);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
  } else {
    window.layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    client->setMinimumSize(633, 438);
    client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

}  // namespace

TViewStepCommands::TViewStepCommands(TfrmMain &window, TStepHandlers &handlers, std::function<bool()> writePageHTML)
    : m_window(window), m_handlers(handlers), m_writePageHTML(std::move(writePageHTML)) {
  const ViewControls ui = window.pnlView->controls();
  ui.ctlHTML->setBaseFolder(HTMLFolder());
  // Text the program writes itself is no edit; the alert is for the user's.
  connect(window.pnlView, &TViewStep::htmlEdited, this, &TViewStepCommands::memHTMLChange);
  connect(ui.pagePreview, &QTabWidget::currentChanged, this, [this] { pagePreviewChange(); });
  connect(ui.txtTitle, &QLineEdit::textChanged, this, &TViewStepCommands::txtTitleChange);
  connect(ui.lstStyles, &QListWidget::currentRowChanged, this, &TViewStepCommands::lstStylesClick);
  connect(ui.btnEditStyle, &QPushButton::clicked, this, &TViewStepCommands::btnEditStyleClick);
  connect(ui.imgView, &TPictureBox::mouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &) {
    if (button == Qt::LeftButton) imgViewPress(true);
  });
  connect(ui.imgView, &TPictureBox::mouseUp, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &) {
    if (button == Qt::LeftButton) imgViewPress(false);
  });
  connect(ui.imgView, &TPictureBox::clicked, this, &TViewStepCommands::imgViewClick);
  // Only the user's click counts: a load that sets the box must not write
  // the page's HTML file.
  connect(window.pnlSend->controls().chkLogo, &QCheckBox::clicked, this, &TViewStepCommands::chkLogoClick);
  window.centralWidget()->installEventFilter(this);
  window.pnlView->installEventFilter(this);
}

TViewStepCommands::~TViewStepCommands() = default;

void TViewStepCommands::showInViewer(const QByteArray &html) { m_window.pnlView->controls().ctlHTML->LoadFromString(html); }

void TViewStepCommands::ShowRover() {
  const QScopedValueRollback refreshing(m_refreshing, true);
  TWebPage &page = m_window.page;
  if (page.StyleIndex < 0) {
    page.StyleIndex = 0;
    m_window.StyleSelected(0);
  }
  const QByteArray html = AddBodyDef(m_window.htmlText(), &m_window.styles, page.StyleIndex);
  m_window.setHtmlText(html);
  // The preview file is for whoever opens it (External Preview, a browser);
  // it failing to be written changes nothing shown here.
  WriteFileAtomically(previewFile(), html);
  showInViewer(html);
  m_accepted = false;
}

void TViewStepCommands::SetHTMLView() {
  const ViewControls ui = m_window.pnlView->controls();
  {
    const QScopedValueRollback setting(m_settingTab, true);
    ui.pagePreview->setCurrentWidget(ui.tabWebView);
  }
  if (!m_fullScreen) {
    ui.ctlHTML->setGeometry(kViewerPlace);
    ui.ctlHTML->show();
    ui.ctlHTML->raise();
  }
}

void TViewStepCommands::LoadPreviewFromHTML() { showInViewer(m_window.htmlText()); }

void TViewStepCommands::pagePreviewChange() {
  if (m_settingTab) return;
  const ViewControls ui = m_window.pnlView->controls();
  if (ui.pagePreview->currentWidget() == ui.tabWebView) showInViewer(m_window.htmlText());
}

void TViewStepCommands::memHTMLChange() {
  if (m_window.htmlChanging || m_undoing || m_accepted) return;
  if (ReadSettingText(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning")) == QLatin1String("No")) return;
  TfrmHTMLWarn alert(&m_window);
  alert.ShowModal();
  if (alert.Answer()) {
    m_accepted = true;
    return;
  }
  const QScopedValueRollback undoing(m_undoing, true);
  m_window.pnlView->controls().memHTML->undo();
}

void TViewStepCommands::txtTitleChange(const QString &text) {
  if (m_window.Loading || m_window.titleChanging) return;
  TPageUndo &undo = *m_window.undo;
  if (undo.applying()) return;
  const QByteArray title = text.toUtf8();
  if (title == m_window.page.Title) return;
  // The command puts the title into the page and its HTML text.
  undo.push(new TTitleCommand(undo, m_window.page.Title, title, TShown::Already));
}

void TViewStepCommands::lstStylesClick(int row) {
  if (row < 0 || m_window.Loading || row > m_window.styles.Styles.size()) return;
  TPageUndo &undo = *m_window.undo;
  if (undo.applying()) return;
  const QByteArray before = m_window.page.StyleEntryText();
  const QByteArray after = m_window.styles.EntryText(row);
  if (m_window.page.StyleIndex == row) return;
  undo.push(new TStyleCommand(undo, before, after, TShown::Already));
}

void TViewStepCommands::ViewHTMLChanged(const QByteArray &html) {
  m_window.setHtmlText(html);
  if (!m_refreshing && m_window.CurrentStep == stepView) ShowRover();
}

void TViewStepCommands::btnEditStyleClick() {
  vx::btnEditStyleClick(m_window.styles, m_window.page, StylesFileName(), m_window);
}

void TViewStepCommands::EditStyles() {
  TfrmStyleWiz wizard(m_window.styles.Styles, HTMLFolder(), StylesFileName(), &m_window);
  wizard.ShowModal();
}

// ------------------------------------------------------- full-screen preview

void TViewStepCommands::imgViewPress(bool down) {
  if (m_window.CurrentStep != stepView) return;
  const char *picture = m_fullScreen ? (down ? "Min_Dn" : "Min_Up") : (down ? "Max_Dn" : "Max_Up");
  TryDrawBitmap(*m_window.pnlView->controls().imgView, QString::fromLatin1(picture));
}

void TViewStepCommands::imgViewClick() {
  const ViewControls ui = m_window.pnlView->controls();
  if (m_window.CurrentStep != stepView || ui.pagePreview->currentWidget() != ui.tabWebView) return;
  setFullScreen(!m_fullScreen);
  ShowRover();
}

void TViewStepCommands::setFullScreen(bool on) {
  const ViewControls ui = m_window.pnlView->controls();
  QWidget *client = m_window.centralWidget();
  m_fullScreen = on;
  if (m_fullScreen) {
    m_normalGeometry = m_window.geometry();
    fixClientSize(m_window, false);
    m_window.ui.menFile->menuAction()->setEnabled(false);
    ui.ctlHTML->setParent(client);
    ui.panStyles->setParent(client);
    ui.ctlHTML->show();
    ui.panStyles->show();
    m_window.showMaximized();
    placeBottomBar();
    TryDrawBitmap(*ui.imgView, QStringLiteral("Min_Up"));
  } else {
    ui.ctlHTML->setParent(ui.tabWebView);
    ui.ctlHTML->setGeometry(kViewerPlace);
    ui.ctlHTML->show();
    ui.panStyles->setParent(m_window.pnlView);
    ui.panStyles->move(kStyleBarPlace);
    ui.panStyles->show();
    m_window.showNormal();
    fixClientSize(m_window, true);
    if (m_normalGeometry.isValid()) m_window.setGeometry(m_normalGeometry);
    m_window.ui.menFile->menuAction()->setEnabled(true);
    placeBottomBar();
    TryDrawBitmap(*ui.imgView, QStringLiteral("Max_Up"));
  }
  // The page keeps the keyboard, wherever it now is.
  ui.ctlHTML->setFocus();
}

// The bottom bar runs along the client area's foot with its inner panel in
// the middle; in full screen the preview fills what is above it, with the
// style bar just under the preview at the inner panel's left edge.
void TViewStepCommands::placeBottomBar() {
  QWidget *client = m_window.centralWidget();
  Ui::TfrmMain &frame = m_window.ui;
  const ViewControls ui = m_window.pnlView->controls();
  if (!m_fullScreen) {
    frame.panBackLower->setGeometry(0, client->height() - kBottomBarHeight, client->width(), kBottomBarHeight);
    frame.panBackInner->move(kBottomInnerPlace);
    frame.Bevel1->move(kBottomLinePlace);
    return;
  }
  const int w = client->width(), h = client->height();
  frame.panBackLower->setGeometry(0, h - kBottomBarHeight, w, kBottomBarHeight);
  const int left = (w - frame.panBackInner->width()) / 2;
  frame.panBackInner->move(left, kBottomInnerPlace.y());
  frame.Bevel1->move(left, kBottomLinePlace.y());
  const int viewerHeight = h - kBottomBarHeight - ui.panStyles->height() - 2 - 4;
  ui.ctlHTML->setGeometry(2, 2, w - 4, viewerHeight);
  ui.ctlHTML->raise();
  ui.panStyles->move(left, ui.ctlHTML->y() + ui.ctlHTML->height() + 2);
  ui.panStyles->raise();
}

bool TViewStepCommands::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_window.centralWidget() && event->type() == QEvent::Resize && m_fullScreen) placeBottomBar();
  // Whatever takes the window to another step ends the full-screen preview
  // first, so the preview does not stay over the other step.
  if (watched == m_window.pnlView && event->type() == QEvent::Hide && m_fullScreen) setFullScreen(false);
  return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------------ other commands

void TViewStepCommands::ExternalPreview() {
  TWebPage &page = m_window.page;
  QString file;
  bool written = false;
  if (m_window.CurrentStep == stepBuild) {
    // The page as it is being built, in the style chosen for it. It stays
    // out of the HTML text box, which the send step would take for the page
    // though blocks may change after this.
    file = previewFile();
    written = WriteFileAtomically(file, AddBodyDef(BuildPageHTML(page, QString()), &m_window.styles, page.StyleIndex));
  } else if (!page.DocumentName.isEmpty()) {
    file = PageHTMLFileName(page);
    // The page's own file holds the hand edits: a failure is reported there.
    if (!m_writePageHTML()) return;
    written = true;
  } else {
    file = previewFile();
    written = m_window.SaveFromHTML(file);
  }
  // An old preview file must not pass for the page as it is now.
  if (!written) {
    ShowMessage(LoadStr(5079));
    return;
  }
  ExecFile(file);
}

void TViewStepCommands::chkLogoClick(bool checked) {
  TPageUndo &undo = *m_window.undo;
  if (undo.applying() || checked == m_window.page.Logo) return;
  undo.push(new TLogoCommand(undo, checked, TShown::Already));
}

void TViewStepCommands::applyLogo(bool on, const std::optional<QByteArray> &exact) {
  TWebPage &page = m_window.page;
  page.Logo = on;
  m_window.LogoChanged(on);
  const QByteArray html = m_window.htmlText();
  // Off the view and send steps the page is made afresh when it is shown,
  // with the logo or without.
  if (html.isEmpty()) return;
  m_window.setHtmlText(exact ? *exact : on ? InsertLogo(html) : RemoveLogo(html));
  if (m_window.CurrentStep == stepView) LoadPreviewFromHTML();
  if (!page.DocumentName.isEmpty()) m_writePageHTML();
  m_handlers.GatherResources();
  m_handlers.UpdateFileList();
}

}  // namespace vx

#include "window/MainWindow.h"

#include "app/Helpers.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "app/ui/About.h"
#include "app/ui/Browse.h"
#include "app/ui/DialogLook.h"
#include "app/ui/DialogSetup.h"
#include "app/ui/Sounds.h"
#include "desktop/HelpEngine.h"
#include "desktop/HtmlViewer.h"
#include "desktop/MessageBox.h"
#include "document/PageHTML.h"
#include "platform/FileLookup.h"
#include "platform/Resources.h"
#include "platform/SafeFile.h"
#include "window/Accessibility.h"
#include "window/AppEvents.h"
#include "window/BuildArea.h"
#include "window/BuildStep.h"
#include "window/ChooseStep.h"
#include "window/Cursors.h"
#include "window/DetailPanels.h"
#include "window/FileCommands.h"
#include "window/PageUndo.h"
#include "window/PictureBox.h"
#include "window/PluginLink.h"
#include "window/SendCheck.h"
#include "window/SendStep.h"
#include "window/SharedSettings.h"
#include "window/StepButtons.h"
#include "window/StepHandlers.h"
#include "window/StepLook.h"
#include "window/ViewStep.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace vx {

const TLitSegment kLitSegments[5] = {
    {"Toolbutt1", "Toolbutt1", 146, 0},      {"Toolbutt2", "Toolbutt2", 170, 103},
    {"Toolbutt3", "VX4Toolbutt3", 170, 230}, {"Toolbutt4", "VX4Toolbutt4", 170, 354},
    {"Toolbutt5", "VX4Toolbutt5", 140, 481},
};

namespace {

// The mascot's two pictures, facing right and facing left.
const char *const kMascotRight = "WindyDog";
const char *const kMascotLeft = "WindyDogB";

// The preview's temporary page in the HTML folder.
const char *const kPreviewFile = "~tmpprvw.html";

// Every write of the settings store goes safely to disk, which can take a
// while; a value that is already stored is not written again.
void WriteSettingIfChanged(const QString &section, const QString &name, const QString &value) {
  if (ReadSettingText(section, name) != value) WriteSetting(section, name, value);
}

QString applicationTitle() { return QCoreApplication::applicationName(); }

// Start lefts and step widths of a walk, by the segment it leaves.
bool walkUpStart(int from, int &left, int &width) {
  switch (from) {
    case 0: left = 24, width = 13; return true;
    case 1: left = 156, width = 12; return true;
    case 2: left = 284, width = 12; return true;
    case 3: left = 408, width = 12; return true;
    default: return false;
  }
}

bool walkDownStart(int from, int &left, int &width) {
  switch (from) {
    case 1: left = 156, width = 13; return true;
    case 2: left = 284, width = 12; return true;
    case 3: left = 408, width = 12; return true;
    case 4: left = 532, width = 12; return true;
    default: return false;
  }
}

// F1 opens these topics from these controls.
struct HelpNumber {
  const char *control;
  int context;
};
const HelpNumber kHelpNumbers[] = {
    {"cmbHeadSize", 44}, {"txtHeading", 45},    {"txtImgFileName", 56}, {"txtImgHeight", 57},
    {"txtImgWidth", 57}, {"txtImgDesc", 59},    {"txtLinkURL", 53},     {"txtLinkPre", 52},
    {"txtLinkLink", 54}, {"txtLinkPost", 55},   {"txtParagraph", 50},   {"txtLineWidth", 47},
    {"cmbLineThick", 48}, {"txtEmail", 62},     {"txtEmailPre", 61},    {"txtEmailLink", 63},
    {"txtEmailPost", 64}, {"lstStyles", 31},    {"ctlHTML", 21},        {"memHTML", 32},
    {"lstFiles", 41},
};

// Controls of the view step that answer a right click with "What's This?".
const char *const kViewRightHelp[] = {"pnlTitle", "lstStyles", "btnEditStyle", "imgView", "chkLogo"};

}  // namespace

TfrmMain::TfrmMain(TStepHandlers *handlers, QWidget *parent) : QMainWindow(parent), popWhatsThis(this) {
  ui.setupUi(this);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setStepLook(this);

  QWidget *client = centralWidget();
  client->setFixedSize(633, 438);
  // Before the step panels, so Tab reaches the steps first.
  stepButtons = new TStepButtons(*this);
  pnlChoose = new TChooseStep(client);
  pnlChoose->move(2, 96);
  pnlBuild = new TBuildStep(client);
  pnlBuild->move(4, 95);
  pnlView = new TViewStep(client);
  pnlView->move(2, 96);
  pnlSend = new TSendStep(client);
  pnlSend->move(2, 96);
  for (QWidget *panel : {static_cast<QWidget *>(pnlChoose), static_cast<QWidget *>(pnlBuild),
                         static_cast<QWidget *>(pnlView), static_cast<QWidget *>(pnlSend)})
    panel->hide();
  detailPanels = new TDetailPanels(*this, *pnlBuild);
  buildArea = new TBuildArea(*this, *pnlBuild);
  undo = new TPageUndo(*this);
  access = new TAccessibility(*this);
  sendCheck = new TSendCheck(*this);
  // The client area is fixed; the menu bar comes on top of it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // Clicks on the lit segment fall through to the toolbar beneath; it is
  // a piece of the toolbar's picture, drawn brighter.
  ui.picRedPill->setAttribute(Qt::WA_TransparentForMouseEvents);
  ui.picRedPill->setPlacedOver(ui.picToolbar);
  ui.imgWindyDog->setBitmap(QString::fromLatin1(kMascotRight));
  ui.imgWindyDogB->setBitmap(QString::fromLatin1(kMascotLeft));

  timInit.setInterval(1000);
  timTopDog.setInterval(25);
  timTopDog.setTimerType(Qt::PreciseTimer);
  connect(&timInit, &QTimer::timeout, this, &TfrmMain::timInitTimer);
  connect(&timTopDog, &QTimer::timeout, this, &TfrmMain::walkTick);

  whatsThisItem = popWhatsThis.addAction(tr("What's This?"));
  connect(whatsThisItem, &QAction::triggered, this, &TfrmMain::WhatsThisClick);

  connect(ui.picToolbar, &TPictureBox::mouseUp, this,
          [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos) {
            picToolBarMouseUp(button, pos);
          });
  connect(ui.imgLogo, &TPictureBox::clicked, this, [] { OpenInBrowser(MakerSiteURL()); });
  connect(ui.menHelpAbout, &QAction::triggered, this, [this] {
    TfrmAbout about(this);
    QCoreApplication::processEvents();
    about.ShowModal();
  });
  connect(ui.Sounds, &QAction::triggered, this, [](bool checked) {
    WriteSetting(QStringLiteral("General"), QStringLiteral("PlaySounds"),
                 checked ? QStringLiteral("Yes") : QStringLiteral("No"));
  });
  connect(ui.menFileExit, &QAction::triggered, this, &QWidget::close);
  connect(ui.mnuHelpTopics, &QAction::triggered, this, [] { HelpEngine::instance().showContents(); });
  connect(ui.mnuFileNew, &QAction::triggered, this, [this] {
    const int answer = AskForSave();
    if (answer == mrCancel) return;
    // A save the user asked for and then did not make keeps the page.
    if (answer == mrYes && !m_handlers->FileSaveAs()) return;
    m_handlers->FileNew();
  });
  connect(ui.menFileOpen, &QAction::triggered, this, [this] { m_handlers->FileOpen(); });
  connect(ui.menFileSave, &QAction::triggered, this, [this] { m_handlers->FileSave(); });
  connect(ui.menFileSaveAs, &QAction::triggered, this, [this] {
    m_handlers->FileSaveAs();
    m_handlers->GetTemplates();
  });
  connect(ui.menFileMake, &QAction::triggered, this, [this] { m_handlers->MakeTemplate(); });
  connect(ui.ExternalPreview1, &QAction::triggered, this, [this] { m_handlers->ExternalPreview(); });
  // The keys desktop programs answer for their file commands.
  ui.mnuFileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  ui.menFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  ui.menFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  ui.menFileSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  ui.menFileExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, &TfrmMain::HelpKey);

  page.Observer = this;
  page.Styles = &styles;

  if (!handlers) {
    m_ownHandlers = MakeStepHandlers();
    handlers = m_ownHandlers.get();
  }
  m_handlers = handlers;
  m_handlers->attach(*this);
  updateFileCommands();

  FormCreate();
  // The window takes its fixed size and its place in the middle of the
  // screen now, with the menu bar in the program's font, so the window
  // system is told them when the window is made; told the design's size
  // instead, it may keep it.
  layout()->activate();
  if (const QScreen *display = screen()) move(display->availableGeometry().center() - rect().center());
  // Style and fonts are settled now too, not when the window first shows.
  ensurePolished();
}

TfrmMain::~TfrmMain() { page.Observer = nullptr; }

// ---------------------------------------------------------------- start-up

// The window is built complete but changes nothing outside itself: the
// splash builds it while it waits, and what a user could notice (folders,
// settings, the blinking hint) happens in beginRun, when it first shows.
void TfrmMain::FormCreate() {
  InstallAppMessageFilter();

  PaletteMode = false;
  PluginMode = false;
  VornixRunning();

  pnlBuild->scrollBar()->setValue(0);
  page.Current = -1;
  WhatsThisContext = 1;
  TreeLoading = false;
  PaletteRefreshing = false;
  renameWaiting = false;
  titleChanging = false;
  serverChoosing = false;

  // Started without the splash (or its settings object is gone): the
  // product key must exist before the first setting is written. (With the
  // splash it exists already, so building the window writes nothing.)
  if (!SharedSettings()) CreateSharedSettings();
  // The dialogs' captions and the help topics' folder come with the
  // settings store.
  SetUpDialogsAndHelp();

  const QScreen *display = screen();
  PaletteMode = display && display->depth() <= 8;

  // Anything but "No" (nothing stored included) is on, and is written as
  // "Yes" when the run begins.
  ui.Sounds->setChecked(ReadSettingText(QStringLiteral("General"), QStringLiteral("PlaySounds")) !=
                        QStringLiteral("No"));

  AssignHelpContext();
  StringEmUp();
  PaintEmDan();
  styles.LoadStyles(StylesFileName());
  ShowStyles(styles, page, *this);
  m_handlers->LoadServerList();
  ShowRedPill(stepChoose);

  pnlSend->controls().lblMag->setText(LoadStr(5077) + QStringLiteral(" Vantrel"));
  pnlSend->controls().imgYourPage->hide();
  for (QWidget *partner : {static_cast<QWidget *>(pnlSend->controls().imgPartnerPage1),
                           static_cast<QWidget *>(pnlSend->controls().imgPartnerPage2),
                           static_cast<QWidget *>(pnlSend->controls().imgPartnerPage3)})
    partner->hide();
}

void TfrmMain::beginRun() {
  // A failed folder is left to the file operations that need it. The HTML
  // folder's own folders exist too, so the picture and sound choosers open
  // where they say they will even before anything was put there.
  const QString app = AppFolder();
  for (const char *folder : {"Servers", "Save", "HTMLFiles", "HTMLFiles/graphics", "HTMLFiles/sounds",
                             "HTMLFiles/backgrnd"})
    QDir(app).mkdir(QString::fromLatin1(folder));
  WriteSettingIfChanged(QStringLiteral("General"), QStringLiteral("Path"),
                        QDir::cleanPath(QCoreApplication::applicationFilePath()));
  if (ui.Sounds->isChecked())
    WriteSettingIfChanged(QStringLiteral("General"), QStringLiteral("PlaySounds"), QStringLiteral("Yes"));
  DeletePreviewFile();
  timInit.start();
}

bool TfrmMain::VornixRunning() {
  PluginMode = false;
  DesktopLink &link = DesktopLink::instance();
  if (LargerEditorRunning(link)) {
    PluginMode = true;
    // Whatever fails from here on leaves plug-in mode on; the hand-over
    // then reports that the editor cannot be reached.
    try {
      PluginObject = EditorFolder(link);
      if (PluginObject) {
        QDir().mkpath(*PluginObject + QStringLiteral("/HTMLFiles/backgrnd"));
        QDir().mkpath(*PluginObject + QStringLiteral("/HTMLFiles/Graphics"));
      }
    } catch (...) {
    }
  }
  return false;
}

void TfrmMain::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  if (m_shown || event->spontaneous()) return;
  m_shown = true;
  beginRun();
  FormShow();
}

void TfrmMain::FormShow() {
  if (m_commandLineDocument.isEmpty()) return;
  // Loading lasts through the step change, so the build step does not load
  // the tree's node over the page. A missing file leaves a new empty page.
  const QScopedValueRollback loading(Loading, true);
  LoadPage(m_commandLineDocument, true);
  if (!TreeLoading) ShowRedPill(stepBuild);
}

TPageReadResult TfrmMain::LoadPage(const QString &fileName, bool asDocument) {
  const QScopedValueRollback loading(Loading, true);
  const QScopedValueRollback noFocusMove(NoFocusMove, true);
  const TPageReadResult result = asDocument ? page.OpenDocument(fileName) : page.LoadTemplate(fileName);
  if (EndedEarly(result) && !page.DocumentName.isEmpty()) {
    // The file holds more than the page now does: a Save must ask for a
    // name instead of writing the part over the whole.
    page.DocumentName.clear();
    if (page.Observer) page.Observer->DocumentNameChanged(LoadStr(33));
  }
  buildArea->ShowPage();
  // Highlighting makes the block current, which fills its panel.
  if (page.Count() > 0) m_handlers->HighLightBlock(0);
  m_requestLoaded = true;
  reportRead(fileName, result);
  return result;
}

void TfrmMain::reportRead(const QString &fileName, TPageReadResult result) {
  const QString name = QDir::toNativeSeparators(fileName);
  int reason = 0;
  switch (result) {
    // A missing file gives a new empty page without a word: the command
    // line may name a page not yet made.
    case TPageReadResult::Ok:
    case TPageReadResult::NotFound: return;
    case TPageReadResult::ReadError: MessageDlg(LoadStr(116).arg(name), MsgType::Warning, mbOK); return;
    case TPageReadResult::BadHeader:
    case TPageReadResult::BadVersion: MessageDlg(LoadStr(117).arg(name), MsgType::Warning, mbOK); return;
    case TPageReadResult::Truncated: reason = 118; break;
    case TPageReadResult::BadKind: reason = 119; break;
    case TPageReadResult::EndOfBlocks:
    case TPageReadResult::BadCount: reason = 120; break;
  }
  MessageDlg(LoadStr(115).arg(name, LoadStr(reason)), MsgType::Warning, mbOK);
}

void TfrmMain::updateFileCommands() {
  using Command = TStepHandlers::Command;
  ui.mnuFileNew->setEnabled(m_handlers->offers(Command::New));
  ui.menFileOpen->setEnabled(m_handlers->offers(Command::Open));
  ui.menFileSave->setEnabled(m_handlers->offers(Command::Save));
  ui.menFileSaveAs->setEnabled(m_handlers->offers(Command::SaveAs));
  ui.menFileMake->setEnabled(m_handlers->offers(Command::MakeTemplate));
  ui.ExternalPreview1->setEnabled(CurrentStep != stepChoose && m_handlers->offers(Command::ExternalPreview));
}

// ------------------------------------------------------- texts and pictures

void TfrmMain::AssignHelpContext() {
  for (const HelpNumber &h : kHelpNumbers) {
    if (QWidget *control = findChild<QWidget *>(QString::fromLatin1(h.control)))
      control->setProperty("helpContext", h.context);
  }
  const QList<QWidget *> all = findChildren<QWidget *>();
  for (QWidget *control : all) {
    if (control->property("rightHelp").toBool()) WireRightHelp(control);
  }
  for (const char *name : kViewRightHelp) {
    if (QWidget *control = pnlView->findChild<QWidget *>(QString::fromLatin1(name))) WireRightHelp(control);
  }
  if (QWidget *logo = pnlSend->findChild<QWidget *>(QStringLiteral("chkLogo"))) WireRightHelp(logo);
}

void TfrmMain::WireRightHelp(QWidget *control) {
  control->setProperty("rightHelp", true);
  control->installEventFilter(this);
  // Lists and text boxes receive the mouse in their viewport.
  if (auto *area = qobject_cast<QAbstractScrollArea *>(control)) area->viewport()->installEventFilter(this);
}

void TfrmMain::StringEmUp() {
  UseProgramFont();
  const QString family = LoadStr(32);
  QFont f = font();
  f.setFamilies({family});
  setFont(f);

  setWindowTitle(LoadStr(5000));
  ui.menFile->setTitle(LoadStr(5061));
  ui.mnuFileNew->setText(LoadStr(5062));
  ui.menFileOpen->setText(LoadStr(5063));
  ui.menFileSave->setText(LoadStr(5064));
  ui.menFileSaveAs->setText(LoadStr(5065));
  ui.menFileMake->setText(LoadStr(5066));
  ui.ExternalPreview1->setText(LoadStr(5067));
  ui.menFileExit->setText(LoadStr(5068));
  ui.menEdit->setTitle(LoadStr(7030));
  ui.mnuEditDuplicate->setText(LoadStr(7035));
  ui.mnuHelp->setTitle(LoadStr(5069));
  ui.mnuHelpTopics->setText(LoadStr(5070));
  ui.menHelpAbout->setText(LoadStr(5072));
  whatsThisItem->setText(LoadStr(5073));
  // "Sounds" keeps its own caption.

  pnlChoose->applyStrings();
  pnlBuild->applyStrings();
  pnlView->applyStrings();
  pnlSend->applyStrings();
  stepButtons->applyStrings();
  access->applyStrings();
}

void TfrmMain::PaintEmDan() {
  TryDrawBitmap(*ui.picToolbar, toolbarBitmap());
  TryDrawBitmap(*ui.imgLogo, QStringLiteral("Logo"));
  // A missing picture stays empty; the others are still drawn.
  pnlChoose->applyPictures();
  pnlView->applyPictures();
  pnlSend->applyPictures();
  pnlBuild->applyPictures();

  m_cursorScale = 0;
  registerCursors();
}

void TfrmMain::registerCursors() {
  const qreal ratio = Resources::artScale(devicePixelRatioF());
  if (ratio == m_cursorScale) return;
  m_cursorScale = ratio;
  RegisterScreenCursor(crHandPoint, QStringLiteral("Cursor_Hand"), ratio);
  RegisterScreenCursor(crHandOpen, QStringLiteral("Hand_Open"), ratio);
  RegisterScreenCursor(crHandClosed, QStringLiteral("Hand_Closed"), ratio);
  pnlSend->applyCursors(ScreenCursor(crHandPoint));
  pnlBuild->applyCursors(ScreenCursor(crHandOpen));
}

bool TfrmMain::event(QEvent *event) {
  // The picture controls draw themselves again for the new ratio when they
  // are next painted, which Qt does for the whole window after the move;
  // the cursors are Qt's own and are made again here.
  const bool ratioMayChange = event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
                              || event->type() == QEvent::DevicePixelRatioChange
#endif
      ;
  const bool handled = QMainWindow::event(event);
  if (ratioMayChange && m_cursorScale != 0) registerCursors();
  return handled;
}

QString TfrmMain::toolbarBitmap() const {
  return PluginMode ? QStringLiteral("VX4Toolbar") : QStringLiteral("Toolbar");
}

// ------------------------------------------------------------ step changes

bool TfrmMain::LoadSelectedTreeNode() {
  QTreeWidget *tree = pnlChoose->tree();
  QTreeWidgetItem *node = tree->currentItem();
  // The two roots name no file.
  if (!node || !node->isSelected() || !node->parent()) return true;
  // A template of the node's name wins, and opens as a template.
  bool isDocument = false;
  const QString file = PageFileOfName(node->text(0), &isDocument);
  if (file.isEmpty()) return true;
  const QScopedValueRollback treeLoading(TreeLoading, true);
  return m_handlers->DoTemplate(file, isDocument);
}

void TfrmMain::ShowRedPill(int step, std::function<void()> then) {
  if (step < stepChoose || step > stepSent) return;
  // One change at a time: the plug-in hand-over's return to the choose
  // step, say, comes once the change to the send step has ended.
  if (StepChanging) {
    m_waitingSteps.push_back({step, false, std::move(then)});
    return;
  }
  const QScopedValueRollback requestLoaded(m_requestLoaded, false);
  // A load the user cancelled (asked to save first) cancels the request.
  if (CurrentStep == stepChoose && !Loading && !LoadSelectedTreeNode()) return;

  if (step == stepSend && !m_handlers->SaveDocument()) return;
  if (step == stepBuild && m_handlers->HTMLEdited() &&
      MessageDlg(LoadStr(102), MsgType::Warning, mbYesNo) == mrNo)
    return;

  StepChanging = true;
  // The node is loaded once per request, and never over a page that is
  // being loaded or was loaded by this request; that is known now, not
  // when the walk has ended.
  m_stepChange = {step, CurrentStep == stepChoose && !Loading && !m_requestLoaded, std::move(then)};
  ui.picRedPill->hide();
  WalkTheDog(step);
}

// The mascot has arrived: the new step's picture and panel.
void TfrmMain::finishStepChange() {
  const int step = m_stepChange.step;
  LockWindow(this);
  TryDrawBitmap(*ui.picToolbar, toolbarBitmap());
  DrawLitSegment(step);

  if (PluginMode && step == stepSend) {
    // The page goes to the larger editor instead; the export comes back to
    // the choose step by a ShowRedPill of its own.
    try {
      m_handlers->ExportToEditor();
    } catch (...) {
      m_waitingSteps.clear();
      EndRefusedHandOver();
      MessageDlg(LoadStr(5084), MsgType::Error, mbOK);
      close();
      return;
    }
    // An export that went asked for the choose step; one that did not
    // (it failed, or the page was not saved) leaves the step as it was.
    if (m_waitingSteps.empty()) {
      EndRefusedHandOver();
    } else {
      StepChanging = false;
      StepRequest next = std::move(m_waitingSteps.front());
      m_waitingSteps.pop_front();
      ShowRedPill(next.step, std::move(next.then));
      // Refused after all: the window thaws on the step it showed.
      if (!StepChanging) EndRefusedHandOver();
    }
    return;
  }

  ui.picRedPill->raise();
  ui.picRedPill->repaint();
  ui.picRedPill->show();
  ChangeState(step);
  LockWindow(nullptr);
  endStepChange();
}

// The step shows: what waited for it runs, then the next change asked for.
void TfrmMain::endStepChange() {
  StepChanging = false;
  const std::function<void()> then = std::move(m_stepChange.then);
  m_stepChange.then = nullptr;
  if (then) then();
  if (StepChanging || m_waitingSteps.empty()) return;
  StepRequest next = std::move(m_waitingSteps.front());
  m_waitingSteps.pop_front();
  ShowRedPill(next.step, std::move(next.then));
}

void TfrmMain::DrawLitSegment(int step) {
  const TLitSegment &lit = kLitSegments[step];
  TryDrawBitmap(*ui.picRedPill, QString::fromLatin1(PluginMode ? lit.pluginBitmap : lit.bitmap));
  ui.picRedPill->setGeometry(lit.left, 0, lit.width, 96);
}

// The export ended without a step change of its own (it failed, or the page
// was not saved): the window shows the step it showed before, unfrozen, so
// the toolbar answers again.
void TfrmMain::EndRefusedHandOver() {
  m_stepChange.then = nullptr;
  MascotStep = CurrentStep;
  DrawLitSegment(CurrentStep);
  ui.picRedPill->raise();
  ui.picRedPill->show();
  stepButtons->sync();
  LockWindow(nullptr);
  StepChanging = false;
}

bool TfrmMain::ChangeState(int step) {
  TViewStep &view = *pnlView;
  TSendStep &send = *pnlSend;
  view.setImgViewShowsHint(false);
  TryDrawBitmap(*view.controls().imgView, QStringLiteral("Max_Dis"));
  send.timFlashPage.stop();
  ui.ExternalPreview1->setEnabled(m_handlers->offers(TStepHandlers::Command::ExternalPreview));
  send.controls().imgYourPage->hide();

  switch (step) {
    case stepChoose:
      ui.ExternalPreview1->setEnabled(false);
      pnlChoose->ShowPlaceholder();
      m_handlers->GetTemplates();
      pnlChoose->show();
      pnlChoose->raise();
      pnlView->hide();
      pnlBuild->hide();
      pnlSend->hide();
      setHtmlText(QByteArray());
      break;
    case stepBuild:
      // The node is loaded once per request, and never over a page that is
      // being loaded or was loaded by this request.
      if (m_stepChange.loadNode && CurrentStep == stepChoose) LoadSelectedTreeNode();
      if (page.DocumentName.isEmpty()) setWindowTitle(applicationTitle() + QStringLiteral(" - ") + LoadStr(33));
      pnlChoose->hide();
      pnlView->hide();
      pnlSend->hide();
      pnlBuild->show();
      pnlBuild->raise();
      pnlBuild->raiseShredder();
      setHtmlText(QByteArray());
      break;
    case stepView:
      TryDrawBitmap(*view.controls().imgView, QStringLiteral("Max_Up"));
      pnlBuild->hide();
      pnlChoose->hide();
      if (CurrentStep == stepSend || CurrentStep == stepSent) {
        m_handlers->LoadPreviewFromHTML();
      } else {
        setHtmlText(BuildPageHTML(page, QString()));
        m_handlers->ShowRover();
      }
      pnlSend->hide();
      m_handlers->SetHTMLView();
      pnlView->show();
      pnlView->raise();
      break;
    case stepSend: {
      const QByteArray html = htmlText();
      if (html.isEmpty() || html == "<BODY>") {
        setHtmlText(BuildPageHTML(page, QString()));
        m_handlers->ShowRover();
        SaveFromHTML(PageHTMLFileName(page));
      }
      WebPosition = -1;
      pnlView->hide();
      pnlBuild->hide();
      pnlChoose->hide();
      pnlSend->show();
      pnlSend->raise();
      send.controls().imgUpload->show();
      send.controls().imgUpload->raise();
      send.showDescription();
      // The list as stored now: the command line may have changed it (a
      // new entry, the demo server's fresh password) while the window was
      // open, and a later save of the window's list must not undo that.
      m_handlers->LoadServerList();
      m_handlers->ShowServers();
      m_handlers->GatherResources();
      m_handlers->UpdateFileList();
      // What would make the page hard to use, before it goes.
      sendCheck->refresh();
      send.timFlashPage.start();
      break;
    }
    default:
      break;
  }

  SetTitleBox(page.Title);
  CurrentStep = step;
  // What is typed on the next step is a change of its own; Undo and
  // Duplicate Block follow what the step allows.
  undo->endTyping();
  undo->updateActions();
  stepButtons->sync();
  RefreshPalette();
  return true;
}

// ------------------------------------------------------------------ mascot

void TfrmMain::WalkTheDog(int step) {
  if (step == MascotStep) {
    finishStepChange();
    return;
  }
  PlaySoundResource(QStringLiteral("wavGlide"));
  m_walk = {MascotStep, step, 0, 0};
  if (!startWalkSegment()) {
    finishStepChange();
    return;
  }
  timTopDog.start();
}

// Puts the mascot at the start of the segment it walks next, facing its
// way, and draws the segment's first frame; false when there is no such
// segment.
bool TfrmMain::startWalkSegment() {
  const bool up = m_walk.to > m_walk.at;
  int left = 0, width = 0;
  if (!(up ? walkUpStart(m_walk.at, left, width) : walkDownStart(m_walk.at, left, width))) return false;
  m_walk.dx = up ? width : -width;
  m_walk.frames = 0;
  ui.picWindy->move(left, ui.picWindy->y());
  ui.picWindy->raise();
  WalkFrame(m_walk.dx, up ? ui.imgWindyDog : ui.imgWindyDogB);
  ++m_walk.frames;
  return true;
}

// Ten frames a segment, a tick of timTopDog each; then the next segment,
// or the step change goes on.
void TfrmMain::walkTick() {
  if (AppTerminating()) {
    timTopDog.stop();
    return;
  }
  const bool up = m_walk.to > m_walk.at;
  if (m_walk.frames < 10) {
    WalkFrame(m_walk.dx, up ? ui.imgWindyDog : ui.imgWindyDogB);
    ++m_walk.frames;
    return;
  }
  m_walk.at += up ? 1 : -1;
  if (m_walk.at != m_walk.to && startWalkSegment()) return;
  timTopDog.stop();
  MascotStep = m_walk.to;
  finishStepChange();
}

// One frame: the sprite a step further, combined into a fresh toolbar.
void TfrmMain::WalkFrame(int dx, QWidget *sprite) {
  ui.picWindy->move(ui.picWindy->x() + dx, ui.picWindy->y());
  TryDrawBitmap(*ui.picToolbar, toolbarBitmap());
  XorDraw(ui.picToolbar->canvasImage(), static_cast<TPictureBox *>(sprite)->canvasImage(), ui.picWindy->x(),
          ui.picWindy->y());
  ui.picToolbar->repaint();
}

void TfrmMain::picToolBarMouseUp(Qt::MouseButton button, const QPoint &pos) {
  if (button != Qt::LeftButton || StepChanging) return;
  if (!ui.picToolbar->rect().contains(pos) || pos.x() > 480) return;
  ShowRedPill(pos.x() / 140);
}

// ------------------------------------------------------------ window frame

void TfrmMain::LockWindow(QWidget *window) {
  if (window) {
    if (m_lockedWindow && m_lockedWindow != window) m_lockedWindow->setUpdatesEnabled(true);
    m_lockedWindow = window;
    window->setUpdatesEnabled(false);
    return;
  }
  if (m_lockedWindow) m_lockedWindow->setUpdatesEnabled(true);
  m_lockedWindow = nullptr;
  RefreshPalette();
}

void TfrmMain::RefreshPalette() {
  if (!PaletteMode) return;
  // Qt maps the pictures' colours to the display itself; what is left is to
  // draw everything again with them.
  const QScopedValueRollback refreshing(PaletteRefreshing, true);
  ui.picToolbar->update();
  centralWidget()->update();
  pnlSend->controls().imgWebBack->update();
  update();
  repaint();
}

void TfrmMain::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  const bool paletteEvent = event->type() == QEvent::ActivationChange || event->type() == QEvent::PaletteChange ||
                            event->type() == QEvent::ApplicationPaletteChange;
  if (paletteEvent && !PaletteRefreshing) RefreshPalette();
}

void TfrmMain::timInitTimer() {
  // Off for half a second, on for a whole one.
  const bool shown = pnlBuild->hintShown();
  pnlBuild->setHintShown(!shown);
  timInit.setInterval(shown ? 500 : 1000);
}

int TfrmMain::AskForSave() {
  if (!page.Modified) return mrNo;
  return MessageDlg(LoadStr(103), MsgType::Confirmation, mbYesNoCancel);
}

void TfrmMain::closeEvent(QCloseEvent *event) {
  if (page.Modified && !m_handlers->offers(TStepHandlers::Command::SaveAs)) {
    // Nothing here can save the page: the question offers no save, only
    // closing without one.
    if (MessageDlg(LoadStr(105), MsgType::Warning, mbOKCancel) != mrOk) {
      event->ignore();
      return;
    }
  } else {
    const int answer = AskForSave();
    // A save the user asked for and then did not make (the dialog was
    // cancelled, or the file could not be written) keeps the window open.
    if (answer == mrCancel || (answer == mrYes && !m_handlers->FileSaveAs())) {
      event->ignore();
      return;
    }
  }
  DeletePreviewFile();
  ReleaseSharedSettings();
  event->accept();
}

// -------------------------------------------------------------------- help

void TfrmMain::HelpKey() {
  for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    const int context = w->property("helpContext").toInt();
    if (context > 0) {
      HelpEngine::instance().showTopic(context);
      return;
    }
    if (w == this) break;
  }
  HelpEngine::instance().showContents();
}

void TfrmMain::ShowWhatsThis(QWidget *control, int x, int y) {
  m_whatsThisPoint = control->mapToGlobal(QPoint(x, y));
  WhatsThisContext = control->property("tag").toInt();
  popWhatsThis.popup(m_whatsThisPoint);
}

void TfrmMain::WhatsThisClick() {
  // The style list's topic is a long one: it gets the help window.
  if (WhatsThisContext == 31)
    HelpEngine::instance().showTopic(WhatsThisContext);
  else
    HelpEngine::instance().showPopup(WhatsThisContext, m_whatsThisPoint);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() == Qt::RightButton) {
      QWidget *target = qobject_cast<QWidget *>(watched);
      QWidget *control = target;
      if (control && !control->property("rightHelp").toBool()) control = control->parentWidget();
      if (control && control->property("rightHelp").toBool()) {
        const QPoint at = target->mapTo(control->window(), mouse->position().toPoint());
        const QPoint local = control->mapFrom(control->window(), at);
        ShowWhatsThis(control, local.x(), local.y());
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// -------------------------------------------------------------- HTML text

QByteArray TfrmMain::htmlText() const { return pnlView->htmlText(); }

void TfrmMain::setHtmlText(const QByteArray &html) {
  const QScopedValueRollback changing(htmlChanging, true);
  pnlView->setHtmlText(html);
}

void TfrmMain::SetTitleBox(const QByteArray &title) {
  const QScopedValueRollback changing(titleChanging, true);
  pnlView->controls().txtTitle->setText(QString::fromUtf8(title));
}

void TfrmMain::DeletePreviewFile() { QFile::remove(JoinPath(HTMLFolder(), QString::fromLatin1(kPreviewFile))); }

bool TfrmMain::SaveFromHTML(const QString &fileName) {
  if (fileName.isEmpty()) return false;
  // Written beside the old file and renamed over it; a failed write leaves
  // the old file, and errno says why.
  return WriteFileAtomically(fileName, htmlText());
}

// ----------------------------------------------------- page model reports

void TfrmMain::SelectedBlockChanged(int position) {
  detailPanels->FillPanel(position);
  undo->updateActions();
}

void TfrmMain::PageCleared() {
  buildArea->ClearView();
  // The page is replaced: no change before it can be taken back.
  undo->clear();
}

void TfrmMain::DocumentNameChanged(const QString &documentPart) {
  setWindowTitle(applicationTitle() + QStringLiteral(" - ") + documentPart);
}

void TfrmMain::TitleLoaded(const QByteArray &title) { SetTitleBox(title); }

void TfrmMain::ThumbnailReady(const QImage &thumbnail) { pnlChoose->ShowThumbnail(thumbnail); }

void TfrmMain::LogoChanged(bool checked) { pnlSend->controls().chkLogo->setChecked(checked); }

QByteArray TfrmMain::ViewHTML() const { return htmlText(); }

void TfrmMain::DocumentSaved(const QString &) {
  // The page as saved is the one Modified is measured against.
  undo->setClean();
  // The send step lists the files of the page as saved.
  if (CurrentStep < stepSend) return;
  m_handlers->GatherResources();
  m_handlers->UpdateFileList();
}

void TfrmMain::StyleListChanged(const QStringList &entries, int selected) {
  QListWidget *list = pnlView->controls().lstStyles;
  // Showing the list is no choice of the user's.
  const QSignalBlocker quiet(list);
  list->clear();
  list->addItems(entries);
  if (selected >= 0 && selected < list->count()) list->setCurrentRow(selected);
}

void TfrmMain::StyleSelected(int index) {
  QListWidget *list = pnlView->controls().lstStyles;
  const QSignalBlocker quiet(list);
  if (index >= 0 && index < list->count()) list->setCurrentRow(index);
}

void TfrmMain::ViewHTMLChanged(const QByteArray &html) {
  // The HTML text lives on the view and send steps only: a text left in the
  // box on the build step would be taken for the page's when the send step
  // is entered, though the blocks changed since.
  if (CurrentStep < stepView) return;
  m_handlers->ViewHTMLChanged(html);
}

void TfrmMain::EditStyles() { m_handlers->EditStyles(); }

void TfrmMain::StyleApplying(bool applying) {
  QListWidget *list = pnlView->controls().lstStyles;
  list->setEnabled(!applying);
  if (!applying) list->setFocus();
}

}  // namespace vx

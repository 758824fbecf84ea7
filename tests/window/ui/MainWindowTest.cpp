#include "window/MainWindow.h"

#include "app/Helpers.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "desktop/Browser.h"
#include "desktop/HelpWindow.h"
#include "desktop/MessageBox.h"
#include "document/PageHTML.h"
#include "document/WebBlocks.h"
#include "document/WebPage.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "tests/support/FieldBytes.h"
#include "tests/support/TestSupport.h"
#include "tests/window/ui/MainWindowFakes.h"
#include "tests/window/ui/ShowStep.h"
#include "tests/window/ui/StepPanelChecks.h"
#include "window/AppEvents.h"
#include "window/BuildArea.h"
#include "window/BuildStep.h"
#include "window/ChooseStep.h"
#include "window/Cursors.h"
#include "window/PictureBox.h"
#include "window/PluginLink.h"
#include "window/SendStep.h"
#include "window/SharedSettings.h"
#include "window/ViewStep.h"
#include "window/WebBlock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <csignal>

using namespace vx;
using mwtest::FakeDesktop;
using mwtest::FakeHandlers;
using mwtest::FakeHelp;

namespace {

bool hasArt(const char *name) { return Resources::exists(Resources::Kind::Bitmap, QString::fromLatin1(name)); }

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int run = 0;
    appFolder = vxtest::scratchDir() + QStringLiteral("/app%1").arg(++run);
    QDir().mkpath(appFolder);
    qputenv("VX_APP_FOLDER", QFile::encodeName(appFolder));
    QFile::remove(Registry::defaultFilePath());
    ReleaseSharedSettings();
    DialogScript::install();
    HelpEngine::setInstance(&help);
    SetTerminateHook([this] { ++terminated; });
  }
  void TearDown() override {
    frm.reset();
    DialogScript::uninstall();
    HelpEngine::setInstance(nullptr);
    DesktopLink::setInstance(nullptr);
    SetTerminateHook({});
    ReleaseSharedSettings();
    qunsetenv("VX_APP_FOLDER");
  }

  // The window as the program shows it; `shown` false keeps it as the
  // splash builds it, before it first shows.
  TfrmMain &make(bool shown = true) {
    frm = std::make_unique<TfrmMain>(&handlers);
    frm->timTopDog.setInterval(1);
    if (shown) frm->show();
    handlers.calls.clear();
    return *frm;
  }

  // What a refused or accepted step change could have touched.
  struct Look {
    int step, mascot;
    QRect lit;
    QImage toolbar, litPicture;
    QList<bool> panels;
    bool operator==(const Look &) const = default;
  };
  Look look() const {
    return {frm->CurrentStep,
            frm->MascotStep,
            frm->ui.picRedPill->geometry(),
            frm->ui.picToolbar->canvasImage(),
            frm->ui.picRedPill->canvasImage(),
            {!frm->pnlChoose->isHidden(), !frm->pnlBuild->isHidden(), !frm->pnlView->isHidden(),
             !frm->pnlSend->isHidden()}};
  }

  QString appFolder;
  FakeHandlers handlers;
  FakeHelp help;
  int terminated = 0;
  std::unique_ptr<TfrmMain> frm;
};

// The one visible step panel, by step number (the send panel serves 3 and 4).
int visiblePanel(const TfrmMain &f) {
  const QList<const QWidget *> panels = {f.pnlChoose, f.pnlBuild, f.pnlView, f.pnlSend};
  int shown = -1, count = 0;
  for (int i = 0; i < panels.size(); ++i)
    if (!panels[i]->isHidden()) shown = i, ++count;
  return count == 1 ? shown : -2;
}

}  // namespace

// A first start creates the product key and writes General\Path and
// General\PlaySounds; a "No" stays off, anything else turns sounds on.
TEST_F(MainWindowTest, FirstStartWritesTheSettings) {
  struct Case {
    const char *stored;  // nullptr: no settings at all
    const char *after;
    bool checked;
  } cases[] = {{nullptr, "Yes", true}, {"No", "No", false}, {"no", "Yes", true}, {"Yes", "Yes", true},
               {"#1", "Yes", true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    TearDown();
    SetUp();
    if (c.stored) {
      CreateSharedSettings();
      if (QByteArray(c.stored) == "#1") {
        TRegistry reg;  // a number where the text belongs
        ASSERT_TRUE(reg.OpenKey(QLatin1Char('\\') + kProductKey + QStringLiteral("\\General"), true));
        reg.WriteInteger(QStringLiteral("PlaySounds"), 1);
      } else {
        WriteSetting(QStringLiteral("General"), QStringLiteral("PlaySounds"), QString::fromLatin1(c.stored));
      }
      ReleaseSharedSettings();
    }
    make();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QLatin1Char('\\') + kProductKey, false));
    EXPECT_EQ(ReadSetting(QStringLiteral("General"), QStringLiteral("Path")),
              QDir::cleanPath(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(ReadSetting(QStringLiteral("General"), QStringLiteral("PlaySounds")), QString::fromLatin1(c.after));
    EXPECT_EQ(frm->ui.Sounds->isChecked(), c.checked);
    for (const char *folder :
         {"Servers", "Save", "HTMLFiles", "HTMLFiles/graphics", "HTMLFiles/sounds", "HTMLFiles/backgrnd"})
      EXPECT_TRUE(QFileInfo(appFolder + QLatin1Char('/') + QLatin1String(folder)).isDir()) << folder;
  }
}

// Built but not yet shown (as the splash builds it during its wait), the
// window has changed nothing a user could notice: no folders made, no
// settings written, the old preview page still there, no blinking; its
// first show does all of that.
TEST_F(MainWindowTest, NothingChangesBeforeTheFirstShow) {
  const QString preview = appFolder + QStringLiteral("/HTMLFiles/~tmpprvw.html");
  ASSERT_TRUE(vxtest::writeFile(preview, "<HTML></HTML>"));
  CreateSharedSettings();  // as the splash does before its wait
  make(false);
  EXPECT_FALSE(QFileInfo::exists(appFolder + QStringLiteral("/Save")));
  EXPECT_EQ(ReadSettingText(QStringLiteral("General"), QStringLiteral("Path")), std::nullopt);
  EXPECT_EQ(ReadSettingText(QStringLiteral("General"), QStringLiteral("PlaySounds")), std::nullopt);
  EXPECT_TRUE(QFileInfo::exists(preview));
  EXPECT_FALSE(frm->timInit.isActive());
  EXPECT_EQ(frm->size(), QSize(633, 438 + frm->menuBar()->height())) << "the window has its size before it shows";
  frm->show();
  EXPECT_TRUE(QFileInfo(appFolder + QStringLiteral("/Save")).isDir());
  EXPECT_EQ(ReadSetting(QStringLiteral("General"), QStringLiteral("PlaySounds")), QStringLiteral("Yes"));
  EXPECT_FALSE(QFileInfo::exists(preview));
  EXPECT_TRUE(frm->timInit.isActive());
}

// "Sounds" writes "No" when it is switched off and "Yes" when on again.
TEST_F(MainWindowTest, SoundsMenuWritesTheSetting) {
  make();
  frm->ui.Sounds->trigger();
  EXPECT_FALSE(frm->ui.Sounds->isChecked());
  EXPECT_EQ(ReadSetting(QStringLiteral("General"), QStringLiteral("PlaySounds")), QStringLiteral("No"));
  frm->ui.Sounds->trigger();
  EXPECT_EQ(ReadSetting(QStringLiteral("General"), QStringLiteral("PlaySounds")), QStringLiteral("Yes"));
}

// The client area is 633 x 438 and fixed, the window has no maximise box,
// and the frame's controls lie where the design puts them; only the choose
// step shows after start-up.
TEST_F(MainWindowTest, FrameLayout) {
  make();
  frm->show();
  EXPECT_EQ(frm->centralWidget()->size(), QSize(633, 438));
  EXPECT_EQ(frm->minimumSize(), frm->maximumSize());
  EXPECT_FALSE(frm->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(frm->windowFlags() & Qt::WindowMinimizeButtonHint);
  const struct {
    QWidget *w;
    QRect rect;
  } places[] = {
      {frm->ui.pnlTopDog, {7, 2, 620, 95}},    {frm->ui.picToolbar, {0, 0, 620, 95}},
      {frm->ui.picRedPill, {0, 0, 146, 96}},   {frm->ui.picWindy, {164, 12, 64, 59}},
      {frm->pnlChoose, {2, 96, 629, 294}},     {frm->pnlBuild, {4, 95, 625, 297}},
      {frm->pnlView, {2, 96, 629, 295}},       {frm->pnlSend, {2, 96, 629, 294}},
      {frm->ui.panBackLower, {0, 393, 633, 45}}, {frm->ui.Bevel1, {9, 4, 619, 3}},
      {frm->ui.panBackInner, {8, 8, 621, 41}}, {frm->ui.imgLogo, {532, 0, 85, 41}},
  };
  for (const auto &p : places) EXPECT_EQ(p.w->geometry(), p.rect) << p.w->objectName().toStdString();
  EXPECT_TRUE(frm->ui.imgLogo->stretch());
  EXPECT_TRUE(frm->ui.picWindy->isHidden());
  EXPECT_EQ(visiblePanel(*frm), 0);
  EXPECT_EQ(frm->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(frm->font().pixelSize(), 11);
}

// The caption, the menu and the "What's This?" item show their string-table
// texts, not their design texts; "Sounds" keeps its own.
TEST_F(MainWindowTest, FrameTextsFromTheStringTable) {
  make();
  const struct {
    QAction *action;
    int entry;
  } items[] = {{frm->ui.mnuFileNew, 5062},   {frm->ui.menFileOpen, 5063},   {frm->ui.menFileSave, 5064},
               {frm->ui.menFileSaveAs, 5065}, {frm->ui.menFileMake, 5066},   {frm->ui.ExternalPreview1, 5067},
               {frm->ui.menFileExit, 5068},  {frm->ui.mnuHelpTopics, 5070}, {frm->ui.menHelpAbout, 5072},
               {frm->whatsThisItem, 5073}};
  frm->setWindowTitle(QStringLiteral("x"));
  frm->ui.menFile->setTitle(QStringLiteral("x"));
  frm->ui.mnuHelp->setTitle(QStringLiteral("x"));
  for (const auto &i : items) i.action->setText(QStringLiteral("x"));
  frm->StringEmUp();
  EXPECT_EQ(frm->windowTitle(), LoadStr(5000));
  EXPECT_EQ(frm->ui.menFile->title(), LoadStr(5061));
  EXPECT_EQ(frm->ui.mnuHelp->title(), LoadStr(5069));
  for (const auto &i : items) EXPECT_EQ(i.action->text(), LoadStr(i.entry)) << i.entry;
  EXPECT_EQ(frm->ui.Sounds->text(), QStringLiteral("Sounds"));
  EXPECT_EQ(frm->pnlSend->controls().lblMag->text(), LoadStr(5077) + QStringLiteral(" Vantrel"));
  EXPECT_EQ(frm->font().family(), LoadStr(32));
}

// What the program opens outside its own windows uses the program's font
// too, not the desktop's: menus, tooltips, message boxes, the file
// choosers, the help window.
TEST_F(MainWindowTest, EverythingUsesTheProgramsFont) {
  QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 14));
  make();
  // Windows that exist already hear of the application's font by a posted
  // event.
  QCoreApplication::sendPostedEvents();
  const auto expectProgramFont = [](const QFont &f, const char *what) {
    EXPECT_EQ(f.family(), LoadStr(32)) << what;
    EXPECT_EQ(f.pixelSize(), 11) << what;
  };
  expectProgramFont(frm->ui.menFile->font(), "File menu");
  expectProgramFont(frm->popWhatsThis.font(), "What's This? menu");
  expectProgramFont(QToolTip::font(), "tooltips");
  expectProgramFont(QMessageBox().font(), "message box");
  expectProgramFont(QFileDialog().font(), "file chooser");
  expectProgramFont(HelpWindow().font(), "help window");
}

// Toolbar clicks map by X div 140 with the left button only; the logo
// segment above 480, other buttons and clicks outside do nothing.
TEST_F(MainWindowTest, ToolbarClicksMapToSteps) {
  const struct {
    Qt::MouseButton button;
    int x;
    int step;  // -1: nothing happens
  } cases[] = {{Qt::LeftButton, 0, 0},     {Qt::LeftButton, 139, 0},  {Qt::LeftButton, 140, 1},
               {Qt::LeftButton, 279, 1},   {Qt::LeftButton, 280, 2},  {Qt::LeftButton, 419, 2},
               {Qt::LeftButton, 420, 3},   {Qt::LeftButton, 480, 3},  {Qt::LeftButton, 481, -1},
               {Qt::LeftButton, 619, -1},  {Qt::RightButton, 150, -1}, {Qt::MiddleButton, 300, -1}};
  make();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.x);
    mwtest::showStep(*frm, stepSend);  // a step none of the cases is on by accident
    frm->CurrentStep = stepSent;
    handlers.calls.clear();
    QTest::mouseClick(frm->ui.picToolbar, c.button, {}, QPoint(c.x, 40));
    mwtest::stepChangeEnds(*frm);
    if (c.step < 0) {
      EXPECT_EQ(frm->CurrentStep, stepSent);
      EXPECT_TRUE(handlers.calls.isEmpty()) << handlers.calls.join(',').toStdString();
    } else {
      EXPECT_EQ(frm->CurrentStep, c.step);
    }
  }
}

// A step change returns at once and the mascot walks from the event loop:
// each segment ten ticks of timTopDog (25 ms, a precise timer), a step width
// further at each, facing its way; the new step's panel shows once it has
// arrived.
TEST_F(MainWindowTest, TheWalkIsTenTicksASegmentThenThePanel) {
  make();
  {
    const TfrmMain fresh(&handlers);
    EXPECT_EQ(fresh.timTopDog.interval(), 25);
    EXPECT_EQ(fresh.timTopDog.timerType(), Qt::PreciseTimer);
  }
  frm->timTopDog.setInterval(5);
  struct Frame {
    int x;
    bool panelChanged;
  };
  std::vector<Frame> frames;
  const auto note = [&] { frames.push_back({frm->ui.picWindy->x(), visiblePanel(*frm) != stepChoose}); };
  QObject::connect(&frm->timTopDog, &QTimer::timeout, frm.get(), note);

  frm->ShowRedPill(stepView);
  EXPECT_TRUE(frm->StepChanging);
  EXPECT_EQ(frm->CurrentStep, stepChoose);
  EXPECT_EQ(visiblePanel(*frm), stepChoose);
  EXPECT_EQ(frm->ui.picWindy->x(), 24 + 13);  // the first frame is drawn at once
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepView);
  EXPECT_EQ(visiblePanel(*frm), stepView);
  EXPECT_EQ(frm->MascotStep, stepView);

  // Two segments: from 24 by 13 to the second step, from 156 by 12 to the
  // third; the tick after the last frame ends the walk.
  std::vector<int> want;
  for (int i = 2; i <= 10; ++i) want.push_back(24 + 13 * i);
  for (int i = 1; i <= 10; ++i) want.push_back(156 + 12 * i);
  ASSERT_EQ(frames.size(), want.size() + 1);
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(frames[i].x, want[i]) << "tick " << i + 1;
    EXPECT_FALSE(frames[i].panelChanged) << "tick " << i + 1;
  }
  EXPECT_FALSE(frm->timTopDog.isActive());

  // Back down: from the third step's start leftwards by 12, to the second.
  frames.clear();
  frm->ShowRedPill(stepBuild);
  EXPECT_EQ(frm->ui.picWindy->x(), 284 - 12);
  mwtest::stepChangeEnds(*frm);
  ASSERT_EQ(frames.size(), 10u);
  EXPECT_EQ(frames[8].x, 284 - 12 * 10);
  EXPECT_EQ(frm->CurrentStep, stepBuild);
}

// Changes asked for while the mascot walks follow in turn, each with what
// was to run once it showed; a refused one runs nothing.
TEST_F(MainWindowTest, ChangesAskedForDuringAWalkFollowInTurn) {
  make();
  QStringList ran;
  frm->ShowRedPill(stepView, [&] { ran << QStringLiteral("view %1").arg(frm->CurrentStep); });
  frm->ShowRedPill(stepBuild, [&] { ran << QStringLiteral("build %1").arg(frm->CurrentStep); });
  EXPECT_EQ(frm->CurrentStep, stepChoose);
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(ran, QStringList({"view 2", "build 1"}));
  EXPECT_EQ(frm->CurrentStep, stepBuild);
  EXPECT_EQ(frm->MascotStep, stepBuild);

  handlers.htmlEdited = true;
  DialogScript::answerMessage(mrNo);
  mwtest::showStep(*frm, stepView);
  frm->ShowRedPill(stepBuild, [&] { ran << QStringLiteral("refused"); });
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepView);
  EXPECT_FALSE(ran.contains(QStringLiteral("refused")));
}

// A click on the toolbar while the mascot walks is ignored.
TEST_F(MainWindowTest, ToolbarIgnoresClicksDuringAWalk) {
  make();
  frm->timTopDog.setInterval(5);
  int clicks = 0;
  QTimer during;
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (!frm->StepChanging || clicks) return;
    ++clicks;
    QTest::mouseClick(frm->ui.picToolbar, Qt::LeftButton, {}, QPoint(150, 40));
  });
  during.start(20);
  mwtest::showStep(*frm, stepView);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(frm->CurrentStep, stepView);
  EXPECT_EQ(frm->MascotStep, stepView);
  EXPECT_FALSE(frm->StepChanging);
}

// The mascot shows in the toolbar while it walks, and afterwards the toolbar
// is exactly the "Toolbar" bitmap again.
TEST_F(MainWindowTest, WalkLeavesTheToolbarAsDrawn) {
  if (!hasArt("Toolbar") || !hasArt("WindyDog")) GTEST_SKIP() << "artwork not built";
  make();
  const QImage toolbar = Resources::bitmap(QStringLiteral("Toolbar"))
                             .copy(0, 0, 620, 95)
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  bool sawMascot = false;
  QTimer during;
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (frm->StepChanging && frm->ui.picToolbar->canvasImage().copy(0, 0, 620, 95) != toolbar) sawMascot = true;
  });
  frm->timTopDog.setInterval(3);
  during.start(1);
  mwtest::showStep(*frm, stepSend);
  mwtest::showStep(*frm, stepBuild);
  EXPECT_TRUE(sawMascot);
  EXPECT_EQ(frm->ui.picToolbar->canvasImage().copy(0, 0, 620, 95), toolbar);
}

// Exclusive-or drawing keeps the canvas's alpha, and drawing twice restores
// the picture; at every device pixel ratio, the place given in picture
// pixels landing on the device pixel Qt would put it at (30 is 45 at 1.5,
// 20 is 30), and a sprite of another ratio brought to the canvas's pixel by
// pixel (a blend could not be taken away again).
TEST(XorDraw, TwiceRestoresThePicture) {
  const struct {
    qreal canvasRatio, spriteRatio;
    QPoint first;  // the sprite's first device pixel
  } cases[] = {{1, 1, {30, 20}}, {1.5, 1.5, {45, 30}}, {2, 2, {60, 40}}, {2, 1, {60, 40}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.canvasRatio * 10 + c.spriteRatio);
    QImage canvas(40 * c.canvasRatio, 30 * c.canvasRatio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(c.canvasRatio);
    canvas.fill(QColor(10, 200, 30));
    const QImage before = canvas;
    QImage sprite(16 * c.spriteRatio, 16 * c.spriteRatio, QImage::Format_RGB32);
    sprite.setDevicePixelRatio(c.spriteRatio);
    sprite.fill(QColor(255, 0, 128));
    XorDraw(canvas, sprite, 30, 20);  // hangs over the edge
    EXPECT_EQ(canvas.pixel(c.first), qRgb(10 ^ 255, 200, 30 ^ 128));
    EXPECT_EQ(canvas.pixel(c.first - QPoint(1, 0)), before.pixel(c.first - QPoint(1, 0)));
    EXPECT_EQ(canvas.pixel(c.first - QPoint(0, 1)), before.pixel(c.first - QPoint(0, 1)));
    XorDraw(canvas, sprite, 30, 20);
    EXPECT_EQ(canvas, before);
  }
}

// Each step lights its segment at its left with its width, and the mascot
// ends up on that step.
TEST_F(MainWindowTest, LitSegmentPerStep) {
  const struct {
    int step, left, width;
  } cases[] = {{1, 103, 170}, {2, 230, 170}, {3, 354, 170}, {4, 481, 140}, {0, 0, 146}};
  for (const TLitSegment &lit : kLitSegments)
    if (!hasArt(lit.bitmap)) GTEST_SKIP() << lit.bitmap << " not among the resources";
  make();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.step);
    mwtest::showStep(*frm, c.step);
    EXPECT_EQ(frm->ui.picRedPill->geometry(), QRect(c.left, 0, c.width, 96));
    EXPECT_FALSE(frm->ui.picRedPill->isHidden());
    EXPECT_EQ(frm->MascotStep, c.step);
    EXPECT_EQ(frm->CurrentStep, c.step);
    EXPECT_EQ(visiblePanel(*frm), std::min(c.step, 3));
    const QImage want = Resources::bitmap(QString::fromLatin1(kLitSegments[c.step].bitmap))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(frm->ui.picRedPill->canvasImage().copy(want.rect()), want);
  }
}

// A refused step change changes nothing: no walk, no picture, no panel.
TEST_F(MainWindowTest, RefusedStepChangeChangesNothing) {
  make();
  mwtest::showStep(*frm, stepView);
  const Look before = look();
  handlers.saveDocument = false;
  mwtest::showStep(*frm, stepSend);
  EXPECT_EQ(look(), before);

  // Back to the build step over hand edits: the question of entry 102.
  handlers.htmlEdited = true;
  DialogScript::answerMessage(mrNo);
  mwtest::showStep(*frm, stepBuild);
  EXPECT_EQ(look(), before);
  ASSERT_EQ(DialogScript::shown().size(), 1);
  EXPECT_EQ(DialogScript::shown()[0].text, LoadStr(102));
  EXPECT_EQ(DialogScript::shown()[0].type, MsgType::Warning);
  EXPECT_EQ(DialogScript::shown()[0].buttons, mbYesNo);

  DialogScript::answerMessage(mrYes);
  mwtest::showStep(*frm, stepBuild);
  EXPECT_EQ(frm->CurrentStep, stepBuild);
}

// Entering each step prepares its panel: the view step makes the HTML afresh
// except when it comes from the send step, which keeps hand edits; the send
// step writes the page's HTML file when it has no HTML yet.
TEST_F(MainWindowTest, StepsPrepareTheirPanels) {
  make();
  frm->page.DocumentName = appFolder + QStringLiteral("/Save/index.vxe");

  mwtest::showStep(*frm, stepBuild);
  EXPECT_TRUE(frm->ui.ExternalPreview1->isEnabled());
  EXPECT_EQ(frm->pnlView->controls().memHTML->toPlainText(), QString());

  handlers.calls.clear();
  mwtest::showStep(*frm, stepView);
  EXPECT_EQ(handlers.calls, QStringList({"ShowRover", "SetHTMLView"}));
  const QByteArray generated = frm->htmlText();
  EXPECT_TRUE(generated.contains("<BODY>")) << generated.constData();
  EXPECT_TRUE(generated.contains("\r\n"));

  frm->setHtmlText("<HTML>edited by hand</HTML>");
  handlers.calls.clear();
  mwtest::showStep(*frm, stepSend);
  EXPECT_EQ(handlers.calls,
            QStringList({"SaveDocument", "LoadServerList", "ShowServers", "GatherResources", "UpdateFileList"}));
  EXPECT_TRUE(frm->pnlSend->timFlashPage.isActive());
  EXPECT_EQ(frm->WebPosition, -1);
  EXPECT_FALSE(frm->pnlSend->controls().imgUpload->isHidden());

  handlers.calls.clear();
  mwtest::showStep(*frm, stepView);
  EXPECT_EQ(handlers.calls, QStringList({"LoadPreviewFromHTML", "SetHTMLView"}));
  EXPECT_EQ(frm->htmlText(), QByteArray("<HTML>edited by hand</HTML>"));
  EXPECT_FALSE(frm->pnlSend->timFlashPage.isActive());

  // Build, then straight to send: the HTML is made and written to the file.
  mwtest::showStep(*frm, stepBuild);
  mwtest::showStep(*frm, stepSend);
  const QByteArray file = vxtest::readFile(appFolder + QStringLiteral("/HTMLFiles/index.html"));
  EXPECT_FALSE(file.isEmpty());
  EXPECT_EQ(file, frm->htmlText());

  // A save while the send step shows lists the page's files again.
  handlers.calls.clear();
  frm->DocumentSaved(frm->page.DocumentName);
  EXPECT_EQ(handlers.calls, QStringList({"GatherResources", "UpdateFileList"}));

  mwtest::showStep(*frm, stepChoose);
  EXPECT_FALSE(frm->ui.ExternalPreview1->isEnabled());
  handlers.calls.clear();
  frm->DocumentSaved(frm->page.DocumentName);
  EXPECT_TRUE(handlers.calls.isEmpty());
  EXPECT_TRUE(frm->htmlText().isEmpty());
  EXPECT_TRUE(steptest::control<vx::TPictureBox>(frm->pnlChoose, "imgPreView")->isHidden());
}

// Without a document file the build step's caption reads "Untitled".
TEST_F(MainWindowTest, BuildStepCaptionForANewPage) {
  make();
  mwtest::showStep(*frm, stepBuild);
  EXPECT_EQ(frm->windowTitle(), QCoreApplication::applicationName() + QStringLiteral(" - ") + LoadStr(33));
}

// With a node selected on the choose step, any request first loads its file,
// a template before a saved page of the same name, with TreeLoading set.
TEST_F(MainWindowTest, SelectedTreeNodeLoadsFirst) {
  vxtest::writeFile(appFolder + QStringLiteral("/Template/home.vxt"), "x");
  vxtest::writeFile(appFolder + QStringLiteral("/Save/home.vxe"), "x");
  vxtest::writeFile(appFolder + QStringLiteral("/Save/diary.vxe"), "x");
  vxtest::writeFile(appFolder + QStringLiteral("/Template/intro.vxt"), "x");
  make();
  QTreeWidget *tree = frm->pnlChoose->tree();
  tree->clear();
  auto *templates = new QTreeWidgetItem(tree, {QStringLiteral("Templates")});
  auto *pages = new QTreeWidgetItem(tree, {QStringLiteral("Web Pages")});
  auto *home = new QTreeWidgetItem(pages, {QStringLiteral("home")});
  auto *diary = new QTreeWidgetItem(pages, {QStringLiteral("diary")});
  auto *intro = new QTreeWidgetItem(templates, {QStringLiteral("intro")});
  QList<bool> treeLoading;
  handlers.onDoTemplate = [&](const QString &, bool) { treeLoading << frm->TreeLoading; };

  const struct {
    QTreeWidgetItem *node;
    QString file;  // empty: nothing loads
  } cases[] = {// A saved page's node opens the template of its name, as a template.
               {home, appFolder + QStringLiteral("/Template/home.vxt 0")},
               {diary, appFolder + QStringLiteral("/Save/diary.vxe 1")},
               {intro, appFolder + QStringLiteral("/Template/intro.vxt 0")},
               {pages, QString()}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.node->text(0).toStdString());
    mwtest::showStep(*frm, stepChoose);
    tree->setCurrentItem(c.node);
    handlers.calls.clear();
    mwtest::showStep(*frm, stepView);
    const QStringList loads = handlers.calls.filter(QStringLiteral("DoTemplate"));
    if (c.file.isEmpty()) {
      EXPECT_TRUE(loads.isEmpty());
    } else {
      ASSERT_FALSE(loads.isEmpty());
      EXPECT_EQ(loads[0].toStdString(), (QStringLiteral("DoTemplate ") + c.file).toStdString());
    }
  }
  EXPECT_FALSE(treeLoading.contains(false));
  EXPECT_FALSE(frm->TreeLoading);
}

// Message 1148, posted to any object of the program, ends it at once: no
// save question, the window's close handling does not run. SIGTERM posts it.
TEST_F(MainWindowTest, Message1148EndsTheProgramAtOnce) {
  make();
  frm->show();
  frm->page.Modified = true;
  QCoreApplication::postEvent(frm->pnlBuild, new QEvent(static_cast<QEvent::Type>(kAppMessageQuit)));
  QCoreApplication::processEvents();
  EXPECT_EQ(terminated, 1);
  EXPECT_TRUE(DialogScript::shown().isEmpty());
  EXPECT_TRUE(frm->isVisible());

  SetTerminateHook([this] { ++terminated; });
  ASSERT_TRUE(InstallTermSignalBridge());
  std::raise(SIGTERM);
  for (int i = 0; i < 100 && terminated < 2; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(terminated, 2);
  EXPECT_TRUE(DialogScript::shown().isEmpty());
}

// Closing with changes asks 103; Cancel keeps the window, No closes it, Yes
// runs Save As and closes only when it saved. Without changes nothing is
// asked. Where nothing can save the page, the question offers no save.
TEST_F(MainWindowTest, ClosingAsksToSaveChanges) {
  const struct {
    bool modified;
    bool canSave;    // the handlers offer Save As
    bool saveSaves;  // Save As writes a file
    int answer;
    bool closes;
    bool saveAs;
  } cases[] = {{true, true, true, mrCancel, false, false}, {true, true, true, mrNo, true, false},
               {true, true, true, mrYes, true, true},      {true, true, false, mrYes, false, true},
               {false, true, true, mrCancel, true, false}, {true, false, true, mrCancel, false, false},
               {true, false, true, mrOk, true, false},     {false, false, true, mrCancel, true, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.modified << c.canSave << c.saveSaves << " answer " << c.answer);
    handlers.offersCommands = c.canSave;
    handlers.saveAsSaves = c.saveSaves;
    make();
    frm->show();
    frm->page.Modified = c.modified;
    DialogScript::clearShown();
    DialogScript::answerMessage(c.answer);
    EXPECT_EQ(frm->close(), c.closes);
    EXPECT_EQ(frm->isVisible(), !c.closes);
    EXPECT_EQ(handlers.calls.contains(QStringLiteral("FileSaveAs")), c.saveAs);
    if (c.modified) {
      ASSERT_EQ(DialogScript::shown().size(), 1);
      const DialogScript::Shown &asked = DialogScript::shown()[0];
      EXPECT_EQ(asked.text, LoadStr(c.canSave ? 103 : 105));
      EXPECT_EQ(asked.type, c.canSave ? MsgType::Confirmation : MsgType::Warning);
      EXPECT_EQ(asked.buttons, c.canSave ? mbYesNoCancel : mbOKCancel);
    } else {
      EXPECT_TRUE(DialogScript::shown().isEmpty());
    }
    frm->hide();
    DialogScript::install();
  }
}

// A File menu command is enabled only when something carries it out: the
// program's own handlers do the file commands but not yet External Preview,
// which is disabled on every step rather than doing nothing when chosen.
TEST_F(MainWindowTest, FileCommandsWithoutHandlersAreDisabled) {
  // Which of New, Open, Save, Save As, Make Template, External Preview are
  // enabled, as "110011".
  const auto enabled = [this] {
    QString flags;
    for (QAction *command : {frm->ui.mnuFileNew, frm->ui.menFileOpen, frm->ui.menFileSave, frm->ui.menFileSaveAs,
                             frm->ui.menFileMake, frm->ui.ExternalPreview1})
      flags += command->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
  };
  frm = std::make_unique<TfrmMain>();
  frm->timTopDog.setInterval(1);
  for (const int step : {stepChoose, stepBuild, stepView, stepChoose}) {
    SCOPED_TRACE(step);
    mwtest::showStep(*frm, step);
    EXPECT_EQ(enabled(), step == stepChoose ? QStringLiteral("111110") : QStringLiteral("111111"));
    EXPECT_TRUE(frm->ui.menFileExit->isEnabled());
  }
  handlers.offersCommands = false;
  make();
  mwtest::showStep(*frm, stepBuild);
  EXPECT_EQ(enabled(), QStringLiteral("000000"));
  // With handlers that carry them out, they are enabled; External Preview
  // is not on the choose step.
  handlers.offersCommands = true;
  make();
  mwtest::showStep(*frm, stepBuild);
  EXPECT_EQ(enabled(), QStringLiteral("111111"));
  mwtest::showStep(*frm, stepChoose);
  EXPECT_EQ(enabled(), QStringLiteral("111110"));
}

namespace {
QStringList g_logged;
void recordLog(QtMsgType, const QMessageLogContext &, const QString &text) { g_logged << text; }
}  // namespace

// An exception escaping an event delivery is discarded: the delivery counts
// as not handled, nothing is shown, and the log says what was discarded.
TEST(AppException, DiscardsEscapingExceptions) {
  g_logged.clear();
  const QtMessageHandler previous = qInstallMessageHandler(recordLog);
  EXPECT_FALSE(DeliverDiscardingExceptions([]() -> bool { throw std::runtime_error("the disk is full"); }));
  EXPECT_FALSE(DeliverDiscardingExceptions([]() -> bool { throw 42; }));
  EXPECT_TRUE(DeliverDiscardingExceptions([] { return true; }));
  qInstallMessageHandler(previous);
  ASSERT_EQ(g_logged.size(), 2);
  EXPECT_TRUE(g_logged[0].contains(QStringLiteral("the disk is full")));
  EXPECT_TRUE(g_logged[1].contains(QStringLiteral("exception")));
}

// F1 opens the topic of the control with the focus (or of the nearest
// parent that has one); without any, the contents.
TEST_F(MainWindowTest, F1OpensTheControlsTopic) {
  make();
  frm->show();
  QApplication::setActiveWindow(frm.get());
  const struct {
    QWidget *panel;
    const char *control;
    const char *shown;
  } cases[] = {{frm->pnlBuild->pnlHeading, "txtHeading", "topic 45"},
               {frm->pnlBuild->pnlHeading, "cmbHeadSize", "topic 44"},
               {frm->pnlBuild->pnlImage, "txtImgWidth", "topic 57"},
               {frm->pnlBuild->pnlEmail, "txtEmailPost", "topic 64"},
               {frm->pnlBuild->pnlImage, "txtImgLink", "contents"},
               {frm->pnlView, "memHTML", "topic 32"},
               {frm->pnlSend, "lstFiles", "topic 41"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.control);
    for (QWidget *step : {static_cast<QWidget *>(frm->pnlBuild), static_cast<QWidget *>(frm->pnlView),
                          static_cast<QWidget *>(frm->pnlSend)})
      step->hide();
    QWidget *step = c.panel == frm->pnlView || c.panel == frm->pnlSend ? c.panel : frm->pnlBuild;
    step->show();
    c.panel->show();
    QWidget *w = c.panel->findChild<QWidget *>(QString::fromLatin1(c.control));
    ASSERT_NE(w, nullptr);
    w->setEnabled(true);
    w->setFocus();
    help.shown.clear();
    QTest::keyClick(w, Qt::Key_F1);
    EXPECT_EQ(help.shown, QStringList({QString::fromLatin1(c.shown)}));
  }
}

// A right click on a control with a help number pops up "What's This?";
// its item shows the topic as a pop-up, the style list's as a window.
TEST_F(MainWindowTest, WhatsThisShowsTheTag) {
  make();
  frm->show();
  mwtest::showStep(*frm, stepBuild);
  frm->pnlBuild->pnlLink->show();
  const struct {
    QWidget *control;
    int tag;
    const char *shown;
  } cases[] = {{steptest::control<QLabel>(frm->pnlBuild, "lblLinkPost"), 55, "popup 55"},
               {frm->pnlBuild->link().row.center, 94, "popup 94"},
               {steptest::control<vx::TPictureBox>(frm->pnlBuild, "imgShredderBack"), 30, "popup 30"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tag);
    QTest::mouseClick(c.control, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(frm->WhatsThisContext, c.tag);
    EXPECT_TRUE(frm->popWhatsThis.isVisible());
    help.shown.clear();
    frm->whatsThisItem->trigger();
    frm->popWhatsThis.hide();
    EXPECT_EQ(help.shown, QStringList({QString::fromLatin1(c.shown)}));
  }
  mwtest::showStep(*frm, stepView);
  QWidget *styles = frm->pnlView->controls().lstStyles;
  QTest::mouseClick(static_cast<QAbstractScrollArea *>(styles)->viewport(), Qt::RightButton, {}, QPoint(3, 3));
  EXPECT_EQ(frm->WhatsThisContext, 31);
  help.shown.clear();
  frm->whatsThisItem->trigger();
  frm->popWhatsThis.hide();
  EXPECT_EQ(help.shown, QStringList({"topic 31"}));
}

// The build step's hint blinks: hidden for half a second, shown for one.
TEST_F(MainWindowTest, BuildHintBlinks) {
  make();
  EXPECT_TRUE(frm->timInit.isActive());
  EXPECT_EQ(frm->timInit.interval(), 1000);
  QLabel *hint = steptest::control<QLabel>(frm->pnlBuild, "lblBuildRight");
  ASSERT_FALSE(hint->isHidden());
  QMetaObject::invokeMethod(&frm->timInit, "timeout");
  EXPECT_TRUE(hint->isHidden());
  EXPECT_EQ(frm->timInit.interval(), 500);
  QMetaObject::invokeMethod(&frm->timInit, "timeout");
  EXPECT_FALSE(hint->isHidden());
  EXPECT_EQ(frm->timInit.interval(), 1000);
}

// A document named on the command line opens when the window is first
// shown and the window goes to the build step; a missing file gives an
// empty page there.
TEST_F(MainWindowTest, CommandLineDocumentOpensOnShow) {
  make(false);
  frm->setCommandLineDocument(appFolder + QStringLiteral("/no such page.vxe"));
  EXPECT_EQ(frm->CurrentStep, stepChoose);
  frm->show();
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepBuild);
  EXPECT_EQ(frm->page.Count(), 0);
  EXPECT_FALSE(frm->Loading);
  EXPECT_FALSE(frm->NoFocusMove);
  EXPECT_FALSE(handlers.calls.contains(QStringLiteral("HighLightBlock 0")));
}

// A saved page named on the command line opens with its first block
// current and highlighted, while the panels neither store nor move the
// focus; then it is an ordinary page again.
TEST_F(MainWindowTest, CommandLinePageWithBlocks) {
  const QString file = appFolder + QStringLiteral("/Save/diary.vxe");
  QDir().mkpath(appFolder + QStringLiteral("/Save"));
  {
    TWebPage page;
    page.InsertBlock(0, CreateBlock(bkHeading));
    page.InsertBlock(1, CreateBlock(bkPara));
    ASSERT_TRUE(page.SaveBuilder(file));
  }
  make(false);
  frm->setCommandLineDocument(file);
  bool quietDuringHighlight = false;
  handlers.onHighLight = [&](int) { quietDuringHighlight = frm->Loading && frm->NoFocusMove; };
  frm->show();
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->page.Count(), 2);
  EXPECT_EQ(frm->page.Current, 0);
  EXPECT_EQ(frm->page.DocumentName, file);
  EXPECT_EQ(frm->CurrentStep, stepBuild);
  EXPECT_TRUE(handlers.calls.contains(QStringLiteral("HighLightBlock 0")));
  EXPECT_FALSE(frm->Loading);
  EXPECT_FALSE(frm->NoFocusMove);
  EXPECT_TRUE(quietDuringHighlight);
}

// A saved page named on the command line comes in through the program's own
// handlers: the column shows a cell per block, block 0 is current with its
// panel filled from it, the window is on the build step, and nothing counts
// as changed.
TEST_F(MainWindowTest, CommandLinePageThroughTheProgramsHandlers) {
  using vxtest::field;
  using vxtest::le32;
  const QString file = appFolder + QStringLiteral("/Save/diary.vxe");
  const QByteArray heading = le32(bkHeading) + field("3 (Large)") + field("Dear diary") + le32(baCenter);
  ASSERT_TRUE(vxtest::writeFile(
      file, vxtest::pageFile("[None]", "My diary", 3,
                             heading + vxtest::paraBlock("first day") + vxtest::paraBlock("second day", baLeft, true))));
  frm = std::make_unique<TfrmMain>();
  frm->timTopDog.setInterval(1);
  frm->setCommandLineDocument(file);
  frm->show();
  mwtest::stepChangeEnds(*frm);

  EXPECT_EQ(frm->CurrentStep, stepBuild);
  EXPECT_EQ(visiblePanel(*frm), stepBuild);
  EXPECT_EQ(frm->page.DocumentName, file);
  EXPECT_EQ(frm->page.Title, QByteArray("My diary"));
  EXPECT_EQ(frm->page.Count(), 3);
  EXPECT_EQ(frm->page.Current, 0);
  EXPECT_FALSE(frm->page.Modified);
  EXPECT_TRUE(frm->windowTitle().endsWith(QStringLiteral("diary.vxe")));
  ASSERT_EQ(frm->buildArea->VisibleCells.size(), 3);
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(frm->buildArea->VisibleCells[slot]->BlockIndex, slot);
    EXPECT_FALSE(frm->buildArea->VisibleCells[slot]->isHidden());
  }
  EXPECT_EQ(frm->buildArea->HighlightSlot, 0);
  // The paragraphs' cells show the paragraph brick's own pixels, shared.
  ASSERT_TRUE(frm->pnlBuild->brickOfKind(vx::bkPara)->hasPicture());
  for (int slot : {1, 2})
    EXPECT_EQ(frm->buildArea->VisibleCells[slot]->picture().constBits(),
              frm->pnlBuild->brickOfKind(vx::bkPara)->picture().constBits());
  EXPECT_FALSE(frm->pnlBuild->pnlHeading->isHidden());
  EXPECT_TRUE(frm->pnlBuild->pnlPara->isHidden());
  EXPECT_EQ(frm->pnlBuild->heading().txtHeading->text(), QStringLiteral("Dear diary"));
  EXPECT_EQ(frm->pnlBuild->heading().cmbHeadSize->currentText(), QStringLiteral("3 (Large)"));
  EXPECT_TRUE(frm->pnlBuild->heading().row.center->isChecked());
  EXPECT_FALSE(frm->Loading);
  EXPECT_FALSE(frm->NoFocusMove);
}

// A node selected in the choose step's tree is loaded once per step request,
// and never over the page the command line or a load of its own brought in.
TEST_F(MainWindowTest, TreeNodeNeverReplacesAPageJustLoaded) {
  const QString diary = appFolder + QStringLiteral("/Save/diary.vxe");
  ASSERT_TRUE(vxtest::writeFile(diary, vxtest::pageFile("[None]", "Diary", 1, vxtest::paraBlock("diary"))));
  ASSERT_TRUE(vxtest::writeFile(appFolder + QStringLiteral("/Template/intro.vxt"),
                                vxtest::pageFile("[None]", "Intro", 1, vxtest::paraBlock("intro"))));
  make(false);
  handlers.onDoTemplate = [this](const QString &file, bool isDocument) {
    frm->LoadPage(file, isDocument);
    if (!frm->TreeLoading) frm->ShowRedPill(stepBuild);
  };
  QTreeWidget *tree = frm->pnlChoose->tree();
  tree->clear();
  auto *templates = new QTreeWidgetItem(tree, {QStringLiteral("Templates")});
  new QTreeWidgetItem(tree, {QStringLiteral("Web Pages")});
  tree->setCurrentItem(new QTreeWidgetItem(templates, {QStringLiteral("intro")}));
  const auto firstText = [this] { return QString::fromUtf8(frm->page.Block(0).para().Text); };

  frm->setCommandLineDocument(diary);
  frm->show();
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepBuild);
  EXPECT_EQ(firstText(), QStringLiteral("diary"));
  EXPECT_TRUE(handlers.calls.filter(QStringLiteral("DoTemplate")).isEmpty());

  // From the choose step the selected template loads, once.
  mwtest::showStep(*frm, stepChoose);
  handlers.calls.clear();
  mwtest::showStep(*frm, stepBuild);
  EXPECT_EQ(firstText(), QStringLiteral("intro"));
  EXPECT_EQ(handlers.calls.filter(QStringLiteral("DoTemplate")).size(), 1);

  // A load of its own (a double click) that goes on to the build step.
  mwtest::showStep(*frm, stepChoose);
  handlers.calls.clear();
  frm->LoadPage(diary, true);
  {
    const QScopedValueRollback loading(frm->Loading, true);
    mwtest::showStep(*frm, stepBuild);
  }
  EXPECT_EQ(firstText(), QStringLiteral("diary"));
  EXPECT_TRUE(handlers.calls.filter(QStringLiteral("DoTemplate")).isEmpty());
}

// The larger editor is found by its window's class name and title.
TEST(PluginLink, FindsTheLargerEditor) {
  const struct {
    const char *cls, *title;
    bool found;
  } cases[] = {{"TfrmMain", "Vornix Professional 4 - index.html", true},
               {"  TfrmMainForm ", "  Vornix4 ", true},
               {"TfrmMain", "Vornix Pro", false},
               {"TForm1", "Vornix Professional", false},
               {"TfrmMain", "vornix4", false}};
  for (const auto &c : cases) {
    FakeDesktop desktop;
    desktop.windows = {{QStringLiteral("Other"), QStringLiteral("Editor")},
                       {QString::fromLatin1(c.cls), QString::fromLatin1(c.title)}};
    EXPECT_EQ(LargerEditorRunning(desktop), c.found) << c.title;
  }
}

// In plug-in mode the toolbar has its own pictures, the editor's folders
// are made, and the fourth step hands the page over and comes back to the
// choose step; when the editor cannot be reached, entry 5084 is shown and
// the window closes.
TEST_F(MainWindowTest, PluginModeHandsThePageOver) {
  for (const char *bitmap : {"VX4Toolbar", "VX4Toolbutt3"})
    if (!hasArt(bitmap)) GTEST_SKIP() << bitmap << " not among the resources";
  FakeDesktop desktop;
  desktop.windows = {{QStringLiteral("TfrmMain"), QStringLiteral("Vornix Professional 4")}};
  // The editor's program folder exists; its HTML folders are made.
  const QString editor = appFolder + QStringLiteral("/editor");
  ASSERT_TRUE(QDir().mkpath(editor));
  desktop.appPath = editor;
  DesktopLink::setInstance(&desktop);
  make();
  frm->show();
  EXPECT_TRUE(frm->PluginMode);
  EXPECT_EQ(frm->toolbarBitmap(), QStringLiteral("VX4Toolbar"));
  const QImage want = Resources::bitmap(QStringLiteral("VX4Toolbar"))
                          .copy(0, 0, 620, 95)
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(frm->ui.picToolbar->canvasImage().copy(0, 0, 620, 95), want);
  mwtest::showStep(*frm, stepView);
  const QImage lit = Resources::bitmap(QStringLiteral("VX4Toolbutt3"))
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(frm->ui.picRedPill->canvasImage().copy(lit.rect()), lit);
  EXPECT_EQ(frm->ui.picRedPill->geometry(), QRect(230, 0, 170, 96));
  EXPECT_TRUE(QFileInfo(editor + QStringLiteral("/HTMLFiles/backgrnd")).isDir());
  EXPECT_TRUE(QFileInfo(editor + QStringLiteral("/HTMLFiles/Graphics")).isDir());

  mwtest::showStep(*frm, stepBuild);
  handlers.onExport = [this] { frm->ShowRedPill(stepChoose); };
  mwtest::showStep(*frm, stepSend);
  EXPECT_TRUE(handlers.calls.contains(QStringLiteral("ExportToEditor")));
  EXPECT_EQ(frm->CurrentStep, stepChoose);
  EXPECT_FALSE(frm->StepChanging);
  EXPECT_EQ(visiblePanel(*frm), 0);

  // An export that neither fails nor comes back leaves the window usable.
  handlers.onExport = [] {};
  mwtest::showStep(*frm, stepSend);
  EXPECT_EQ(frm->CurrentStep, stepChoose);
  EXPECT_FALSE(frm->StepChanging);
  EXPECT_TRUE(frm->updatesEnabled());
  EXPECT_EQ(frm->ui.picRedPill->geometry(), QRect(0, 0, 146, 96));

  handlers.onExport = [] { throw std::runtime_error("no editor"); };
  mwtest::showStep(*frm, stepSend);
  ASSERT_FALSE(DialogScript::shown().isEmpty());
  EXPECT_EQ(DialogScript::shown().last().text, LoadStr(5084));
  EXPECT_EQ(DialogScript::shown().last().type, MsgType::Error);
  EXPECT_FALSE(frm->isVisible());
  EXPECT_FALSE(frm->StepChanging);
}

// A click on the lit segment (it lies over the toolbar) enters its step
// again: on the view step the page's HTML is made afresh.
TEST_F(MainWindowTest, ClickOnTheLitSegmentReentersTheStep) {
  make();
  frm->show();
  mwtest::showStep(*frm, stepView);
  frm->setHtmlText("<HTML>edited</HTML>");
  handlers.calls.clear();
  QTest::mouseClick(frm->ui.picToolbar, Qt::LeftButton, {}, QPoint(300, 40));
  EXPECT_EQ(handlers.calls, QStringList({"ShowRover", "SetHTMLView"}));
  EXPECT_NE(frm->htmlText(), QByteArray("<HTML>edited</HTML>"));
  EXPECT_TRUE(frm->ui.picRedPill->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The logo sends the browser to the maker's site through the redirect
// page; "Help Topics" opens the contents; "About" shows the About box.
TEST_F(MainWindowTest, LogoHelpAndAboutCommands) {
  make();
  frm->show();
  QStringList opened;
  SetBrowserHook([&](const QString &file) {
    opened << file;
    return true;
  });
  QTest::mouseClick(frm->ui.imgLogo, Qt::LeftButton, {}, QPoint(40, 20));
  SetBrowserHook({});
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(vxtest::readFile(opened[0]).contains(MakerSiteURL().toUtf8()));

  frm->ui.mnuHelpTopics->trigger();
  EXPECT_EQ(help.shown, QStringList({"contents"}));

  QString shownTitle;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget *box = QApplication::activeModalWidget()) {
      shownTitle = box->metaObject()->className();
      box->close();
    }
  });
  closer.start(5);
  frm->ui.menHelpAbout->trigger();
  EXPECT_EQ(shownTitle, QStringLiteral("vx::TfrmAbout"));
}

// New asks to save a changed page first: Yes saves, Cancel stops, and a
// save that did not happen keeps the page.
TEST_F(MainWindowTest, NewAsksToSaveChanges) {
  const struct {
    bool modified;
    int answer;
    bool saveSaves;
    QStringList calls;
  } cases[] = {{false, mrCancel, true, {"FileNew"}},
               {true, mrYes, true, {"FileSaveAs", "FileNew"}},
               {true, mrYes, false, {"FileSaveAs"}},
               {true, mrNo, true, {"FileNew"}},
               {true, mrCancel, true, {}}};
  make();
  for (const auto &c : cases) {
    frm->page.Modified = c.modified;
    handlers.saveAsSaves = c.saveSaves;
    DialogScript::answerMessage(c.answer);
    handlers.calls.clear();
    frm->ui.mnuFileNew->trigger();
    EXPECT_EQ(handlers.calls, c.calls) << c.answer;
    DialogScript::install();
  }
}

// The hand cursors come from the cursor pictures, with their hot spots: the
// open hand over the bricks, the pointing hand over the send step's pages.
TEST_F(MainWindowTest, HandCursors) {
  if (!Resources::exists(Resources::Kind::Cursor, QStringLiteral("Hand_Open"))) GTEST_SKIP() << "artwork not built";
  make();
  const QImage open = Resources::cursor(QStringLiteral("Hand_Open"));
  const QCursor brick = frm->pnlBuild->brickOfKind(vx::bkLink)->cursor();
  EXPECT_EQ(brick.shape(), Qt::BitmapCursor);
  EXPECT_EQ(brick.hotSpot(), QPoint(open.text(QStringLiteral("HotSpotX")).toInt(),
                                    open.text(QStringLiteral("HotSpotY")).toInt()));
  EXPECT_EQ(brick.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), open.convertToFormat(QImage::Format_ARGB32));
  EXPECT_EQ(frm->pnlSend->controls().imgVantPage->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(ScreenCursor(crHandClosed).shape(), Qt::BitmapCursor);
  EXPECT_EQ(ScreenCursor(99).shape(), Qt::ArrowCursor);
}

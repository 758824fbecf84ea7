// Plug-in mode against a stand-in for the larger editor (vx_fake_editor)
// on a desktop of the test's own (run-on-desktop.sh: Xvfb, a session bus
// and, in one run, a window manager): the program's real desktop link finds
// the editor's window and asks its automation object for its folder, and
// the fourth step hands the page over into that folder.

#include "app/Strings.h"
#include "desktop/DesktopLink.h"
#include "desktop/HelpEngine.h"
#include "desktop/MessageBox.h"
#include "document/PageHTML.h"
#include "document/StyleList.h"
#include "document/WebBlocks.h"
#include "document/WebPage.h"
#include "platform/Registry.h"
#include "tests/support/TestSupport.h"
#include "tests/window/ui/MainWindowFakes.h"
#include "tests/window/ui/ShowStep.h"
#include "window/MainWindow.h"
#include "window/PluginLink.h"
#include "window/SharedSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace vx;

namespace {

// The stand-in editor, running for as long as the object lives.
class FakeEditor {
 public:
  explicit FakeEditor(const QString &answer, const QString &title = QStringLiteral("Vornix Professional")) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(VX_FAKE_EDITOR), {answer, title});
    QByteArray out;
    while (!out.contains("ready\n") && m_process.waitForReadyRead(10000)) out += m_process.readAllStandardOutput();
    m_ready = out.contains("ready\n");
  }
  ~FakeEditor() { quit(); }
  bool ready() const { return m_ready; }
  void quit() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) m_process.kill();
    m_process.waitForFinished(5000);
  }

 private:
  QProcess m_process;
  bool m_ready = false;
};

bool editorSeen(DesktopLink &link, bool seen) {
  return QTest::qWaitFor([&] { return LargerEditorRunning(link) == seen; }, 10000);
}

QString canonical(const QString &path) { return QFileInfo(path).canonicalFilePath(); }

// The desktop's own windows: the editor's is found by its class and title,
// its object gives the folder, and once the editor has ended neither is
// found any more.
TEST(EditorLink, FindsTheEditorAndItsFolder) {
  DesktopLink::setInstance(nullptr);
  DesktopLink &link = DesktopLink::instance();
  const QString folder = vxtest::scratchDir() + QStringLiteral("/Vornix Pro");
  ASSERT_TRUE(QDir().mkpath(folder));
  {
    FakeEditor editor(folder);
    ASSERT_TRUE(editor.ready());
    ASSERT_TRUE(editorSeen(link, true));
    bool listed = false;
    for (const TopLevelWindow &w : link.topLevelWindows())
      listed |= w.title == QLatin1String("Vornix Professional") && w.className.contains(QLatin1String("TfrmMain"));
    EXPECT_TRUE(listed);
    EXPECT_EQ(EditorFolder(link), std::optional<QString>(canonical(folder)));
    editor.quit();
    EXPECT_TRUE(editorSeen(link, false));
  }
  EXPECT_EQ(link.editorAppPath(), std::nullopt);
  EXPECT_EQ(EditorFolder(link), std::nullopt);
}

// A window that only looks like the editor's is not taken for it, and what
// the editor answers counts only as an existing folder given whole.
TEST(EditorLink, TakesOnlyTheEditorsWindowAndAnExistingFolder) {
  DesktopLink::setInstance(nullptr);
  DesktopLink &link = DesktopLink::instance();
  {
    FakeEditor other(QStringLiteral("/"), QStringLiteral("Vornix Express - home.vxe"));
    ASSERT_TRUE(other.ready());
    // Its object answers, but its window is not the editor's.
    EXPECT_TRUE(QTest::qWaitFor([&] { return link.editorAppPath().has_value(); }, 5000));
    EXPECT_FALSE(LargerEditorRunning(link));
  }
  const QString root = vxtest::scratchDir() + QStringLiteral("/answers");
  ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/real")));
  ASSERT_TRUE(vxtest::writeFile(root + QStringLiteral("/a file"), "x"));
  ASSERT_TRUE(QFile::link(root + QStringLiteral("/real"), root + QStringLiteral("/link")));
  const struct {
    QString answer;
    std::optional<QString> folder;
  } cases[] = {
      {root + QStringLiteral("/real"), canonical(root + QStringLiteral("/real"))},
      {root + QStringLiteral("/link"), canonical(root + QStringLiteral("/real"))},
      {root + QStringLiteral("/real/../real/"), canonical(root + QStringLiteral("/real"))},
      {root + QStringLiteral("/missing"), std::nullopt},
      {root + QStringLiteral("/a file"), std::nullopt},
      {QStringLiteral("real"), std::nullopt},
      {QString(), std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer.toStdString());
    FakeEditor editor(c.answer);
    ASSERT_TRUE(editor.ready());
    EXPECT_EQ(EditorFolder(link), c.folder);
  }
}

// The main window with the program's own handlers, started while the
// editor runs, with a saved page of a picture and a sound, the logo, and a
// style with a background picture.
class EditorExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int run = 0;
    root = vxtest::scratchDir() + QStringLiteral("/export%1").arg(++run);
    appFolder = root + QStringLiteral("/app/prog");
    editorFolder = root + QStringLiteral("/editor/prog");
    for (const char *folder : {"/Save", "/Template", "/HTMLFiles/graphics", "/HTMLFiles/sounds", "/HTMLFiles/backgrnd"})
      ASSERT_TRUE(QDir().mkpath(appFolder + QLatin1String(folder)));
    ASSERT_TRUE(QDir().mkpath(editorFolder));
    qputenv("VX_APP_FOLDER", QFile::encodeName(appFolder));
    QFile::remove(Registry::defaultFilePath());
    ReleaseSharedSettings();
    DialogScript::install();
    HelpEngine::setInstance(&help);
    DesktopLink::setInstance(nullptr);

    ASSERT_TRUE(vxtest::writeFile(appFolder + QStringLiteral("/HTMLFiles/graphics/pic.png"), "picture bytes"));
    ASSERT_TRUE(vxtest::writeFile(appFolder + QStringLiteral("/HTMLFiles/sounds/tune.wav"), "sound bytes"));
    ASSERT_TRUE(vxtest::writeFile(appFolder + QStringLiteral("/HTMLFiles/graphics/button.gif"), "logo bytes"));
    ASSERT_TRUE(vxtest::writeFile(appFolder + QStringLiteral("/HTMLFiles/backgrnd/bg.png"), "background bytes"));
    document = appFolder + QStringLiteral("/Save/My Page.vxe");
  }
  void TearDown() override {
    frm.reset();
    editor.reset();
    DialogScript::uninstall();
    HelpEngine::setInstance(nullptr);
    ReleaseSharedSettings();
    qunsetenv("VX_APP_FOLDER");
  }

  void writeStyles(const QByteArray &background) {
    TStyleList styles;
    styles.Styles.append({"Sky", background, 0x00FF8000, 0x00FFFFFF, 0x0000FFFF, 0x000000FF, 0x0000FF00});
    ASSERT_TRUE(styles.SaveStyles(appFolder + QStringLiteral("/Styles.data")));
  }
  void writePage() {
    TWebPage page;
    page.Title = "My Page";
    auto image = CreateBlock(bkImage);
    image->image().FileName = "graphics\\pic.png";
    page.InsertBlock(0, std::move(image));
    auto sound = CreateBlock(bkSound);
    sound->sound().FileName = "sounds\\tune.wav";
    page.InsertBlock(1, std::move(sound));
    ASSERT_TRUE(vxtest::writeFile(document, page.Serialize()));
  }
  // With a style of that background and the page, starts the editor and
  // then the window, which opens the page as a double click does, in
  // plug-in mode, with the style.
  void start(const QByteArray &background) {
    writeStyles(background);
    writePage();
    editor = std::make_unique<FakeEditor>(editorFolder);
    ASSERT_TRUE(editor->ready());
    ASSERT_TRUE(editorSeen(DesktopLink::instance(), true));
    frm = std::make_unique<TfrmMain>();
    frm->timTopDog.setInterval(1);
    frm->timInit.stop();
    frm->setCommandLineDocument(document);
    frm->show();
    ASSERT_TRUE(frm->PluginMode);
    ASSERT_EQ(frm->page.DocumentName, document);
    frm->page.StyleIndex = 1;
  }
  QString target() const { return editorFolder + QStringLiteral("/HTMLFiles/My Page.html"); }
  QString editorFile(const char *path) const { return editorFolder + QStringLiteral("/HTMLFiles/") + QLatin1String(path); }

  QString root, appFolder, editorFolder, document;
  mwtest::FakeHelp help;
  std::unique_ptr<FakeEditor> editor;
  std::unique_ptr<TfrmMain> frm;
};

// The fourth step writes the editor's HTMLFiles/<name>.html with the style
// in its body, copies the picture, the sound, the logo button and the
// background into the editor's folders, says so, and comes back to the
// choose step.
TEST_F(EditorExportTest, HandsThePageAndItsFilesToTheEditor) {
  start("backgrnd\\bg.png");
  DialogScript::answerMessage(mrOk);
  mwtest::showStep(*frm, stepSend);

  const QByteArray html = vxtest::readFile(target());
  EXPECT_TRUE(html.startsWith("<HTML>\r\n")) << html.toStdString();
  EXPECT_TRUE(html.contains("<BODY BACKGROUND=\"backgrnd/bg.png\" BGCOLOR=\"#0080FF\"")) << html.toStdString();
  EXPECT_TRUE(html.contains("<IMG SRC=\"graphics/pic.png\""));
  EXPECT_EQ(vxtest::readFile(editorFile("Graphics/pic.png")), "picture bytes");
  EXPECT_EQ(vxtest::readFile(editorFile("sounds/tune.wav")), "sound bytes");
  EXPECT_EQ(vxtest::readFile(editorFile("Graphics/Button.gif")), "logo bytes");
  EXPECT_EQ(vxtest::readFile(editorFile("backgrnd/bg.png")), "background bytes");

  ASSERT_FALSE(DialogScript::shown().isEmpty());
  const DialogScript::Shown &info = DialogScript::shown().last();
  EXPECT_EQ(info.type, MsgType::Information);
  const QString html5 = canonical(editorFolder) + QStringLiteral("/HTMLFiles");
  EXPECT_EQ(info.text, QStringLiteral("The HTML file ") + html5 +
                           QStringLiteral("/My Page.html has been created and can now be opened within Vornix "
                                          "Professional.\r\nAny related images have been copied to the ") +
                           html5 + QStringLiteral("/Graphics directory.\r\nThe backround image backgrnd\\bg.png has "
                                                  "been copied to the ") +
                           html5 + QStringLiteral("/backgrnd directory."));
  EXPECT_EQ(frm->CurrentStep, stepChoose);
  EXPECT_FALSE(frm->StepChanging);
  EXPECT_TRUE(frm->isVisible());
}

// No to the overwrite question writes nothing, copies nothing, says
// nothing more, and also comes back to the choose step.
TEST_F(EditorExportTest, NoToOverwritingWritesNothing) {
  ASSERT_TRUE(vxtest::writeFile(target(), "the editor's own page"));
  start("backgrnd\\bg.png");
  DialogScript::clearShown();
  DialogScript::answerMessage(mrNo);
  mwtest::showStep(*frm, stepSend);

  EXPECT_EQ(vxtest::readFile(target()), "the editor's own page");
  EXPECT_FALSE(QFileInfo::exists(editorFile("Graphics/pic.png")));
  EXPECT_FALSE(QFileInfo::exists(editorFile("sounds")));
  EXPECT_FALSE(QFileInfo::exists(editorFile("backgrnd/bg.png")));
  ASSERT_EQ(DialogScript::shown().size(), 1);
  EXPECT_EQ(DialogScript::shown().first().type, MsgType::Confirmation);
  EXPECT_EQ(DialogScript::shown().first().text, QStringLiteral("The HTML file ") + canonical(editorFolder) +
                                                    QStringLiteral("/HTMLFiles/My Page.html already exists. Do you "
                                                                   "wish to overwrite it?"));
  EXPECT_EQ(frm->CurrentStep, stepChoose);
}

// A style whose background climbs out of the HTML folder copies nothing
// outside the editor's folder; the page itself still goes over.
TEST_F(EditorExportTest, WritesOnlyBelowTheEditorsFolder) {
  ASSERT_TRUE(vxtest::writeFile(root + QStringLiteral("/app/outside.png"), "not the page's"));
  start("..\\..\\outside.png");
  DialogScript::answerMessage(mrOk);
  mwtest::showStep(*frm, stepSend);
  EXPECT_TRUE(QFileInfo::exists(target()));
  EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/editor/outside.png")));
  EXPECT_EQ(frm->CurrentStep, stepChoose);
}

// An editor that has ended by the time of the hand-over: the window says it
// cannot reach it (entry 5084) and closes.
TEST_F(EditorExportTest, AnEditorThatIsGoneClosesTheWindow) {
  start(QByteArray());
  editor->quit();
  mwtest::showStep(*frm, stepSend);
  ASSERT_FALSE(DialogScript::shown().isEmpty());
  EXPECT_EQ(DialogScript::shown().last().text, LoadStr(5084));
  EXPECT_EQ(DialogScript::shown().last().type, MsgType::Error);
  EXPECT_FALSE(frm->isVisible());
  EXPECT_FALSE(QFileInfo::exists(target()));
}

}  // namespace

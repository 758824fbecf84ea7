// The choose step and the File menu's commands, through the program's own
// handlers: the tree, its thumbnails, loading with the save question,
// renaming and deleting by hand, New, Open, Save, Save As, Make Template,
// the save before the send step, and a page's way round a restart.

#include "window/FileCommands.h"

#include "app/Settings.h"
#include "app/Strings.h"
#include "app/ui/SaveInfo.h"
#include "desktop/HelpEngine.h"
#include "desktop/MessageBox.h"
#include "document/PageHTML.h"
#include "document/StyleList.h"
#include "document/WebBlocks.h"
#include "document/WebPage.h"
#include "platform/Registry.h"
#include "tests/support/FieldBytes.h"
#include "tests/support/TestSupport.h"
#include "tests/window/ui/MainWindowFakes.h"
#include "tests/window/ui/ShowStep.h"
#include "tests/window/ui/StepPanelChecks.h"
#include "window/BuildArea.h"
#include "window/ChooseStep.h"
#include "window/MainWindow.h"
#include "window/SharedSettings.h"
#include "window/WebBlock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <cstring>
#include <functional>
#include <sys/stat.h>

using namespace vx;

namespace {

using Shown = DialogScript::Shown;

class FileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int run = 0;
    appFolder = vxtest::scratchDir() + QStringLiteral("/files%1").arg(++run);
    QDir().mkpath(appFolder + QStringLiteral("/Template"));
    QDir().mkpath(appFolder + QStringLiteral("/Save"));
    qputenv("VX_APP_FOLDER", QFile::encodeName(appFolder));
    QFile::remove(Registry::defaultFilePath());
    ReleaseSharedSettings();
    DialogScript::install();
    HelpEngine::setInstance(&help);
  }
  void TearDown() override {
    frm.reset();
    DialogScript::uninstall();
    HelpEngine::setInstance(nullptr);
    ReleaseSharedSettings();
    qunsetenv("VX_APP_FOLDER");
  }

  // The window with the program's handlers, on the choose step, with the
  // "File Save Information" notice switched off (its own test turns it on).
  void start() {
    frm = std::make_unique<TfrmMain>();
    frm->timTopDog.setInterval(1);
    frm->timInit.stop();
    WriteSetting(QStringLiteral("General"), QStringLiteral("SaveInfo"), QStringLiteral("No"));
    frm->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
  }

  QString templateFile(const QString &name) const { return appFolder + QStringLiteral("/Template/") + name + ".vxt"; }
  QString documentFile(const QString &name) const { return appFolder + QStringLiteral("/Save/") + name + ".vxe"; }

  // A page file of paragraphs, with a thumbnail of one colour unless
  // `thumbnail` is invalid.
  static void writePage(const QString &file, const QList<QByteArray> &paragraphs, QColor thumbnail = Qt::red) {
    TWebPage page;
    page.Title = "Title of " + QFileInfo(file).baseName().toUtf8();
    for (const QByteArray &text : paragraphs) {
      auto block = CreateBlock(bkPara);
      block->para().Text = text;
      page.InsertBlock(page.Count(), std::move(block));
    }
    ASSERT_TRUE(vxtest::writeFile(file, page.Serialize()));
    if (!thumbnail.isValid()) return;
    QImage picture(kThumbnailWidth, kThumbnailHeight, QImage::Format_RGB32);
    picture.fill(thumbnail);
    ASSERT_TRUE(picture.save(file + QStringLiteral(".bmp"), "BMP"));
  }

  // The open page's paragraphs, in order.
  QList<QByteArray> paragraphs() const {
    QList<QByteArray> texts;
    for (int i = 0; i < frm->page.Count(); ++i) texts << frm->page.Block(i).para().Text;
    return texts;
  }

  QTreeWidget *tree() const { return frm->pnlChoose->tree(); }

  // The tree as text: "Templates: a, b | Web Pages: c".
  QString treeText() const {
    QStringList roots;
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
      QTreeWidgetItem *root = tree()->topLevelItem(i);
      QStringList names;
      for (int j = 0; j < root->childCount(); ++j) names << root->child(j)->text(0);
      roots << root->text(0) + QStringLiteral(": ") + names.join(QStringLiteral(", "));
    }
    return roots.join(QStringLiteral(" | "));
  }

  // Root 0 is "Templates", root 1 "Web Pages".
  QTreeWidgetItem *node(int root, const QString &name) const {
    QTreeWidgetItem *r = tree()->topLevelItem(root);
    for (int j = 0; r && j < r->childCount(); ++j)
      if (r->child(j)->text(0) == name) return r->child(j);
    return nullptr;
  }

  QPoint at(QTreeWidgetItem *item) const {
    tree()->scrollToItem(item);
    return tree()->visualItemRect(item).center();
  }
  void click(QTreeWidgetItem *item, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(tree()->viewport(), button, {}, at(item));
  }
  void doubleClick(QTreeWidgetItem *item) {
    const QPoint p = at(item);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, p);
  }
  // A right click on the node, then the pop-up menu's item, by the mouse.
  void popupCommand(QTreeWidgetItem *item, QAction *command) {
    click(item, Qt::RightButton);
    QMenu &menu = frm->pnlChoose->popFiles;
    ASSERT_TRUE(menu.isVisible());
    ASSERT_TRUE(command->isEnabled());
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(command).center());
    ASSERT_FALSE(menu.isVisible());
  }
  // Renames the node by hand: the pop-up's Rename, the name typed over the
  // old one, then Enter (or Esc).
  void renameByHand(QTreeWidgetItem *item, const QString &typed, Qt::Key end = Qt::Key_Return) {
    popupCommand(item, frm->pnlChoose->Rename1);
    // The keys go to the editor itself: without a window manager the window
    // need not be the active one after a pop-up menu.
    QLineEdit *editor = nullptr;
    for (QLineEdit *box : tree()->viewport()->findChildren<QLineEdit *>())
      if (box->isVisible()) editor = box;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), item->text(0));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, end);
    // The edit ends in a queued call, and what it did is taken up in one.
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
  }

  QStringList messagesShown() const {
    QStringList texts;
    for (const Shown &s : DialogScript::shown())
      if (s.kind == Shown::Kind::Message) texts << s.text;
    return texts;
  }
  int choosersShown() const {
    int n = 0;
    for (const Shown &s : DialogScript::shown()) n += s.kind != Shown::Kind::Message;
    return n;
  }

  QString appFolder;
  mwtest::FakeHelp help;
  std::unique_ptr<TfrmMain> frm;
};

// A BMP of one colour, as the thumbnail box shows it.
QColor centreOf(const QImage &image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

}  // namespace

// The tree holds the two roots with the templates and the saved pages by
// name, in alphabetical order whatever the letter case of names and
// extensions; files of other kinds and folders are left out. Both roots
// start open and keep what the user made of them when the tree is filled
// again.
TEST_F(FileCommandsTest, TreeListsTemplatesAndPages) {
  for (const char *name : {"Template/zoo.vxt", "Template/Apple.VXT", "Template/notes.txt", "Save/mine.vxe",
                           "Save/Diary.vxe", "Save/old.vxt", "Save/pictures.vxe.bmp"})
    ASSERT_TRUE(vxtest::writeFile(appFolder + QLatin1Char('/') + QLatin1String(name), "x"));
  QDir().mkpath(appFolder + QStringLiteral("/Save/folder.vxe"));
  start();
  EXPECT_EQ(treeText(), QStringLiteral("Templates: Apple, zoo | Web Pages: Diary, mine"));
  EXPECT_TRUE(tree()->topLevelItem(0)->isExpanded());
  EXPECT_TRUE(tree()->topLevelItem(1)->isExpanded());
  const QIcon images[2] = {frm->pnlChoose->treeImage(TChooseStep::imgTemplate),
                           frm->pnlChoose->treeImage(TChooseStep::imgDocument)};
  for (int root : {0, 1}) {
    EXPECT_EQ(tree()->topLevelItem(root)->icon(0).cacheKey(), images[root].cacheKey());
    EXPECT_EQ(tree()->topLevelItem(root)->child(0)->icon(0).cacheKey(), images[root].cacheKey());
  }

  // Closed by hand, a root stays closed through a refill (entering the
  // step), and a new file shows up; no node is selected after it.
  tree()->topLevelItem(1)->setExpanded(false);
  ASSERT_TRUE(vxtest::writeFile(documentFile(QStringLiteral("new")), "x"));
  mwtest::showStep(*frm, stepChoose);
  EXPECT_EQ(treeText(), QStringLiteral("Templates: Apple, zoo | Web Pages: Diary, mine, new"));
  EXPECT_TRUE(tree()->topLevelItem(0)->isExpanded());
  EXPECT_FALSE(tree()->topLevelItem(1)->isExpanded());
  EXPECT_TRUE(tree()->selectedItems().isEmpty());
}

// A click on a node shows its thumbnail in the preview box in place of the
// placeholder; a file without one (or not a page) leaves the picture there;
// entering the step shows the placeholder again. Rename and Delete are for
// files only.
TEST_F(FileCommandsTest, ClickShowsTheThumbnail) {
  writePage(templateFile(QStringLiteral("blue")), {"b"}, Qt::blue);
  writePage(documentFile(QStringLiteral("green")), {"g"}, Qt::green);
  writePage(documentFile(QStringLiteral("plain")), {"p"}, QColor());
  ASSERT_TRUE(vxtest::writeFile(documentFile(QStringLiteral("junk")), "not a page"));
  QImage junkThumb(kThumbnailWidth, kThumbnailHeight, QImage::Format_RGB32);
  junkThumb.fill(Qt::yellow);
  junkThumb.save(documentFile(QStringLiteral("junk")) + QStringLiteral(".bmp"), "BMP");
  start();
  TChooseStep &choose = *frm->pnlChoose;
  EXPECT_FALSE(choose.ShowsThumbnail());

  click(node(0, QStringLiteral("blue")));
  EXPECT_TRUE(choose.ShowsThumbnail());
  EXPECT_TRUE(steptest::control<vx::TPictureBox>(&choose, "imgFrontDog")->isHidden());
  EXPECT_EQ(centreOf(steptest::control<vx::TPictureBox>(&choose, "imgPreView")->grab().toImage()), QColor(Qt::blue));
  for (const char *name : {"plain", "junk"}) {
    click(node(1, QString::fromLatin1(name)));
    EXPECT_EQ(centreOf(steptest::control<vx::TPictureBox>(&choose, "imgPreView")->grab().toImage()), QColor(Qt::blue)) << name;
  }
  click(node(1, QStringLiteral("green")));
  EXPECT_EQ(centreOf(steptest::control<vx::TPictureBox>(&choose, "imgPreView")->grab().toImage()), QColor(Qt::green));
  EXPECT_TRUE(choose.Rename1->isEnabled());
  EXPECT_TRUE(choose.Delete1->isEnabled());

  click(tree()->topLevelItem(1));
  EXPECT_FALSE(choose.Rename1->isEnabled());
  EXPECT_FALSE(choose.Delete1->isEnabled());

  mwtest::showStep(*frm, stepChoose);
  EXPECT_FALSE(choose.ShowsThumbnail());
  EXPECT_FALSE(steptest::control<vx::TPictureBox>(&choose, "imgFrontDog")->isHidden());
}

// A double click on a node loads it and goes to the build step with its
// first block current; a node is known by its name, so a saved page that
// shares its name with a template opens the template (untitled) too.
TEST_F(FileCommandsTest, DoubleClickLoadsAndATemplateWinsItsName) {
  writePage(templateFile(QStringLiteral("home")), {"template 1", "template 2"});
  writePage(documentFile(QStringLiteral("home")), {"document"});
  writePage(documentFile(QStringLiteral("diary")), {"dear diary"});
  start();

  doubleClick(node(1, QStringLiteral("diary")));
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepBuild);
  EXPECT_EQ(paragraphs(), QList<QByteArray>{"dear diary"});
  EXPECT_EQ(frm->page.DocumentName, documentFile(QStringLiteral("diary")));
  EXPECT_TRUE(frm->windowTitle().endsWith(QStringLiteral(" - diary.vxe")));
  EXPECT_EQ(frm->page.Current, 0);
  EXPECT_FALSE(frm->page.Modified);
  EXPECT_FALSE(frm->Loading);

  for (int root : {0, 1}) {
    SCOPED_TRACE(root);
    mwtest::showStep(*frm, stepChoose);
    doubleClick(node(root, QStringLiteral("home")));
    mwtest::stepChangeEnds(*frm);
    EXPECT_EQ(frm->CurrentStep, stepBuild);
    EXPECT_EQ(paragraphs(), (QList<QByteArray>{"template 1", "template 2"}));
    EXPECT_TRUE(frm->page.DocumentName.isEmpty());
    EXPECT_TRUE(frm->windowTitle().endsWith(QStringLiteral(" - ") + LoadStr(33)));
  }
  EXPECT_TRUE(messagesShown().isEmpty());
}

// A changed page is offered a save before another loads. No loads; Cancel
// keeps everything; Yes saves into the chosen file first, and when the
// chooser is cancelled nothing is saved and the changed page stays open
// (the page the user asked to keep is never dropped). The same holds when
// the load comes from the toolbar with a node selected: a cancel keeps the
// window on the choose step.
TEST_F(FileCommandsTest, LoadAsksToSaveAChangedPage) {
  writePage(templateFile(QStringLiteral("news")), {"news"});
  writePage(documentFile(QStringLiteral("mine")), {"mine"});
  const struct {
    const char *what;
    int answer;
    std::optional<QString> chosen;  // for Yes
    bool byToolbar;
    bool loads;
  } cases[] = {
      {"No", mrNo, std::nullopt, false, true},
      {"Cancel", mrCancel, std::nullopt, false, false},
      {"Yes, saved", mrYes, documentFile(QStringLiteral("kept")), false, true},
      {"Yes, chooser cancelled", mrYes, std::nullopt, false, false},
      {"toolbar, Cancel", mrCancel, std::nullopt, true, false},
      {"toolbar, Yes, chooser cancelled", mrYes, std::nullopt, true, false},
      {"toolbar, No", mrNo, std::nullopt, true, true},
  };
  start();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(documentFile(QStringLiteral("kept")));
    mwtest::showStep(*frm, stepChoose);
    doubleClick(node(1, QStringLiteral("mine")));
    frm->page.Block(0).para().Text = "changed";
    frm->page.Modified = true;
    mwtest::showStep(*frm, stepChoose);
    DialogScript::install();
    DialogScript::answerMessage(c.answer);
    if (c.answer == mrYes) DialogScript::answerFile(c.chosen);

    if (c.byToolbar) {
      tree()->setCurrentItem(node(0, QStringLiteral("news")));
      mwtest::showStep(*frm, stepBuild);
    } else {
      doubleClick(node(0, QStringLiteral("news")));
    }
    EXPECT_EQ(messagesShown(), QStringList{LoadStr(103)});
    EXPECT_EQ(DialogScript::shown()[0].buttons, mbYesNoCancel);
    EXPECT_EQ(choosersShown(), c.answer == mrYes ? 1 : 0);
    if (c.loads) {
      EXPECT_EQ(paragraphs(), QList<QByteArray>{"news"});
      mwtest::stepChangeEnds(*frm);
      EXPECT_EQ(frm->CurrentStep, stepBuild);
      EXPECT_FALSE(frm->page.Modified);
    } else {
      EXPECT_EQ(paragraphs(), QList<QByteArray>{"changed"});
      EXPECT_TRUE(frm->page.Modified);
      EXPECT_EQ(frm->page.DocumentName, documentFile(QStringLiteral("mine")));
      EXPECT_EQ(frm->CurrentStep, stepChoose);
    }
    EXPECT_EQ(QFileInfo::exists(documentFile(QStringLiteral("kept"))), c.chosen.has_value());
    if (c.chosen) {
      TWebPage saved;
      saved.OpenDocument(*c.chosen);
      EXPECT_EQ(saved.Block(0).para().Text, QByteArray("changed"));
    }
    EXPECT_FALSE(frm->Loading);
  }
}

// Renaming by hand in the tree: a new name renames the file and its
// thumbnail (the open page follows its file); a name with a forbidden
// character is refused with its message; blanks and Esc keep the old name
// silently; a name another page uses, in any letter case, is refused and
// nothing on disk changes.
TEST_F(FileCommandsTest, RenameInPlace) {
  writePage(documentFile(QStringLiteral("diary")), {"diary"});
  writePage(documentFile(QStringLiteral("Other")), {"other"});
  writePage(templateFile(QStringLiteral("News")), {"news"});
  const QString before = QStringLiteral("Templates: News | Web Pages: diary, Other");
  const struct {
    const char *typed;
    Qt::Key end;
    QString message;  // empty: none
  } refused[] = {{"a/b", Qt::Key_Return, LoadStr(5082)},
                 {"a\\b", Qt::Key_Return, LoadStr(5082)},
                 {"what?", Qt::Key_Return, LoadStr(5082)},
                 {"   ", Qt::Key_Return, QString()},
                 {"other", Qt::Key_Return, LoadStr(110).arg(QStringLiteral("other"))},
                 {"NEWS", Qt::Key_Return, LoadStr(110).arg(QStringLiteral("NEWS"))},
                 {"escaped", Qt::Key_Escape, QString()}};
  start();
  doubleClick(node(1, QStringLiteral("diary")));
  mwtest::showStep(*frm, stepChoose);
  const QByteArray otherBytes = vxtest::readFile(documentFile(QStringLiteral("Other")));
  for (const auto &c : refused) {
    SCOPED_TRACE(c.typed);
    DialogScript::clearShown();
    renameByHand(node(1, QStringLiteral("diary")), QString::fromLatin1(c.typed), c.end);
    EXPECT_EQ(messagesShown(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(treeText(), before);
    EXPECT_TRUE(QFileInfo::exists(documentFile(QStringLiteral("diary"))));
    EXPECT_EQ(vxtest::readFile(documentFile(QStringLiteral("Other"))), otherBytes);
    EXPECT_FALSE(frm->renameWaiting);
  }
  EXPECT_FALSE(node(1, QStringLiteral("diary"))->flags() & Qt::ItemIsEditable);

  DialogScript::clearShown();
  renameByHand(node(1, QStringLiteral("diary")), QStringLiteral("  My Diary "));
  EXPECT_TRUE(messagesShown().isEmpty());
  EXPECT_EQ(treeText(), QStringLiteral("Templates: News | Web Pages: My Diary, Other"));
  EXPECT_FALSE(QFileInfo::exists(documentFile(QStringLiteral("diary"))));
  EXPECT_FALSE(QFileInfo::exists(documentFile(QStringLiteral("diary")) + QStringLiteral(".bmp")));
  EXPECT_TRUE(QFileInfo::exists(documentFile(QStringLiteral("My Diary"))));
  EXPECT_TRUE(QFileInfo::exists(documentFile(QStringLiteral("My Diary")) + QStringLiteral(".bmp")));
  EXPECT_EQ(tree()->currentItem(), node(1, QStringLiteral("My Diary")));
  EXPECT_EQ(frm->page.DocumentName, documentFile(QStringLiteral("My Diary")));
  EXPECT_TRUE(frm->windowTitle().endsWith(QStringLiteral(" - My Diary.vxe")));
  EXPECT_FALSE(node(1, QStringLiteral("My Diary"))->flags() & Qt::ItemIsEditable);
}

// A name longer than the tree shows whole in the tool tip over it, where a
// name that fits keeps the tree's own hint; the rename box ends where the
// tree can be seen, not under its scroll bar.
TEST_F(FileCommandsTest, CutNamesShowWholeAndTheRenameBoxFits) {
  writePage(documentFile(QStringLiteral("Our Family Holiday Pages")), {"long"});
  writePage(documentFile(QStringLiteral("Me")), {"short"});
  // Enough of them for the tree's own scroll bar.
  for (int i = 0; i < 8; ++i) writePage(documentFile(QStringLiteral("Page %1").arg(i)), {"more"});
  start();
  mwtest::showStep(*frm, stepChoose);
  QTreeWidget *t = tree();
  const auto tipOver = [&](QTreeWidgetItem *item) {
    QToolTip::hideText();
    const QPoint at = t->visualItemRect(item).center();
    QHelpEvent help(QEvent::ToolTip, at, t->viewport()->mapToGlobal(at));
    QApplication::sendEvent(t->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  QTreeWidgetItem *cut = node(1, QStringLiteral("Our Family Holiday Pages"));
  ASSERT_TRUE(t->verticalScrollBar()->isVisible());
  ASSERT_GT(t->visualItemRect(cut).right(), t->viewport()->width()) << "the name does not fit";
  EXPECT_EQ(tipOver(cut), "Our Family Holiday Pages");
  EXPECT_EQ(tipOver(node(1, QStringLiteral("Me"))), LoadStr(5011));

  popupCommand(cut, frm->pnlChoose->Rename1);
  QLineEdit *editor = nullptr;
  for (QLineEdit *box : t->viewport()->findChildren<QLineEdit *>())
    if (box->isVisible()) editor = box;
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(t->viewport()->rect().contains(editor->geometry())) << editor->geometry().right();
  EXPECT_GE(editor->width(), 90);
  QTest::keyClick(editor, Qt::Key_Escape);
  for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
  QToolTip::hideText();
}

TEST(PageNames, ForbiddenCharactersAndBlanks) {
  for (const char *good : {"index", "My page 2", "Ünïcode ça va", "a.b", "-"})
    EXPECT_TRUE(IsValidPageName(QString::fromUtf8(good))) << good;
  for (const char *bad : {"", "  ", "a/b", "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "a\tb", "a\nb",
                          "a\x7f"
                          "b"})
    EXPECT_FALSE(IsValidPageName(QString::fromUtf8(bad))) << bad;
}

// Delete asks, naming the page, and on Yes removes the node's own file and
// its thumbnail: a saved page's node never deletes the template of the same
// name. No keeps it. A right click with nothing selected shows "What's
// This?" for the tree instead of the menu, and the menu's own item does too.
TEST_F(FileCommandsTest, DeleteRemovesTheNodesOwnFile) {
  writePage(templateFile(QStringLiteral("index")), {"template"});
  writePage(documentFile(QStringLiteral("index")), {"document"});
  start();
  const QString question = LoadStr(5080) + QStringLiteral(" \"index\"?");

  DialogScript::answerMessage(mrNo);
  popupCommand(node(1, QStringLiteral("index")), frm->pnlChoose->Delete1);
  EXPECT_EQ(messagesShown(), QStringList{question});
  EXPECT_EQ(DialogScript::shown()[0].type, MsgType::Warning);
  EXPECT_EQ(DialogScript::shown()[0].buttons, mbYesNo);
  EXPECT_TRUE(QFileInfo::exists(documentFile(QStringLiteral("index"))));

  DialogScript::install();
  DialogScript::answerMessage(mrYes);
  popupCommand(node(1, QStringLiteral("index")), frm->pnlChoose->Delete1);
  EXPECT_EQ(messagesShown(), QStringList{question});
  EXPECT_FALSE(QFileInfo::exists(documentFile(QStringLiteral("index"))));
  EXPECT_FALSE(QFileInfo::exists(documentFile(QStringLiteral("index")) + QStringLiteral(".bmp")));
  EXPECT_TRUE(QFileInfo::exists(templateFile(QStringLiteral("index"))));
  EXPECT_TRUE(QFileInfo::exists(templateFile(QStringLiteral("index")) + QStringLiteral(".bmp")));
  EXPECT_EQ(treeText(), QStringLiteral("Templates: index | Web Pages: "));

  // Nothing selected: the tree's own "What's This?".
  ASSERT_TRUE(tree()->selectedItems().isEmpty());
  QTest::mouseClick(tree()->viewport(), Qt::RightButton, {}, QPoint(100, 200));
  EXPECT_FALSE(frm->pnlChoose->popFiles.isVisible());
  EXPECT_TRUE(frm->popWhatsThis.isVisible());
  EXPECT_EQ(frm->WhatsThisContext, 20);
  frm->popWhatsThis.hide();
  popupCommand(node(0, QStringLiteral("index")), frm->pnlChoose->WhatsThis1);
  EXPECT_EQ(help.shown, QStringList{QStringLiteral("popup 20")});
}

// Deleting the open page's file leaves the page open as the only copy:
// untitled and changed, so closing asks to save it.
TEST_F(FileCommandsTest, DeletingTheOpenPagesFileKeepsThePage) {
  writePage(documentFile(QStringLiteral("diary")), {"diary"});
  start();
  doubleClick(node(1, QStringLiteral("diary")));
  mwtest::showStep(*frm, stepChoose);
  DialogScript::answerMessage(mrYes);
  popupCommand(node(1, QStringLiteral("diary")), frm->pnlChoose->Delete1);
  EXPECT_FALSE(QFileInfo::exists(documentFile(QStringLiteral("diary"))));
  EXPECT_EQ(paragraphs(), QList<QByteArray>{"diary"});
  EXPECT_TRUE(frm->page.DocumentName.isEmpty());
  EXPECT_TRUE(frm->page.Modified);
  EXPECT_TRUE(frm->windowTitle().endsWith(LoadStr(33)));
}

// Save As: the page goes into the chosen file (with ".vxe" added), with
// its thumbnail and its HTML file; the caption names it and the tree lists
// it. A name with a forbidden character, or one another page uses, is
// refused and the chooser comes back. The "File Save Information" notice
// comes first until the user ticks it away.
TEST_F(FileCommandsTest, SaveAsWritesThePageItsThumbnailAndHTML) {
  writePage(templateFile(QStringLiteral("Index")), {"t"});
  start();
  WriteSetting(QStringLiteral("General"), QStringLiteral("SaveInfo"), QStringLiteral("Yes"));
  doubleClick(node(0, QStringLiteral("Index")));
  int noticesShown = 0;
  const auto answerNotice = [&](bool tick) {
    QTimer::singleShot(0, [&, tick] {
      auto *notice = qobject_cast<TfrmSaveInfo *>(QApplication::activeModalWidget());
      ASSERT_NE(notice, nullptr);
      ++noticesShown;
      notice->findChild<QCheckBox *>(QStringLiteral("chkShow"))->setChecked(tick);
      QTest::mouseClick(notice->findChild<QPushButton *>(QStringLiteral("btnJoy")), Qt::LeftButton);
    });
  };

  DialogScript::answerFile(appFolder + QStringLiteral("/Save/bad\\name"));
  DialogScript::answerFile(appFolder + QStringLiteral("/Save/index.vxe"));
  DialogScript::answerFile(appFolder + QStringLiteral("/Save/first"));
  answerNotice(false);
  frm->ui.menFileSaveAs->trigger();
  EXPECT_EQ(noticesShown, 1);
  EXPECT_EQ(messagesShown(), (QStringList{LoadStr(5082), LoadStr(110).arg(QStringLiteral("index"))}));
  ASSERT_EQ(choosersShown(), 3);
  const FileChoice &asked = DialogScript::shown()[0].choice;
  EXPECT_EQ(QFileInfo(asked.folder).fileName(), QStringLiteral("Save"));
  EXPECT_EQ(asked.defaultSuffix, QStringLiteral("vxe"));
  EXPECT_EQ(asked.filter, QtFileFilter(QStringLiteral("Vornix Express Files (*.vxe)|*.vxe")));
  EXPECT_TRUE(asked.fileName.isEmpty());

  const QString first = documentFile(QStringLiteral("first"));
  EXPECT_EQ(frm->page.DocumentName, first);
  EXPECT_FALSE(frm->page.Modified);
  EXPECT_TRUE(frm->windowTitle().endsWith(QStringLiteral(" - first.vxe")));
  TWebPage saved;
  EXPECT_EQ(saved.OpenDocument(first), TPageReadResult::Ok);
  EXPECT_EQ(saved.Serialize(), frm->page.Serialize());
  EXPECT_TRUE(QImage(first + QStringLiteral(".bmp")).size() == QSize(kThumbnailWidth, kThumbnailHeight));
  EXPECT_TRUE(QFileInfo(appFolder + QStringLiteral("/HTMLFiles/first.html")).isFile());
  EXPECT_EQ(treeText(), QStringLiteral("Templates: Index | Web Pages: first"));

  // The next Save As offers the page's own name; ticked away, the notice
  // does not come again.
  DialogScript::install();
  DialogScript::answerFile(appFolder + QStringLiteral("/Save/second.vxe"));
  answerNotice(true);
  frm->ui.menFileSaveAs->trigger();
  EXPECT_EQ(DialogScript::shown()[0].choice.fileName, QStringLiteral("first.vxe"));
  DialogScript::install();
  DialogScript::answerFile(appFolder + QStringLiteral("/Save/third.vxe"));
  frm->ui.menFileSaveAs->trigger();
  EXPECT_EQ(noticesShown, 2);
  EXPECT_EQ(frm->page.DocumentName, documentFile(QStringLiteral("third")));
}

// Make Template saves into the template folder and the page then belongs to
// the template: the caption names it and Save writes into it, asking
// nothing. Save of a page without a file asks for one.
TEST_F(FileCommandsTest, MakeTemplateThenSaveWritesTheTemplate) {
  writePage(documentFile(QStringLiteral("mine")), {"one"});
  start();
  doubleClick(node(1, QStringLiteral("mine")));
  DialogScript::answerFile(appFolder + QStringLiteral("/Template/my own"));
  frm->ui.menFileMake->trigger();
  ASSERT_EQ(choosersShown(), 1);
  const FileChoice &asked = DialogScript::shown()[0].choice;
  EXPECT_EQ(QFileInfo(asked.folder).fileName(), QStringLiteral("Template"));
  EXPECT_EQ(asked.defaultSuffix, QStringLiteral("vxt"));
  EXPECT_EQ(asked.filter, QtFileFilter(QStringLiteral("Vornix Express Template (*.vxt)|*.vxt")));
  const QString made = templateFile(QStringLiteral("my own"));
  EXPECT_EQ(frm->page.DocumentName, made);
  EXPECT_TRUE(frm->windowTitle().endsWith(QStringLiteral(" - my own.vxt")));
  EXPECT_EQ(treeText(), QStringLiteral("Templates: my own | Web Pages: mine"));

  frm->page.InsertBlock(1, CreateBlock(bkLine));
  frm->page.Modified = true;
  DialogScript::install();
  frm->ui.menFileSave->trigger();
  EXPECT_TRUE(DialogScript::shown().isEmpty());
  EXPECT_FALSE(frm->page.Modified);
  TWebPage again;
  again.LoadTemplate(made);
  ASSERT_EQ(again.Count(), 2);
  EXPECT_EQ(again.Block(1).Kind, bkLine);
  TWebPage mine;
  mine.OpenDocument(documentFile(QStringLiteral("mine")));
  EXPECT_EQ(mine.Count(), 1);

  // A new page has no file: Save asks for one, in the save folder.
  frm->ui.mnuFileNew->trigger();
  DialogScript::answerFile(appFolder + QStringLiteral("/Save/fresh"));
  frm->ui.menFileSave->trigger();
  ASSERT_EQ(choosersShown(), 1);
  EXPECT_EQ(frm->page.DocumentName, documentFile(QStringLiteral("fresh")));
}

// New gives an empty, untitled, unchanged page on the build step, logo on
// and no style, after the save question.
TEST_F(FileCommandsTest, NewGivesAnEmptyPage) {
  writePage(documentFile(QStringLiteral("mine")), {"one", "two"});
  start();
  doubleClick(node(1, QStringLiteral("mine")));
  frm->page.StyleIndex = 1;
  frm->page.Logo = false;
  frm->page.Modified = true;
  DialogScript::answerMessage(mrNo);
  frm->ui.mnuFileNew->trigger();
  EXPECT_EQ(messagesShown(), QStringList{LoadStr(103)});
  EXPECT_EQ(frm->page.Count(), 0);
  EXPECT_TRUE(frm->page.DocumentName.isEmpty());
  EXPECT_FALSE(frm->page.Modified);
  EXPECT_TRUE(frm->page.Logo);
  EXPECT_EQ(frm->page.StyleIndex, 0);
  EXPECT_EQ(frm->page.Title, DefaultPageTitle());
  EXPECT_TRUE(frm->windowTitle().endsWith(QStringLiteral(" - ") + LoadStr(33)));
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepBuild);
  EXPECT_TRUE(frm->buildArea->VisibleCells.isEmpty() || frm->buildArea->VisibleCells[0]->isHidden());
  EXPECT_FALSE(frm->Loading);
}

// Open: a page chosen with the documents' filter opens as that document,
// one chosen with the templates' filter as a new untitled page.
TEST_F(FileCommandsTest, OpenFollowsTheFilter) {
  writePage(documentFile(QStringLiteral("mine")), {"mine"});
  writePage(templateFile(QStringLiteral("news")), {"news"});
  start();
  DialogScript::answerFile(documentFile(QStringLiteral("mine")), 1);
  frm->ui.menFileOpen->trigger();
  ASSERT_EQ(choosersShown(), 1);
  EXPECT_EQ(DialogScript::shown()[0].kind, Shown::Kind::OpenFile);
  EXPECT_EQ(paragraphs(), QList<QByteArray>{"mine"});
  EXPECT_EQ(frm->page.DocumentName, documentFile(QStringLiteral("mine")));
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepBuild);

  DialogScript::answerFile(templateFile(QStringLiteral("news")), 2);
  frm->ui.menFileOpen->trigger();
  EXPECT_EQ(paragraphs(), QList<QByteArray>{"news"});
  EXPECT_TRUE(frm->page.DocumentName.isEmpty());

  // Cancelled: nothing changes.
  DialogScript::answerFile(std::nullopt);
  frm->ui.menFileOpen->trigger();
  EXPECT_EQ(paragraphs(), QList<QByteArray>{"news"});
}

// A page file that is damaged is named in a warning whichever way it comes
// in. What was read before the damage shows, unchanged and untitled, so
// that Save asks for a name and never writes the part over the whole file;
// a file that is no page, or cannot be read, is named as such.
TEST_F(FileCommandsTest, ADamagedPageIsToldAndNeverSavedOverTheWhole) {
  using vxtest::le32;
  using vxtest::paraBlock;
  const QByteArray three = paraBlock("first") + paraBlock("second") + paraBlock("third");
  QByteArray cut = vxtest::pageFile("[None]", "Cut", 3, three);
  cut.chop(vxtest::pageTail().size() + 3);
  ASSERT_TRUE(vxtest::writeFile(documentFile(QStringLiteral("cut")), cut));
  ASSERT_TRUE(vxtest::writeFile(documentFile(QStringLiteral("newer")),
                                vxtest::pageFile("[None]", "Newer", 3,
                                                 paraBlock("first") + paraBlock("second") + le32(9) + "???")));
  ASSERT_TRUE(vxtest::writeFile(templateFile(QStringLiteral("counted")), vxtest::pageFile("[None]", "Counted", 1, three)));
  ASSERT_TRUE(vxtest::writeFile(documentFile(QStringLiteral("letter")), "Dear friend, this is no page."));
  const QString fifo = appFolder + QStringLiteral("/Save/pipe.vxe");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  start();

  const auto open = [this](const QString &file) {
    DialogScript::answerFile(file, 1);
    frm->ui.menFileOpen->trigger();
  };
  const auto dblClick = [this](int root, const char *name) {
    QTreeWidgetItem *item = node(root, QString::fromLatin1(name));
    ASSERT_NE(item, nullptr);
    doubleClick(item);
  };
  const struct {
    const char *how;
    std::function<void()> load;
    QString file;
    QList<QByteArray> kept;
    QString message;
  } cases[] = {
      {"Open of a cut page", [&] { open(documentFile("cut")); }, documentFile("cut"), {"first", "second"},
       LoadStr(115).arg(QDir::toNativeSeparators(documentFile("cut")), LoadStr(118))},
      {"the tree: an unknown kind", [&] { dblClick(1, "newer"); }, documentFile("newer"), {"first", "second"},
       LoadStr(115).arg(QDir::toNativeSeparators(documentFile("newer")), LoadStr(119))},
      {"the tree: a template with a wrong count", [&] { dblClick(0, "counted"); }, templateFile("counted"), {"first"},
       LoadStr(115).arg(QDir::toNativeSeparators(templateFile("counted")), LoadStr(120))},
      {"Open of a letter", [&] { open(documentFile("letter")); }, documentFile("letter"), {},
       LoadStr(117).arg(QDir::toNativeSeparators(documentFile("letter")))},
      {"Open of a FIFO", [&] { open(fifo); }, fifo, {}, LoadStr(116).arg(QDir::toNativeSeparators(fifo))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.how);
    const QByteArray bytes = QFileInfo(c.file).isFile() ? vxtest::readFile(c.file) : QByteArray();
    mwtest::showStep(*frm, stepChoose);
    frm->page.Modified = false;
    DialogScript::install();
    c.load();
    EXPECT_EQ(messagesShown(), QStringList{c.message});
    EXPECT_EQ(DialogScript::shown().last().type, MsgType::Warning);
    EXPECT_EQ(paragraphs(), c.kept);
    EXPECT_TRUE(frm->page.DocumentName.isEmpty());
    EXPECT_FALSE(frm->page.Modified);
    EXPECT_TRUE(frm->windowTitle().endsWith(QStringLiteral(" - ") + LoadStr(33)));

    // Save asks where; the damaged file stays whole.
    DialogScript::install();
    DialogScript::answerFile(std::nullopt);
    frm->ui.menFileSave->trigger();
    EXPECT_EQ(choosersShown(), 1);
    if (!bytes.isEmpty()) {
      EXPECT_EQ(vxtest::readFile(c.file), bytes);
    }
  }

  // A sound page opens without a word.
  writePage(documentFile(QStringLiteral("whole")), {"whole"});
  DialogScript::install();
  open(documentFile("whole"));
  EXPECT_TRUE(messagesShown().isEmpty());
  EXPECT_EQ(frm->page.DocumentName, documentFile(QStringLiteral("whole")));
}

// Before the send step the page must be saved: a page without a file is
// told so (100) and saved through Save As; a changed one is asked (101) and
// saved where the user says, or the step is not changed; the page's HTML
// file is written each time.
TEST_F(FileCommandsTest, SaveBeforeSending) {
  writePage(templateFile(QStringLiteral("news")), {"news"});
  start();
  doubleClick(node(0, QStringLiteral("news")));

  DialogScript::answerFile(std::nullopt);
  mwtest::showStep(*frm, stepSend);
  EXPECT_EQ(messagesShown(), QStringList{LoadStr(100)});
  EXPECT_EQ(frm->CurrentStep, stepBuild);

  DialogScript::install();
  DialogScript::answerFile(documentFile(QStringLiteral("sent")));
  mwtest::showStep(*frm, stepSend);
  EXPECT_EQ(messagesShown(), QStringList{LoadStr(100)});
  EXPECT_EQ(frm->CurrentStep, stepSend);
  const QString html = appFolder + QStringLiteral("/HTMLFiles/sent.html");
  EXPECT_EQ(vxtest::readFile(html), frm->htmlText());

  mwtest::showStep(*frm, stepBuild);
  frm->page.Block(0).para().Text = "later";
  frm->page.Modified = true;
  DialogScript::install();
  DialogScript::answerMessage(mrCancel);
  mwtest::showStep(*frm, stepSend);
  EXPECT_EQ(messagesShown(), QStringList{LoadStr(101)});
  EXPECT_EQ(DialogScript::shown()[0].buttons, mbOKCancel);
  EXPECT_EQ(frm->CurrentStep, stepBuild);

  DialogScript::install();
  DialogScript::answerMessage(mrOk);
  DialogScript::answerFile(documentFile(QStringLiteral("sent")));
  mwtest::showStep(*frm, stepSend);
  EXPECT_EQ(frm->CurrentStep, stepSend);
  EXPECT_EQ(DialogScript::shown()[1].choice.fileName, QStringLiteral("sent.vxe"));
  TWebPage saved;
  saved.OpenDocument(documentFile(QStringLiteral("sent")));
  EXPECT_EQ(saved.Block(0).para().Text, QByteArray("later"));
  EXPECT_TRUE(vxtest::readFile(html).contains("later"));

  // Saved and unchanged: nothing is asked.
  mwtest::showStep(*frm, stepBuild);
  DialogScript::install();
  mwtest::showStep(*frm, stepSend);
  EXPECT_TRUE(DialogScript::shown().isEmpty());
  EXPECT_EQ(frm->CurrentStep, stepSend);
}

// A page that cannot be written is reported and counts as not saved: the
// page stays changed and closing keeps the window open. An HTML file that
// cannot be written is reported too, and the send step is not entered.
TEST_F(FileCommandsTest, FilesThatCannotBeWrittenAreReported) {
  writePage(templateFile(QStringLiteral("news")), {"news"});
  start();
  doubleClick(node(0, QStringLiteral("news")));
  frm->page.Modified = true;
  {
    vxtest::FileSizeLimit full(16);
    ASSERT_TRUE(full.ok());
    DialogScript::answerMessage(mrYes);
    DialogScript::answerFile(documentFile(QStringLiteral("big")));
    EXPECT_FALSE(frm->close());
  }
  EXPECT_TRUE(frm->isVisible());
  ASSERT_EQ(messagesShown().size(), 2);
  EXPECT_EQ(messagesShown()[1], LoadStr(111).arg(QStringLiteral("big.vxe"), QString::fromLocal8Bit(strerror(EFBIG))));
  EXPECT_EQ(DialogScript::shown().last().type, MsgType::Error);
  EXPECT_FALSE(QFileInfo::exists(documentFile(QStringLiteral("big"))));
  EXPECT_TRUE(frm->page.Modified);
  EXPECT_TRUE(frm->page.DocumentName.isEmpty());

  // The HTML file's name is taken by a folder.
  const QString html = appFolder + QStringLiteral("/HTMLFiles/web.html");
  ASSERT_TRUE(QDir().mkpath(html));
  DialogScript::install();
  DialogScript::answerFile(documentFile(QStringLiteral("web")));
  mwtest::showStep(*frm, stepSend);
  ASSERT_EQ(messagesShown().size(), 2);
  EXPECT_EQ(messagesShown()[0], LoadStr(100));
  EXPECT_TRUE(messagesShown()[1].startsWith(LoadStr(112).arg(html, QString()).left(40)));
  EXPECT_TRUE(messagesShown()[1].contains(html));
  EXPECT_EQ(frm->CurrentStep, stepBuild);
  EXPECT_TRUE(QFileInfo::exists(documentFile(QStringLiteral("web"))));
}

// A page comes back whole after a restart: a template built on, styled and
// saved, then the program started again with the saved file on the command
// line, gives the same HTML.
TEST_F(FileCommandsTest, RoundTripThroughARestart) {
  const QString shipped = vxtest::sourceDir() + QStringLiteral("/resources/data");
  ASSERT_TRUE(QFile::copy(shipped + QStringLiteral("/Styles.data"), appFolder + QStringLiteral("/Styles.data")));
  const QStringList templates = QDir(shipped + QStringLiteral("/Template")).entryList({"*.vxt"});
  ASSERT_FALSE(templates.isEmpty());
  const QString first = templates.first();
  ASSERT_TRUE(QFile::copy(shipped + QStringLiteral("/Template/") + first, appFolder + QStringLiteral("/Template/") + first));
  start();
  ASSERT_GE(frm->styles.Styles.size(), 2);

  doubleClick(node(0, QFileInfo(first).completeBaseName()));
  ASSERT_GT(frm->page.Count(), 0);
  auto block = CreateBlock(bkPara);
  block->para().Text = "Added after the template";
  frm->page.InsertBlock(frm->page.Count(), std::move(block));
  frm->buildArea->ShowPage();
  frm->page.Modified = true;
  lstStylesClick(frm->styles, frm->page, 2, false, *frm);
  const QByteArray styleName = frm->page.StyleEntryText();
  const QByteArray html = AddBodyDef(BuildPageHTML(frm->page, QString()), &frm->styles, frm->page.StyleIndex);
  ASSERT_TRUE(html.contains("Added after the template"));

  DialogScript::answerFile(documentFile(QStringLiteral("kept")));
  frm->ui.menFileSaveAs->trigger();
  EXPECT_TRUE(frm->close());
  frm.reset();
  ReleaseSharedSettings();

  frm = std::make_unique<TfrmMain>();
  frm->timTopDog.setInterval(1);
  frm->setCommandLineDocument(documentFile(QStringLiteral("kept")));
  frm->show();
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepBuild);
  EXPECT_EQ(frm->page.StyleEntryText(), styleName);
  EXPECT_EQ(AddBodyDef(BuildPageHTML(frm->page, QString()), &frm->styles, frm->page.StyleIndex), html);
  EXPECT_FALSE(frm->page.Modified);
}

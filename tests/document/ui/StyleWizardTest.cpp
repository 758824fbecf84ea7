#include "document/ui/StyleWizardDialog.h"
#include "ui_stylewizard.h"

#include "app/Strings.h"
#include "desktop/MessageBox.h"
#include "tests/support/FieldBytes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace vx;
using Kind = DialogScript::Shown::Kind;

namespace {

// Two styles in the file, the second with a background picture.
QByteArray twoStyles() {
  using vxtest::le32, vxtest::styleRecord;
  return le32(2) + styleRecord("Plain", "", {"clWhite", "clBlack", "clBlue", "clRed", "clPurple"}) +
         styleRecord("Blue Tiles", "backgrnd/blue.gif", {"clNavy", "clWhite", "clYellow", "clRed", "clLime"});
}

class StyleWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    folder = vxtest::scratchDir() + QStringLiteral("/wizard%1").arg(++n);
    html = folder + "/HTMLFiles";
    stylesFile = folder + "/Styles.data";
    ASSERT_TRUE(QDir().mkpath(html + "/backgrnd"));
    ASSERT_TRUE(vxtest::writeFile(stylesFile, twoStyles()));
    ASSERT_TRUE(list.LoadStyles(stylesFile));
    DialogScript::install();
  }
  void TearDown() override { DialogScript::uninstall(); }

  std::unique_ptr<TfrmStyleWiz> open() {
    auto dlg = std::make_unique<TfrmStyleWiz>(list.Styles, html, stylesFile);
    dlg->show();
    return dlg;
  }
  static void click(QAbstractButton *b) {
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    // Near the left edge: a radio button answers on its mark and caption.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(std::min(8, b->width() / 2), b->height() / 2));
  }
  static QStringList messages() {
    QStringList out;
    for (const auto &s : DialogScript::shown())
      if (s.kind == Kind::Message) out << s.text;
    return out;
  }
  // From the first page to the details of style `row`, in change mode.
  static void changeStyle(TfrmStyleWiz &dlg, int row) {
    click(dlg.ui().radModify);
    click(dlg.ui().btnNext);
    dlg.ui().lstStyles->setCurrentRow(row);
    click(dlg.ui().btnNext);
  }
  // The working list's names as the list page shows them.
  static QStringList listed(TfrmStyleWiz &dlg) {
    QStringList out;
    for (int i = 0; i < dlg.ui().lstStyles->count(); ++i) out << dlg.ui().lstStyles->item(i)->text();
    return out;
  }
  QByteArray fileNow() const { return vxtest::readFile(stylesFile); }
  QStringList namesInFile() const {
    TStyleList l;
    l.LoadStyles(stylesFile);
    QStringList out;
    for (const auto &s : l.Styles) out << QString::fromUtf8(s.Name);
    return out;
  }

  QString folder, html, stylesFile;
  TStyleList list;
};

}  // namespace

// Each mode leads through its own pages, with Back, Next, Finish, Delete and
// the two hints shown as the page needs them.
TEST_F(StyleWizardTest, PagesAndButtonsFollowTheMode) {
  auto dlg = open();
  auto &ui = dlg->ui();
  const auto state = [&] {
    QString s = ui.pageWizard->currentWidget()->objectName();
    s += ui.btnBack->isEnabled() ? " back" : "";
    s += ui.btnNext->isVisible() ? " next" : "";
    s += ui.btnFinish->isVisible() ? " finish" : "";
    s += ui.btnDelete->isVisible() ? " delete" : "";
    s += ui.lblModifyHint->isVisible() ? " 518" : "";
    s += ui.lblFinishHint->isVisible() ? " 517" : "";
    return s;
  };
  EXPECT_EQ(state(), "tabFirst next");
  // Back, disabled on the first page, is drawn so: its words grey beside
  // Next's black.
  const auto darkest = [](QWidget *button) {
    const QImage shot = button->grab().toImage();
    int ink = 255;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) ink = std::min(ink, qGray(shot.pixel(x, y)));
    return ink;
  };
  EXPECT_GT(darkest(ui.btnBack), darkest(ui.btnNext) + 60);
  EXPECT_TRUE(ui.radAdd->isChecked());
  EXPECT_EQ(dlg->windowTitle(), LoadStr(500));
  EXPECT_EQ(dlg->size(), QSize(417, 295));

  click(ui.btnNext);
  EXPECT_EQ(state(), "tabDetails back finish");
  click(ui.btnBack);
  EXPECT_EQ(state(), "tabFirst next");

  click(ui.radModify);
  click(ui.btnNext);
  EXPECT_EQ(state(), "tabList back next 518");
  // The list takes the focus with a current row, but nobody chose it:
  // Next waits for a chosen style.
  QApplication::setActiveWindow(dlg.get());
  ui.lstStyles->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(ui.lstStyles->currentRow(), 0) << "the focus makes the first row current";
  click(ui.btnNext);
  EXPECT_EQ(messages(), QStringList{LoadStr(521)});
  EXPECT_EQ(state(), "tabList back next 518");
  ui.lstStyles->setCurrentRow(1);
  click(ui.btnNext);
  EXPECT_EQ(state(), "tabDetails back finish");
  EXPECT_EQ(ui.txtName->text(), "Blue Tiles");
  EXPECT_EQ(ui.txtImage->text(), "backgrnd/blue.gif");
  click(ui.btnBack);
  EXPECT_EQ(state(), "tabList back next 518");
  click(ui.btnBack);

  click(ui.radDelete);
  click(ui.btnNext);
  EXPECT_EQ(state(), "tabList back finish delete 517");
  click(ui.btnBack);
  EXPECT_EQ(state(), "tabFirst next");
  EXPECT_FALSE(dlg->Wizard().Changed()) << "walking the pages changes nothing";
}

// The rules that keep the user's file: Cancel never writes, No never
// writes, a style without a name is not added, and a Finish pressed again
// after a cancelled question adds the new style once.
TEST_F(StyleWizardTest, TheStyleFileIsWrittenOnlyWhenTheUserSaysYes) {
  const QByteArray before = fileNow();
  const QDateTime stamp = QFileInfo(stylesFile).lastModified();
  {
    // Cancel after real edits asks before it throws them away (No keeps
    // the dialog), then closes without writing.
    auto dlg = open();
    click(dlg->ui().btnNext);
    QTest::keyClicks(dlg->ui().txtName, "Mine");
    DialogScript::answerMessage(mrNo);
    click(dlg->ui().btnCancel);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(messages(), QStringList{LoadStr(36)});
    DialogScript::answerMessage(mrYes);
    QTest::keyClick(dlg->ui().txtName, Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
  }
  EXPECT_EQ(fileNow(), before);
  EXPECT_EQ(QFileInfo(stylesFile).lastModified(), stamp);
  DialogScript::clearShown();
  {
    // Without edits Cancel asks nothing.
    auto dlg = open();
    click(dlg->ui().btnNext);
    click(dlg->ui().btnCancel);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(messages().isEmpty());
  }
  {
    // A changed colour answered No.
    auto dlg = open();
    changeStyle(*dlg, 0);
    DialogScript::answerColor(QColor(0x12, 0x34, 0x56));
    click(dlg->ui().swBgColour);
    DialogScript::answerMessage(mrNo);
    click(dlg->ui().btnFinish);
    EXPECT_EQ(messages(), QStringList{LoadStr(523)});
    EXPECT_EQ(DialogScript::shown().last().caption, LoadStr(524));
    EXPECT_FALSE(dlg->isVisible());
  }
  EXPECT_EQ(fileNow(), before);
  DialogScript::clearShown();
  {
    auto dlg = open();
    click(dlg->ui().btnNext);
    click(dlg->ui().btnFinish);  // no name yet
    EXPECT_EQ(messages(), QStringList{LoadStr(522)});
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->ui().pageWizard->currentWidget(), dlg->ui().tabDetails);
    EXPECT_EQ(dlg->Wizard().Working().size(), 2);
    EXPECT_EQ(fileNow(), before);

    QTest::keyClicks(dlg->ui().txtName, "Mine");
    DialogScript::answerMessage(mrCancel);
    click(dlg->ui().btnFinish);
    EXPECT_TRUE(dlg->isVisible()) << "Cancel to the question keeps the dialog";
    EXPECT_EQ(fileNow(), before);
    DialogScript::answerMessage(mrYes);
    click(dlg->ui().btnFinish);
    EXPECT_FALSE(dlg->isVisible());
  }
  EXPECT_EQ(namesInFile(), QStringList({"Plain", "Blue Tiles", "Mine"}));
}

// A new style starts from the defaults, which the file stores by their
// colour names; a changed style keeps its values when the user goes back
// to add another.
TEST_F(StyleWizardTest, NewStylesStartFromTheDefaults) {
  auto dlg = open();
  auto &ui = dlg->ui();
  changeStyle(*dlg, 0);
  DialogScript::answerColor(QColor(0x10, 0x20, 0x30));
  click(ui.swText);
  click(ui.btnBack);
  click(ui.btnBack);
  click(ui.radAdd);
  click(ui.btnNext);
  EXPECT_TRUE(ui.txtName->text().isEmpty());
  EXPECT_TRUE(ui.txtImage->text().isEmpty());
  EXPECT_EQ(dlg->Wizard().Current(), TStyleWizard::DefaultStyle());
  QTest::keyClicks(ui.txtName, "Fresh");
  DialogScript::answerMessage(mrYes);
  click(ui.btnFinish);

  const QByteArray file = fileNow();
  EXPECT_TRUE(file.contains(vxtest::styleRecord("Fresh", "", {"clSilver", "clBlack", "clBlue", "clRed", "clFuchsia"})));
  TStyleList saved;
  ASSERT_TRUE(saved.LoadStyles(stylesFile));
  ASSERT_EQ(saved.Styles.size(), 3);
  EXPECT_EQ(saved.Styles[0].TextColor, 0x00302010u) << "the changed style kept its colour";
  EXPECT_EQ(saved.Styles[0].BgColor, list.Styles[0].BgColor);
}

// Up and down move a style and say so; at the ends they change nothing.
// After a move the selection goes to the first style of the moved one's
// name. Delete takes a style out.
TEST_F(StyleWizardTest, MovingAndDeleting) {
  list.Styles.append(list.Styles[0]);  // a second "Plain", last
  auto dlg = open();
  auto &ui = dlg->ui();
  click(ui.radDelete);
  click(ui.btnNext);
  ui.lstStyles->setCurrentRow(0);
  click(ui.spbUp);
  ui.lstStyles->setCurrentRow(2);
  click(ui.spbDown);
  EXPECT_FALSE(dlg->Wizard().Changed());
  EXPECT_EQ(listed(*dlg), QStringList({"Plain", "Blue Tiles", "Plain"}));

  click(ui.spbUp);  // the second "Plain" goes above "Blue Tiles"
  EXPECT_EQ(listed(*dlg), QStringList({"Plain", "Plain", "Blue Tiles"}));
  EXPECT_EQ(ui.lstStyles->currentRow(), 0);
  EXPECT_TRUE(dlg->Wizard().Changed());

  ui.lstStyles->setCurrentRow(2);
  click(ui.btnDelete);
  EXPECT_EQ(listed(*dlg), QStringList({"Plain", "Plain"}));
  DialogScript::answerMessage(mrYes);
  click(ui.btnFinish);
  EXPECT_EQ(namesInFile(), QStringList({"Plain", "Plain"}));
}

// The sample page is written to the HTML folder with colours of six digits
// without "#" and shown in the style's colours; a chosen background is
// copied into backgrnd and named relative to the HTML folder.
TEST_F(StyleWizardTest, SampleAndBackground) {
  QImage tile(8, 8, QImage::Format_RGB32);
  tile.fill(QColor(0x20, 0x80, 0x20));
  const QString elsewhere = folder + "/pictures/Leaves.gif";
  ASSERT_TRUE(QDir().mkpath(folder + "/pictures"));
  ASSERT_TRUE(tile.save(elsewhere, "GIF") || tile.save(elsewhere, "PNG"));

  auto dlg = open();
  auto &ui = dlg->ui();
  click(ui.btnNext);
  const QByteArray sample = vxtest::readFile(html + "/~tmpprvw.html");
  EXPECT_TRUE(sample.startsWith("<HTML>\r\n<BODY BGCOLOR=\"C0C0C0\" TEXT=\"000000\" LINK=\"0000FF\" ALINK=\"FF0000\" "
                                "VLINK=\"FF00FF\">\r\n<CENTER><BOLD>\r\n<P><BR><FONT COLOR=\"000000\"> Document Text "
                                "</FONT>\r\n<P> <FONT COLOR=\"0000FF\"> Standard Link </FONT>\r\n"))
      << sample.toStdString();
  EXPECT_TRUE(sample.endsWith("</CENTER></BOLD>\r\n</BODY>\r\n</HTML>"));
  EXPECT_EQ(ui.ctlSample->size(), QSize(125, 225));
  EXPECT_EQ(ui.ctlSample->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QApplication::processEvents();
  const QImage shown = ui.ctlSample->viewport()->grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(4, shown.height() - 4)), QColor(0xC0, 0xC0, 0xC0));

  DialogScript::answerFile(elsewhere);
  click(ui.btnImage);
  const DialogScript::Shown &asked = DialogScript::shown().last();
  EXPECT_EQ(asked.kind, Kind::OpenFile);
  EXPECT_EQ(asked.choice.folder, html + "/backgrnd");
  EXPECT_TRUE(asked.choice.mustExist);
  // Opens on every kind of picture: the shipped backgrounds are PNG.
  EXPECT_TRUE(asked.choice.filter.startsWith("Pictures (*.png *.jpg *.gif);;")) << asked.choice.filter.toStdString();
  EXPECT_EQ(ui.txtImage->text(), "backgrnd/Leaves.gif");
  EXPECT_EQ(vxtest::readFile(html + "/backgrnd/Leaves.gif"), vxtest::readFile(elsewhere));
  EXPECT_TRUE(vxtest::readFile(html + "/~tmpprvw.html").contains("<BODY BACKGROUND=\"backgrnd/Leaves.gif\""));
  EXPECT_TRUE(dlg->Wizard().Changed());

  // A picture already in backgrnd is taken as it is.
  DialogScript::answerFile(html + "/backgrnd/Leaves.gif");
  click(ui.btnImage);
  EXPECT_EQ(ui.txtImage->text(), "backgrnd/Leaves.gif");

  click(ui.btnClearImage);
  EXPECT_TRUE(ui.txtImage->text().isEmpty());
  EXPECT_TRUE(dlg->Wizard().Current().Background.isEmpty());
  EXPECT_FALSE(vxtest::readFile(html + "/~tmpprvw.html").contains("BACKGROUND"));
}

// A style list that cannot be written is reported and the dialog stays
// open with the user's work, so it can be saved once the cause is gone.
TEST_F(StyleWizardTest, AFailedSaveIsReported) {
  ASSERT_TRUE(vxtest::writeFile(folder + "/blocker", "a file where a folder should be"));
  TfrmStyleWiz dlg(list.Styles, html, folder + "/blocker/Styles.data");
  dlg.show();
  click(dlg.ui().btnNext);
  QTest::keyClicks(dlg.ui().txtName, "Mine");
  DialogScript::answerMessage(mrYes);
  click(dlg.ui().btnFinish);
  EXPECT_EQ(messages(), QStringList({LoadStr(523), LoadStr(526)}));
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.Wizard().Working().size(), 3);
}

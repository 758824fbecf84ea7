// The send step's check of the page in the window: what it lists, where
// each "Show" takes the user, and that it never stands in the way of the
// upload.
#include "tests/window/ui/BuildStepFixture.h"

#include "app/Settings.h"
#include "document/StyleList.h"
#include "platform/Registry.h"
#include "publish/ServerList.h"
#include "tests/support/FieldBytes.h"
#include "tests/window/ui/ShowStep.h"
#include "window/SendCheck.h"
#include "window/SendStep.h"
#include "window/StepHandlers.h"
#include "window/ViewStep.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>

using namespace vx;
using buildtest::BuildStepFixture;

namespace {

class SendCheck : public BuildStepFixture {
 protected:
  void SetUp() override {
    BuildStepFixture::SetUp();
    QApplication::setActiveWindow(frm.get());
    check = frm->sendCheck;
  }

  // A page with one of each finding of its blocks: a picture without a
  // description, a heading two sizes down, a link that says "click here",
  // an empty paragraph; the rest of it is fine.
  void loadFaultyPage() {
    TWebPage source;
    const auto add = [&](TBlockKind kind) -> TWebChunk & {
      source.InsertBlock(source.Count(), CreateBlock(kind));
      return source.Block(source.Count() - 1);
    };
    add(bkHeading).heading() = {"1 (Largest)", "Our allotment", baNone, false};
    add(bkImage).image() = {"graphics/shed.jpg", "", "", "", "http://", baNone, false};
    add(bkHeading).heading() = {"3 (Large)", "What we grow", baNone, false};
    add(bkLink).link() = {"For the rota ", "rota.html", "click here", "", baNone, false};
    add(bkPara);
    add(bkPara).para().Text = "Beans and roses.";
    // Its picture and the logo's are where the upload takes them from.
    for (const char *file : {"graphics/shed.jpg", "graphics/Button.gif"})
      ASSERT_TRUE(vxtest::writeFile(HTMLFolder() + QLatin1Char('/') + QLatin1String(file), "picture"));
    openPage(source);
  }

  void goSend() {
    mwtest::showStep(*frm, stepSend);
    ASSERT_EQ(frm->CurrentStep, stepSend);
  }

  TSendCheck *check = nullptr;
};

}  // namespace

// Entering the send step checks the HTML that goes out: the card lists each
// finding with its place and a "Show" button, open; a page with nothing to
// mend says so on one folded line, with nothing to open.
TEST_F(SendCheck, ListsWhatTheCheckFinds) {
  loadFaultyPage();
  goSend();
  ASSERT_TRUE(check->isVisible());
  EXPECT_TRUE(check->expanded());
  ASSERT_EQ(check->findings().size(), 4u);
  EXPECT_EQ(check->showButtons().size(), 4);
  const char *const names[] = {"Show Image: graphics/shed.jpg, block 2 of 6", "Show Heading: What we grow, block 3 of 6",
                               "Show Link: click here, block 4 of 6", "Show Paragraph, block 5 of 6"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(check->showButtons()[i]->accessibleName(), QLatin1String(names[i]));
    EXPECT_TRUE(check->showButtons()[i]->accessibleDescription().contains(check->findings()[i].message));
  }
  EXPECT_EQ(check->accessibleName(), "4 things to look at first");

  // Opened as File > Open opens a page: by way of the build step, which
  // lets the last page's HTML go.
  loadPage(2);
  mwtest::showStep(*frm, stepBuild);
  goSend();
  EXPECT_TRUE(check->findings().empty());
  EXPECT_FALSE(check->expanded());
  EXPECT_EQ(check->accessibleName(), "Checked: nothing to mend.");
  EXPECT_TRUE(check->showButtons().isEmpty());
}

// Every entry to the step lays the card out whole, also when it comes back
// open from the entry before (the page opened again): no finding is cut
// short, and rows taller than the card scroll.
TEST_F(SendCheck, LaysOutWholeAtEveryEntry) {
  loadFaultyPage();
  for (int entry = 0; entry < 3; ++entry) {
    SCOPED_TRACE(entry);
    if (entry == 2) loadFaultyPage();
    goSend();
    ASSERT_TRUE(check->expanded());
    const auto *scroll = check->findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    const QWidget *rows = scroll->widget();
    EXPECT_GE(rows->height(), rows->heightForWidth(rows->width()));
    EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), rows->height() > scroll->viewport()->height());
    for (const QLabel *label : rows->findChildren<QLabel *>()) {
      ASSERT_TRUE(label->isVisible()) << label->text().toStdString();
      EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
    }
    mwtest::showStep(*frm, stepBuild);
  }
}

// Each "Show" goes where the finding is mended: the block on the build
// step, current, with the box to mend it focused; faint colours to the
// view step's style list; a script typed into the HTML to its line there.
TEST_F(SendCheck, ShowTakesTheUserThere) {
  using vxtest::le32, vxtest::styleRecord;
  ASSERT_TRUE(vxtest::writeFile(StylesFileName(), le32(1) + styleRecord("Fog", "", {"clSilver", "clGray", "clWhite",
                                                                                    "clSilver", "clSilver"})));
  frm->styles.LoadStyles(StylesFileName());
  ShowStyles(frm->styles, frm->page, *frm);
  loadFaultyPage();
  const struct {
    int finding;
    int block;
    QWidget *focus;
  } blocks[] = {
      {0, 1, step->image().txtImgDesc},
      {1, 2, step->heading().cmbHeadSize},
      {2, 3, step->link().txtLinkLink},
      {3, 4, step->para().txtParagraph},
  };
  for (const auto &c : blocks) {
    SCOPED_TRACE(c.finding);
    goSend();
    QTest::mouseClick(check->showButtons()[c.finding], Qt::LeftButton);
    mwtest::stepChangeEnds(*frm);
    EXPECT_EQ(frm->CurrentStep, stepBuild);
    EXPECT_EQ(frm->page.Current, c.block);
    EXPECT_EQ(QApplication::focusWidget(), c.focus);
    expectColumnConsistent();
  }

  // The faint style, and a script typed into the HTML by hand.
  frm->page.StyleIndex = 1;
  WriteSetting(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning"), QStringLiteral("No"));
  mwtest::showStep(*frm, stepView);
  const ViewControls view = frm->pnlView->controls();
  view.pagePreview->setCurrentWidget(view.tabHTML);
  view.memHTML->moveCursor(QTextCursor::End);
  QTest::keyClicks(view.memHTML, "<script>x()</script>");
  goSend();
  const auto index = [&](FindingKind kind) {
    for (size_t i = 0; i < check->findings().size(); ++i)
      if (check->findings()[i].kind == kind) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(index(FindingKind::LowContrast), 4) << "after the blocks' findings";
  QTest::mouseClick(check->showButtons()[index(FindingKind::LowContrast)], Qt::LeftButton);
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepView);
  EXPECT_EQ(QApplication::focusWidget(), view.lstStyles);

  goSend();
  ASSERT_GE(index(FindingKind::ScriptElement), 0);
  QTest::mouseClick(check->showButtons()[index(FindingKind::ScriptElement)], Qt::LeftButton);
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepView);
  EXPECT_EQ(view.pagePreview->currentWidget(), view.tabHTML);
  EXPECT_EQ(QApplication::focusWidget(), view.memHTML);
  const QTextCursor at = view.memHTML->textCursor();
  EXPECT_TRUE(at.block().text().mid(at.positionInBlock()).startsWith("<script>")) << at.block().text().toStdString();
}

// A sound whose file is typed into its box from outside the HTML folder
// would not go with the page: the card lists it at its block, "Show" goes to
// that box, and choosing the file with the folder button (which copies it
// in) clears the finding.
TEST_F(SendCheck, AFileThatWillNotBeSentIsListedAtItsBlock) {
  TWebPage source;
  source.InsertBlock(0, CreateBlock(bkPara));
  source.Block(0).para().Text = "Listen to the birds.";
  source.InsertBlock(1, CreateBlock(bkSound));
  ASSERT_TRUE(vxtest::writeFile(HTMLFolder() + QStringLiteral("/graphics/Button.gif"), "picture"));
  openPage(source);
  const QString outside = QFileInfo(HTMLFolder()).absolutePath() + QStringLiteral("/Music/birds.wav");
  ASSERT_TRUE(vxtest::writeFile(outside, "RIFF"));
  area->selectBlockAt(1);
  QTest::keyClicks(step->sound().txtSoundFileName, outside);
  // Saved before it goes, under a name of its own.
  DialogScript::answerMessage(mrOk);
  DialogScript::answerFile(appFolder + QStringLiteral("/Save/Birds.vxe"));
  goSend();
  ASSERT_EQ(check->findings().size(), 1u);
  const PageFinding &finding = check->findings().front();
  EXPECT_EQ(finding.kind, FindingKind::FileNotSent);
  EXPECT_EQ(finding.block, 1);
  EXPECT_TRUE(finding.message.contains(LoadStr(214))) << finding.message.toStdString();
  EXPECT_TRUE(check->expanded());

  QTest::mouseClick(check->showButtons()[0], Qt::LeftButton);
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepBuild);
  EXPECT_EQ(frm->page.Current, 1);
  EXPECT_EQ(QApplication::focusWidget(), step->sound().txtSoundFileName);

  DialogScript::answerFile(outside);
  QTest::mouseClick(step->sound().SpeedButton1, Qt::LeftButton);
  EXPECT_EQ(frm->page.Block(1).sound().FileName, "sounds/birds.wav");
  DialogScript::answerMessage(mrOk);
  DialogScript::answerFile(appFolder + QStringLiteral("/Save/Birds.vxe"));
  goSend();
  EXPECT_TRUE(check->findings().empty()) << (check->findings().empty() ? "" : check->findings()[0].message.toStdString());
}

// The check only informs: with findings listed, the flashing page starts
// the upload as ever, and the card folds away for the flight.
TEST_F(SendCheck, NeverStopsTheUpload) {
  Registry().createKey(kProductKey);
  TServerList list;
  tWWWServerType entry;
  entry.Name = QStringLiteral("Nowhere");
  entry.Address = QStringLiteral("127.0.0.2:1");
  list.ServerList = {entry};
  ASSERT_TRUE(list.SaveServerList());
  frm->handlers().LoadServerList();
  loadFaultyPage();
  goSend();
  ASSERT_FALSE(check->findings().empty());
  ASSERT_TRUE(check->expanded());
  QTest::mouseClick(frm->pnlSend->controls().imgUpload, Qt::LeftButton, {}, QPoint(30, 40));
  EXPECT_TRUE(frm->pnlSend->timUpload.isActive()) << "the page is on its way";
  frm->pnlSend->timUpload.stop();
  EXPECT_FALSE(check->expanded());
  EXPECT_TRUE(DialogScript::shown().isEmpty()) << "nothing asked";
}

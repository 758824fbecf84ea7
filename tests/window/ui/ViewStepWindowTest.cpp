// The view step in the main window, through the program's own handlers and
// the user's clicks and keys: the preview and its file, styles, hand edits
// of the HTML with their alert, the title box, the full-screen preview,
// External Preview and the send step's logo check box.
#include "window/PictureBox.h"
#include "window/ViewStepCommands.h"

#include "app/Settings.h"
#include "app/Strings.h"
#include "app/ui/HtmlWarn.h"
#include "desktop/Browser.h"
#include "desktop/MessageBox.h"
#include "document/PageHTML.h"
#include "document/ui/StyleWizardDialog.h"
#include "document/WebBlocks.h"
#include "platform/Registry.h"
#include "tests/support/FieldBytes.h"
#include "tests/support/TestSupport.h"
#include "ui_htmlwarn.h"
#include "ui_stylewizard.h"
#include "tests/window/ui/ShowStep.h"
#include "window/BuildArea.h"
#include "window/MainWindow.h"
#include "window/SendStep.h"
#include "window/SharedSettings.h"
#include "window/ViewStep.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <functional>

using namespace vx;

namespace {

// Answers the next modal dialog of type T with `act`, from inside its own
// event loop; counts how many it answered.
template <typename T>
class ModalAnswer {
 public:
  explicit ModalAnswer(std::function<void(T *)> act) : m_act(std::move(act)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
        ++count;
        m_act(w);
      }
    });
    m_timer.start(2);
  }
  int count = 0;

 private:
  std::function<void(T *)> m_act;
  QTimer m_timer;
};

class ViewStepWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int run = 0;
    appFolder = vxtest::scratchDir() + QStringLiteral("/view%1").arg(++run);
    QDir().mkpath(appFolder + "/HTMLFiles");
    QDir().mkpath(appFolder + "/Save");
    qputenv("VX_APP_FOLDER", QFile::encodeName(appFolder));
    QFile::remove(Registry::defaultFilePath());
    ReleaseSharedSettings();
    // Two styles: "Sea" (blue page, white text) and "Paper" (a tiled picture).
    using vxtest::le32, vxtest::styleRecord;
    ASSERT_TRUE(vxtest::writeFile(
        appFolder + "/Styles.data",
        le32(2) + styleRecord("Sea", "", {"clNavy", "clWhite", "clYellow", "clRed", "clLime"}) +
            styleRecord("Paper", "backgrnd/paper.png", {"clWhite", "clBlack", "clBlue", "clRed", "clPurple"})));
    DialogScript::install();
    SetBrowserHook([this](const QString &file) {
      opened << file;
      return true;
    });
  }
  void TearDown() override {
    frm.reset();
    SetBrowserHook({});
    DialogScript::uninstall();
    ReleaseSharedSettings();
    qunsetenv("VX_APP_FOLDER");
  }

  // The window with a saved page of a heading, an aligned link and a
  // paragraph, opened the way every page is.
  void start() {
    frm = std::make_unique<TfrmMain>();
    frm->timTopDog.setInterval(1);
    frm->timInit.stop();
    frm->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    TWebPage page;
    page.Title = "Garden";
    auto heading = CreateBlock(bkHeading);
    heading->heading().Text = "Our garden";
    page.InsertBlock(page.Count(), std::move(heading));
    auto link = CreateBlock(bkLink);
    link->link().LinkText = "the shed";
    link->link().URL = "shed.html";
    link->link().Align = baCenter;
    page.InsertBlock(page.Count(), std::move(link));
    auto para = CreateBlock(bkPara);
    para->para().Text = "Roses and beans.";
    page.InsertBlock(page.Count(), std::move(para));
    ASSERT_TRUE(vxtest::writeFile(pageFile(), page.Serialize()));
    ASSERT_EQ(frm->LoadPage(pageFile(), true), TPageReadResult::Ok);
    ASSERT_FALSE(frm->page.Modified);
  }
  QString pageFile() const { return appFolder + "/Save/garden.vxe"; }

  // A click on the toolbar segment of `step` (the fourth ends at 480).
  void go(int step) {
    QTest::mouseClick(frm->ui.picToolbar, Qt::LeftButton, {}, QPoint(step * 140 + 40, 50));
    mwtest::stepChangeEnds(*frm);
    ASSERT_EQ(frm->CurrentStep, step);
  }
  ViewControls view() const { return frm->pnlView->controls(); }
  // A click on style list entry `row`.
  void clickStyle(int row) {
    QListWidget *list = view().lstStyles;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
  // Keys typed at the end of the HTML text.
  void typeInHTML(const QString &keys) {
    view().pagePreview->setCurrentWidget(view().tabHTML);
    QPlainTextEdit *memo = view().memHTML;
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, keys);
  }
  QStringList messages() const {
    QStringList out;
    for (const auto &s : DialogScript::shown())
      if (s.kind == DialogScript::Shown::Kind::Message) out << s.text;
    return out;
  }
  // The one line of the HTML text that holds `part`.
  QByteArray lineWith(const QByteArray &part) const {
    for (const QByteArray &line : frm->htmlText().split('\n'))
      if (line.contains(part)) return line.trimmed();
    return {};
  }
  QString previewFile() const { return appFolder + "/HTMLFiles/~tmpprvw.html"; }
  // The text the viewer shows, and the alignment of the block holding `text`.
  QString shownText() const { return view().ctlHTML->document()->toPlainText(); }
  Qt::Alignment shownAlignment(const QString &text) const {
    for (QTextBlock b = view().ctlHTML->document()->begin(); b.isValid(); b = b.next())
      if (b.text().contains(text)) return b.blockFormat().alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
    return {};
  }

  QString appFolder;
  QStringList opened;
  std::unique_ptr<TfrmMain> frm;
};

}  // namespace

// Entering the view step generates the page, writes the preview file and
// shows the page; an aligned link is shown aligned, as a block of its own, while
// the HTML text keeps its DIV. The preview file goes when the program starts
// and when it closes.
TEST_F(ViewStepWindowTest, EnteringShowsThePage) {
  ASSERT_TRUE(vxtest::writeFile(previewFile(), "left from last time"));
  start();
  EXPECT_FALSE(QFileInfo::exists(previewFile()));
  go(stepView);
  EXPECT_EQ(view().pagePreview->currentWidget(), view().tabWebView);
  EXPECT_EQ(frm->htmlText(), BuildPageHTML(frm->page, QString()));
  EXPECT_EQ(vxtest::readFile(previewFile()), frm->htmlText());
  EXPECT_TRUE(frm->htmlText().contains("<DIV ALIGN=Center>"));
  EXPECT_TRUE(shownText().contains("Our garden"));
  EXPECT_EQ(shownAlignment("the shed"), Qt::AlignHCenter);
  EXPECT_EQ(shownAlignment("Roses"), Qt::AlignLeft);
  EXPECT_EQ(view().txtTitle->text(), "Garden");
  EXPECT_TRUE(frm->ui.ExternalPreview1->isEnabled());
  EXPECT_FALSE(frm->page.Modified);

  frm->close();
  EXPECT_FALSE(QFileInfo::exists(previewFile()));
}

// A style chosen on the view step changes only the body tag of a text the
// user edited by hand, refreshes the preview and its file, marks the page
// changed, and leaves no hand edit counted as accepted.
TEST_F(ViewStepWindowTest, StyleChangeTouchesOnlyTheBodyTag) {
  start();
  go(stepView);
  ModalAnswer<TfrmHTMLWarn> yes([](TfrmHTMLWarn *w) { w->ui().butYes->click(); });
  typeInHTML("<!-- mine -->");
  EXPECT_EQ(yes.count, 1) << "one alert for the first key, none after the yes";
  EXPECT_TRUE(frm->htmlText().endsWith("<!-- mine -->"));
  const QByteArray before = frm->htmlText();

  view().pagePreview->setCurrentWidget(view().tabWebView);
  clickStyle(1);
  EXPECT_EQ(frm->page.StyleIndex, 1);
  EXPECT_TRUE(frm->page.Modified);
  const QByteArray body = "<BODY BGCOLOR=\"#000080\" TEXT=\"#FFFFFF\" LINK=\"#FFFF00\" ALINK=\"#FF0000\" VLINK=\"#00FF00\">";
  QByteArray expected = before;
  expected.replace("<BODY>", body);
  EXPECT_EQ(frm->htmlText(), expected);
  EXPECT_EQ(vxtest::readFile(previewFile()), expected);
  EXPECT_EQ(view().ctlHTML->bodyLook().BgColor, QColor(0, 0, 0x80));

  // The refresh took back the yes, so going back to build asks nothing.
  go(stepBuild);
  EXPECT_TRUE(messages().isEmpty());
  EXPECT_TRUE(frm->htmlText().isEmpty());
}

// An edit answered No disappears at once and raises no second alert; with
// "ShowHTMLWarning" set to "No" nothing asks and edits simply stay.
TEST_F(ViewStepWindowTest, HandEditsAnsweredNoAreUndone) {
  start();
  go(stepView);
  const QByteArray generated = frm->htmlText();
  {
    ModalAnswer<TfrmHTMLWarn> no([](TfrmHTMLWarn *w) { w->ui().butNo->click(); });
    typeInHTML("x");
    EXPECT_EQ(no.count, 1);
    EXPECT_EQ(frm->htmlText(), generated);
    typeInHTML("y");
    EXPECT_EQ(no.count, 2) << "a later edit asks again";
    EXPECT_EQ(frm->htmlText(), generated);
  }
  go(stepBuild);
  EXPECT_TRUE(messages().isEmpty()) << "nothing was kept, so nothing to lose";

  WriteSetting(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning"), QStringLiteral("No"));
  go(stepView);
  ModalAnswer<TfrmHTMLWarn> never([](TfrmHTMLWarn *w) { w->ui().butNo->click(); });
  typeInHTML("kept");
  EXPECT_EQ(never.count, 0);
  EXPECT_TRUE(frm->htmlText().endsWith("kept"));
  go(stepBuild);
  EXPECT_TRUE(messages().isEmpty());
}

// Accepted hand edits survive a visit to the send step, and the preview
// shows them; going back to build asks 102 first: No stays with the edits,
// Yes drops them.
TEST_F(ViewStepWindowTest, HandEditsAndTheSendStep) {
  start();
  go(stepView);
  ModalAnswer<TfrmHTMLWarn> yes([](TfrmHTMLWarn *w) { w->ui().butYes->click(); });
  typeInHTML("<P>By hand</P>");
  const QByteArray edited = frm->htmlText();
  ASSERT_TRUE(edited.endsWith("<P>By hand</P>"));

  go(stepSend);
  EXPECT_EQ(frm->htmlText(), edited);
  EXPECT_EQ(vxtest::readFile(appFolder + "/HTMLFiles/garden.html"), edited);
  go(stepView);
  EXPECT_EQ(frm->htmlText(), edited);
  EXPECT_TRUE(shownText().contains("By hand"));

  DialogScript::answerMessage(mrNo);
  QTest::mouseClick(frm->ui.picToolbar, Qt::LeftButton, {}, QPoint(210, 50));
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(messages(), QStringList{LoadStr(102)});
  EXPECT_EQ(frm->CurrentStep, stepView);
  EXPECT_EQ(frm->htmlText(), edited);

  DialogScript::answerMessage(mrYes);
  go(stepBuild);
  EXPECT_TRUE(frm->htmlText().isEmpty());
  go(stepView);
  EXPECT_FALSE(frm->htmlText().contains("By hand"));
}

// The title box names the page: typing changes the page's title and the
// HTML text's title element and marks the page changed; the program's own
// writing of the box does neither.
TEST_F(ViewStepWindowTest, TitleBox) {
  start();
  go(stepView);
  EXPECT_FALSE(frm->page.Modified);
  QLineEdit *title = view().txtTitle;
  title->selectAll();
  QTest::keyClicks(title, "Allotment");
  EXPECT_EQ(frm->page.Title, "Allotment");
  EXPECT_EQ(lineWith("<TITLE>"), "<TITLE>Allotment</TITLE>");
  EXPECT_TRUE(frm->page.Modified);
  frm->page.Modified = false;
  go(stepView);
  EXPECT_EQ(title->text(), "Allotment");
  EXPECT_FALSE(frm->page.Modified);
}

// The size button fills the window with the preview and the style bar, and
// turns the File menu off; pressed again, all goes back. It answers only on
// the "Web" tab.
TEST_F(ViewStepWindowTest, FullScreenPreview) {
  start();
  go(stepView);
  TPictureBox *button = view().imgView;
  THtmlViewer *viewer = view().ctlHTML;
  const QRect normal = frm->geometry();
  view().pagePreview->setCurrentWidget(view().tabHTML);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(viewer->parentWidget(), view().tabWebView) << "not from the HTML tab";

  view().pagePreview->setCurrentWidget(view().tabWebView);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
  QApplication::processEvents();
  QWidget *client = frm->centralWidget();
  EXPECT_EQ(viewer->parentWidget(), client);
  EXPECT_GT(viewer->width(), 609);
  EXPECT_EQ(viewer->geometry().topLeft(), QPoint(2, 2));
  EXPECT_EQ(view().panStyles->parentWidget(), client);
  EXPECT_EQ(view().panStyles->y(), viewer->geometry().bottom() + 1 + 2);
  EXPECT_LE(view().panStyles->geometry().bottom(), frm->ui.panBackLower->y());
  EXPECT_EQ(frm->ui.panBackLower->geometry().bottom(), client->height() - 1);
  EXPECT_FALSE(frm->ui.menFile->menuAction()->isEnabled());
  // ... and draws it so: its title greyed beside the Edit menu's black.
  const auto darkest = [this, bar = frm->menuBar()->grab().toImage()](QMenu *menu) {
    const QRect r = frm->menuBar()->actionGeometry(menu->menuAction());
    int ink = 255;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) ink = std::min(ink, qGray(bar.pixel(x, y)));
    return ink;
  };
  EXPECT_GT(darkest(frm->ui.menFile), darkest(frm->ui.menEdit) + 60);
  EXPECT_TRUE(shownText().contains("Our garden"));

  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
  QApplication::processEvents();
  EXPECT_EQ(viewer->parentWidget(), view().tabWebView);
  EXPECT_EQ(viewer->geometry(), QRect(0, 0, 609, 181));
  EXPECT_EQ(view().panStyles->parentWidget(), frm->pnlView);
  EXPECT_EQ(view().panStyles->geometry(), QRect(6, 251, 617, 41));
  EXPECT_TRUE(frm->ui.menFile->menuAction()->isEnabled());
  EXPECT_EQ(frm->centralWidget()->size(), QSize(633, 438));
  EXPECT_EQ(frm->geometry().size(), normal.size());

  // A step change in full screen (a page opened from the command line, say)
  // ends it first.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(viewer->parentWidget(), client);
  mwtest::showStep(*frm, stepBuild);
  EXPECT_EQ(viewer->parentWidget(), view().tabWebView);
  EXPECT_EQ(frm->centralWidget()->size(), QSize(633, 438));
  EXPECT_TRUE(frm->ui.menFile->menuAction()->isEnabled());
}

// External Preview opens the page in the browser: from the build step the
// page as built, in its style, from the preview file; later, the HTML text
// as it stands from the page's own HTML file, which a failure to write is
// reported for and nothing is opened.
TEST_F(ViewStepWindowTest, ExternalPreview) {
  start();
  frm->page.DocumentName.clear();
  go(stepBuild);
  frm->page.StyleIndex = 1;
  frm->ui.ExternalPreview1->trigger();
  ASSERT_EQ(opened, QStringList{previewFile()});
  EXPECT_TRUE(vxtest::readFile(previewFile()).contains("<BODY BGCOLOR=\"#000080\""));
  EXPECT_TRUE(frm->htmlText().isEmpty()) << "the build step keeps no HTML text";

  go(stepView);
  frm->page.DocumentName = appFolder + "/Save/index.vxe";
  ModalAnswer<TfrmHTMLWarn> yes([](TfrmHTMLWarn *w) { w->ui().butYes->click(); });
  typeInHTML("<!-- edited -->");
  frm->ui.ExternalPreview1->trigger();
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[1], appFolder + "/HTMLFiles/index.html");
  EXPECT_EQ(vxtest::readFile(opened[1]), frm->htmlText());

  frm->setHtmlText(frm->htmlText() + QByteArray(64 * 1024, ' '));
  {
    vxtest::FileSizeLimit limit(8 * 1024);
    ASSERT_TRUE(limit.ok());
    frm->ui.ExternalPreview1->trigger();
  }
  EXPECT_EQ(opened.size(), 2) << "nothing opened";
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].contains(appFolder + "/HTMLFiles/index.html"));

  go(stepChoose);
  EXPECT_FALSE(frm->ui.ExternalPreview1->isEnabled());
}

// Unticking the send step's logo box takes the logo out of the HTML text
// and the page's HTML file; the page is then generated without it.
TEST_F(ViewStepWindowTest, LogoCheckBox) {
  start();
  go(stepSend);
  const QByteArray logo = LogoMarkup(MakerSiteURL().toUtf8());
  ASSERT_TRUE(frm->htmlText().contains(logo));
  QCheckBox *box = frm->pnlSend->controls().chkLogo;
  ASSERT_TRUE(box->isChecked());
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  EXPECT_FALSE(frm->htmlText().contains(logo));
  EXPECT_EQ(vxtest::readFile(appFolder + "/HTMLFiles/garden.html"), frm->htmlText());
  go(stepView);
  EXPECT_FALSE(frm->htmlText().contains(logo));
  go(stepSend);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  EXPECT_TRUE(frm->htmlText().contains(logo));
}

// "Edit Styles" runs the wizard on the window's styles; afterwards the
// list is read again and the style chosen before stays chosen, or falls
// back to "[None]" when the wizard renamed it.
TEST_F(ViewStepWindowTest, EditStyles) {
  start();
  go(stepView);
  clickStyle(2);
  ASSERT_EQ(frm->page.StyleEntryText(), "Paper");
  {
    ModalAnswer<TfrmStyleWiz> cancel([](TfrmStyleWiz *w) { w->ui().btnCancel->click(); });
    QTest::mouseClick(view().btnEditStyle, Qt::LeftButton);
    EXPECT_EQ(cancel.count, 1);
  }
  EXPECT_EQ(view().lstStyles->currentRow(), 2);
  EXPECT_TRUE(lineWith("<BODY").contains("backgrnd/paper.png"));

  // The wizard renames "Paper" and saves.
  DialogScript::answerMessage(mrYes);
  ModalAnswer<TfrmStyleWiz> rename([](TfrmStyleWiz *w) {
    auto &ui = w->ui();
    ui.radModify->setChecked(true);
    ui.btnNext->click();
    ui.lstStyles->setCurrentRow(1);
    ui.btnNext->click();
    ui.txtName->setText(QStringLiteral("Old Paper"));
    ui.btnFinish->click();
  });
  QTest::mouseClick(view().btnEditStyle, Qt::LeftButton);
  EXPECT_EQ(rename.count, 1);
  EXPECT_EQ(view().lstStyles->item(2)->text(), "Old Paper");
  EXPECT_EQ(view().lstStyles->currentRow(), 0);
  EXPECT_EQ(lineWith("<BODY"), "<BODY>");
}

// A page comes back whole after a restart, as the view step shows it: a
// shipped template styled on the view step, saved, the program closed and
// started again with the saved file on the command line, gives the same
// HTML on the view step.
TEST_F(ViewStepWindowTest, RoundTripThroughTheViewStep) {
  const QString shipped = vxtest::sourceDir() + "/resources/data";
  QFile::remove(appFolder + "/Styles.data");
  ASSERT_TRUE(QFile::copy(shipped + "/Styles.data", appFolder + "/Styles.data"));
  const QStringList templates = QDir(shipped + "/Template").entryList({"*.vxt"});
  ASSERT_FALSE(templates.isEmpty());
  start();
  ASSERT_EQ(frm->LoadPage(shipped + "/Template/" + templates.last(), false), TPageReadResult::Ok);
  go(stepView);
  clickStyle(3);
  const QByteArray shown = frm->htmlText();
  ASSERT_TRUE(lineWith("<BODY").contains("BGCOLOR="));

  WriteSetting(QStringLiteral("General"), QStringLiteral("SaveInfo"), QStringLiteral("No"));
  DialogScript::answerFile(appFolder + "/Save/kept.vxe");
  frm->ui.menFileSaveAs->trigger();
  ASSERT_FALSE(frm->page.Modified);
  EXPECT_TRUE(frm->close());
  frm.reset();
  ReleaseSharedSettings();

  frm = std::make_unique<TfrmMain>();
  frm->timTopDog.setInterval(1);
  frm->setCommandLineDocument(appFolder + "/Save/kept.vxe");
  frm->show();
  mwtest::stepChangeEnds(*frm);
  ASSERT_EQ(frm->CurrentStep, stepBuild);
  go(stepView);
  EXPECT_EQ(view().lstStyles->currentRow(), 3);
  EXPECT_EQ(frm->htmlText(), shown);
}

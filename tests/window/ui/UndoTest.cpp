// Undo and redo in the main window, through the user's own keys, clicks and
// drags: every kind of change taken back and made again to the byte, the
// window in step with the page afterwards, typing taken back a field and a
// pause at a time, and the modified flag following the saved state.
#include "tests/window/ui/BuildStepFixture.h"

#include "app/ui/HtmlWarn.h"
#include "document/PageHTML.h"
#include "document/StyleList.h"
#include "tests/publish/ui/WhenModal.h"
#include "tests/support/FieldBytes.h"
#include "tests/support/Waits.h"
#include "ui_htmlwarn.h"
#include "tests/window/ui/ShowStep.h"
#include "window/PageUndo.h"
#include "window/SendStep.h"
#include "window/ViewStep.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace vx;
using buildtest::BuildStepFixture;

namespace {

class Undo : public BuildStepFixture {
 protected:
  void SetUp() override {
    BuildStepFixture::SetUp();
    TPageUndo::setClock([this] { return clock; });
    QApplication::setActiveWindow(frm.get());
  }
  void TearDown() override {
    TPageUndo::setClock(nullptr);
    BuildStepFixture::TearDown();
  }

  // The page's HTML as the view step makes it, style and all.
  QByteArray pageHTML() const {
    return AddBodyDef(BuildPageHTML(frm->page, QString()), &frm->styles, frm->page.StyleIndex);
  }

  // The Edit menu's keys, sent where the keyboard is.
  void key(int key, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : frm.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
  }
  void undo() { key(Qt::Key_Z); }
  void redo() { key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

  // The detail panel shown is the current block's, every box holding its
  // block's field.
  void expectPanelInStep() {
    const TWebPage &page = frm->page;
    if (page.Current < 0) {
      EXPECT_TRUE(step->pnlBlank->isVisible());
      return;
    }
    const TWebChunk &block = page.Block(page.Current);
    EXPECT_TRUE(step->detailPanels()[block.Kind]->isVisible()) << "kind " << block.Kind;
    TBuildStep &s = *step;
    const std::pair<TBlockField, QWidget *> boxes[] = {
        {TBlockField::ParaText, s.para().txtParagraph},   {TBlockField::LinkPre, s.link().txtLinkPre},
        {TBlockField::LinkURL, s.link().txtLinkURL},      {TBlockField::LinkText, s.link().txtLinkLink},
        {TBlockField::LinkPost, s.link().txtLinkPost},    {TBlockField::ImageFile, s.image().txtImgFileName},
        {TBlockField::ImageHeight, s.image().txtImgHeight}, {TBlockField::ImageWidth, s.image().txtImgWidth},
        {TBlockField::ImageDescription, s.image().txtImgDesc}, {TBlockField::ImageLink, s.image().txtImgLink},
        {TBlockField::HeadingText, s.heading().txtHeading}, {TBlockField::HeadingSize, s.heading().cmbHeadSize},
        {TBlockField::EmailAddress, s.email().txtEmail},  {TBlockField::EmailPre, s.email().txtEmailPre},
        {TBlockField::EmailText, s.email().txtEmailLink}, {TBlockField::EmailPost, s.email().txtEmailPost},
        {TBlockField::LineWidth, s.line().txtLineWidth},  {TBlockField::LineThickness, s.line().cmbLineThick},
        {TBlockField::SoundFile, s.sound().txtSoundFileName},
    };
    for (const auto &[field, box] : boxes) {
      if (kindOfField(field) != block.Kind) continue;
      QString shown;
      if (auto *e = qobject_cast<QLineEdit *>(box)) shown = e->text();
      if (auto *e = qobject_cast<QPlainTextEdit *>(box)) shown = e->toPlainText().replace("\n", "\r\n");
      if (auto *e = qobject_cast<QComboBox *>(box)) shown = e->currentText();
      EXPECT_EQ(shown.toUtf8(), fieldValue(block, field)) << fieldName(field).toStdString();
    }
  }

  void expectInStep() {
    expectColumnConsistent();
    expectPanelInStep();
  }

  QString undoText() const { return frm->ui.mnuEditUndo->text(); }
  QString redoText() const { return frm->ui.mnuEditRedo->text(); }

  qint64 clock = 0;
};

}  // namespace

// Each kind of change, made as a user makes it, is taken back by Ctrl+Z to
// the very bytes of the page and its HTML, with the column, the scroll bar
// and the panel in step; Ctrl+Shift+Z (and Ctrl+Y) makes it again to the
// byte. The Edit menu names the change.
TEST_F(Undo, EveryChangeTakenBackAndMadeAgain) {
  const QString picture = appFolder + QStringLiteral("/chosen.png");
  {
    QImage image(31, 17, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picture, "PNG"));
  }
  const struct {
    const char *name;
    int slot;  // the block made current first
    std::function<void()> change;
  } cases[] = {
      {"Add Heading", 1,
       [&] {
         grab(step->brickOfKind(bkHeading));
         dragTo(199, 2 * 31 + 1);
         release();
         // The brick slides home before the next drag can take hold.
         vxtest::waitUntil([&] { return !step->timAnim.isActive(); }, "the brick to slide home");
       }},
      {"Move Paragraph", 0,
       [&] {
         grab(area->VisibleCells[0]);
         dragTo(199, 3 * 31 + 1);
         release();
       }},
      {"Shred Link", 1,
       [&] {
         grab(area->VisibleCells[1]);
         dragTo(40, 255);
         release();
       }},
      {"Duplicate E-mail Link", 4, [&] { key(Qt::Key_D); }},
      {"Heading Text", 3, [&] { QTest::keyClicks(step->heading().txtHeading, " of mine"); }},
      {"Paragraph Text", 0,
       [&] {
         QTest::keyClick(step->para().txtParagraph, Qt::Key_Return);
         QTest::keyClicks(step->para().txtParagraph, "third");
       }},
      {"Heading Size", 3, [&] { QTest::keyClick(step->heading().cmbHeadSize, Qt::Key_Down); }},
      {"Align Center", 0, [&] { QTest::mouseClick(step->para().row.center, Qt::LeftButton); }},
      {"No Alignment", 1, [&] { QTest::mouseClick(step->link().row.center, Qt::LeftButton); }},
      {"New Line", 2, [&] { QTest::mouseClick(step->image().row.newLine, Qt::LeftButton); }},
      {"Choose Picture", 2,
       [&] {
         DialogScript::answerFile(picture);
         QTest::mouseClick(step->image().spdImgFile, Qt::LeftButton);
       }},
      {"Line Thickness", 5, [&] { QTest::keyClick(step->line().cmbLineThick, Qt::Key_Up); }},
  };
  loadEveryKind();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    area->HighLightBlock(c.slot);
    const QByteArray page0 = frm->page.Serialize(), html0 = pageHTML();
    const int current0 = frm->page.Current;
    clock += 10 * TPageUndo::kTypingPauseMs;
    c.change();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QByteArray page1 = frm->page.Serialize(), html1 = pageHTML();
    const int current1 = frm->page.Current;
    ASSERT_NE(html1 + page1, html0 + page0) << "the change changed nothing";
    EXPECT_TRUE(frm->page.Modified);
    EXPECT_EQ(undoText(), QStringLiteral("&Undo %1").arg(QLatin1String(c.name)));

    undo();
    EXPECT_EQ(frm->page.Serialize(), page0);
    EXPECT_EQ(pageHTML(), html0);
    EXPECT_EQ(frm->page.Current, current0);
    expectInStep();
    EXPECT_FALSE(frm->page.Modified) << "back to the page as it was opened";
    EXPECT_EQ(redoText(), QStringLiteral("&Redo %1").arg(QLatin1String(c.name)));

    redo();
    EXPECT_EQ(frm->page.Serialize(), page1);
    EXPECT_EQ(pageHTML(), html1);
    EXPECT_EQ(frm->page.Current, current1);
    expectInStep();
    undo();
    key(Qt::Key_Y);
    EXPECT_EQ(pageHTML(), html1) << "Ctrl+Y redoes too";
    // Each case starts from the page as opened.
    undo();
    ASSERT_EQ(frm->page.Serialize(), page0);
  }
}

// A shred taken back brings the block back at its place with every field,
// current and in view, though the column had scrolled meanwhile.
TEST_F(Undo, ShredTakenBackBringsTheBlockBack) {
  TWebPage source;
  for (int i = 0; i < 12; ++i) {
    auto block = CreateBlock(i == 9 ? bkLink : bkPara);
    if (i == 9)
      block->link() = {"see", "http://example.net/", "the list", "now", baRight, true};
    else
      block->para().Text = QByteArray("b") + QByteArray::number(i);
    source.InsertBlock(i, std::move(block));
  }
  openPage(source);
  step->scrollBar()->setValue(4);
  ASSERT_EQ(area->TopIndex, 4);
  const QByteArray before = frm->page.Serialize();
  area->HighLightBlock(5);
  ASSERT_EQ(frm->page.Current, 9);
  grab(area->VisibleCells[5]);
  dragTo(40, 255);
  release();
  ASSERT_EQ(frm->page.Count(), 11);
  EXPECT_EQ(undoText(), "&Undo Shred Link");
  step->scrollBar()->setValue(0);

  undo();
  EXPECT_EQ(frm->page.Serialize(), before);
  EXPECT_EQ(frm->page.Current, 9);
  const TBlockLink link = frm->page.Block(9).link();
  EXPECT_EQ(link.LinkText, "the list");
  EXPECT_EQ(link.Align, baRight);
  EXPECT_TRUE(link.Return);
  expectInStep();
  EXPECT_EQ(step->link().txtLinkLink->text(), "the list");
}

// What is typed into one box without a pause is one step: Ctrl+Z gives the
// box back as it was. A pause, another box or leaving the box starts a new
// step. Ctrl+Z in the box is the page's undo, not the box's own.
TEST_F(Undo, TypingIsOneStepPerBoxAndPause) {
  loadEveryKind();
  area->HighLightBlock(3);
  QLineEdit *heading = step->heading().txtHeading;
  heading->setFocus();
  QTest::keyClicks(heading, " one");
  clock += 200;
  QTest::keyClicks(heading, " two");
  EXPECT_EQ(frm->page.Block(3).heading().Text, "Title one two");
  EXPECT_EQ(frm->undo->stack().count(), 1);
  undo();
  EXPECT_EQ(frm->page.Block(3).heading().Text, "Title");
  EXPECT_EQ(heading->text(), "Title");
  EXPECT_EQ(QApplication::focusWidget(), heading) << "the box that changed";
  redo();
  EXPECT_EQ(heading->text(), "Title one two");

  // A pause, then more: two steps.
  clock += TPageUndo::kTypingPauseMs + 1;
  QTest::keyClicks(heading, "!");
  undo();
  EXPECT_EQ(heading->text(), "Title one two");
  redo();

  // The picture's description, then its link, then the description again
  // after a visit to the link's box: four steps, though no pause came
  // between them.
  area->HighLightBlock(2);
  QLineEdit *description = step->image().txtImgDesc;
  description->setFocus();
  QTest::keyClicks(description, "s");
  QTest::keyClicks(step->image().txtImgLink, "x");
  QTest::keyClicks(description, "!");
  step->image().txtImgLink->setFocus();
  description->setFocus();
  QTest::keyClicks(description, "?");
  EXPECT_EQ(frm->page.Block(2).image().Description, "a pictures!?");
  undo();
  EXPECT_EQ(frm->page.Block(2).image().Description, "a pictures!");
  undo();
  EXPECT_EQ(frm->page.Block(2).image().Description, "a pictures");
  EXPECT_EQ(undoText(), "&Undo Picture Link");
  undo();
  EXPECT_EQ(frm->page.Block(2).image().LinkURL, "http://example.org");
  undo();
  EXPECT_EQ(frm->page.Block(2).image().Description, "a picture");

  // Typed and typed away again is no step at all.
  const int steps = frm->undo->stack().index();
  area->HighLightBlock(0);
  QTest::keyClicks(step->para().txtParagraph, "z");
  QTest::keyClick(step->para().txtParagraph, Qt::Key_Backspace);
  EXPECT_EQ(frm->undo->stack().index(), steps);
}

// The modified flag follows the stack: undone to the saved state the page
// is unmodified (and closing asks nothing); a save makes the state it saved
// the one to come back to. The logo box is no change of the page file.
TEST_F(Undo, ModifiedFollowsTheSavedState) {
  loadEveryKind();
  area->HighLightBlock(3);
  QTest::keyClicks(step->heading().txtHeading, "s");
  EXPECT_TRUE(frm->page.Modified);
  undo();
  EXPECT_FALSE(frm->page.Modified);
  EXPECT_EQ(frm->AskForSave(), mrNo);
  EXPECT_TRUE(DialogScript::shown().isEmpty()) << "nothing asked";
  redo();
  EXPECT_TRUE(frm->page.Modified);

  ASSERT_TRUE(frm->page.SaveBuilder(appFolder + QStringLiteral("/Save/saved.vxe")));
  EXPECT_FALSE(frm->page.Modified);
  undo();
  EXPECT_TRUE(frm->page.Modified) << "the saved page had the change";
  redo();
  EXPECT_FALSE(frm->page.Modified);

  // The logo box only changes the HTML file: on and off, the page is as
  // saved.
  mwtest::showStep(*frm, stepSend);
  ASSERT_EQ(frm->CurrentStep, stepSend);
  QCheckBox *logo = frm->pnlSend->controls().chkLogo;
  QTest::mouseClick(logo, Qt::LeftButton, {}, QPoint(8, logo->height() / 2));
  EXPECT_FALSE(frm->page.Logo);
  EXPECT_FALSE(frm->page.Modified);
  EXPECT_EQ(undoText(), "&Undo Remove Logo");
}

// Opening a page, a template or a new one leaves nothing to take back.
TEST_F(Undo, LoadingEmptiesTheStack) {
  loadEveryKind();
  area->HighLightBlock(3);
  QTest::keyClicks(step->heading().txtHeading, "s");
  ASSERT_TRUE(frm->ui.mnuEditUndo->isEnabled());
  DialogScript::answerMessage(mrNo);  // no save of the changes
  frm->ui.mnuFileNew->trigger();
  EXPECT_EQ(frm->page.Count(), 0);
  EXPECT_FALSE(frm->ui.mnuEditUndo->isEnabled());
  EXPECT_EQ(undoText(), "&Undo");
  EXPECT_FALSE(frm->page.Modified);

  loadPage(3);
  QTest::keyClicks(step->para().txtParagraph, "s");
  loadPage(2);
  EXPECT_FALSE(frm->undo->canUndo());
}

// On the view and send steps a change of the blocks is taken back on the
// build step, where it shows; when the user keeps hand edits of the HTML
// (answering No to leaving them), nothing is taken back. Title, style and
// logo are taken back where they are, to the byte of the HTML text.
TEST_F(Undo, ChangesOfTheViewAndSendSteps) {
  using vxtest::le32, vxtest::styleRecord;
  ASSERT_TRUE(vxtest::writeFile(StylesFileName(), le32(1) + styleRecord("Sea", "", {"clNavy", "clWhite", "clYellow",
                                                                                    "clRed", "clLime"})));
  frm->styles.LoadStyles(StylesFileName());
  ShowStyles(frm->styles, frm->page, *frm);
  loadEveryKind();
  area->HighLightBlock(3);
  QTest::keyClicks(step->heading().txtHeading, "s");

  mwtest::showStep(*frm, stepView);
  const ViewControls view = frm->pnlView->controls();
  const QByteArray text0 = frm->htmlText();
  clock += 10 * TPageUndo::kTypingPauseMs;
  view.txtTitle->setFocus();
  view.txtTitle->selectAll();
  QTest::keyClicks(view.txtTitle, "Allotment");
  EXPECT_EQ(undoText(), "&Undo Page Title");
  const QByteArray text1 = frm->htmlText();
  QListWidget *styles = view.lstStyles;
  QTest::mouseClick(styles->viewport(), Qt::LeftButton, {}, styles->visualItemRect(styles->item(1)).center());
  ASSERT_EQ(frm->page.StyleEntryText(), "Sea");
  EXPECT_EQ(undoText(), "&Undo Choose Style");
  const QByteArray text2 = frm->htmlText();

  frm->undo->undo();
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->htmlText(), text1);
  EXPECT_EQ(styles->currentRow(), 0);
  EXPECT_EQ(frm->page.StyleIndex, 0);
  frm->undo->undo();
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->htmlText(), text0);
  EXPECT_EQ(view.txtTitle->text(), QString::fromUtf8(DefaultPageTitle()));
  frm->undo->redo();
  mwtest::stepChangeEnds(*frm);
  frm->undo->redo();
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->htmlText(), text2);
  EXPECT_EQ(styles->currentRow(), 1);

  // The logo, on the send step, in and out to the byte.
  ASSERT_TRUE(frm->page.SaveBuilder(appFolder + QStringLiteral("/Save/garden.vxe")));
  mwtest::showStep(*frm, stepSend);
  ASSERT_EQ(frm->CurrentStep, stepSend);
  const QByteArray withLogo = frm->htmlText();
  QCheckBox *logo = frm->pnlSend->controls().chkLogo;
  QTest::mouseClick(logo, Qt::LeftButton, {}, QPoint(8, logo->height() / 2));
  ASSERT_NE(frm->htmlText(), withLogo);
  frm->undo->undo();
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->htmlText(), withLogo);
  EXPECT_TRUE(logo->isChecked());
  EXPECT_EQ(vxtest::readFile(PageHTMLFileName(frm->page)), withLogo) << "the page's HTML file follows";
  frm->undo->redo();
  mwtest::stepChangeEnds(*frm);
  EXPECT_FALSE(logo->isChecked());
  frm->undo->undo();
  mwtest::stepChangeEnds(*frm);

  // Back past the style, the title and to the heading text: the build step.
  frm->undo->undo();
  mwtest::stepChangeEnds(*frm);
  frm->undo->undo();
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepView) << "title and style go back on the view step";
  frm->undo->undo();
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepBuild);
  EXPECT_EQ(frm->page.Block(3).heading().Text, "Title");
  expectInStep();
}

// Hand edits of the HTML that the user keeps (No to leaving them) keep the
// change of the blocks too: it is taken back only on the build step, and
// the step change it needs is refused. Yes leaves them, and the change is
// taken back.
TEST_F(Undo, KeptHandEditsKeepTheChange) {
  loadEveryKind();
  area->HighLightBlock(3);
  QTest::keyClicks(step->heading().txtHeading, "s");
  mwtest::showStep(*frm, stepView);
  const ViewControls view = frm->pnlView->controls();
  view.pagePreview->setCurrentWidget(view.tabHTML);
  view.memHTML->setFocus();
  view.memHTML->moveCursor(QTextCursor::End);
  publishtest::whenModal<TfrmHTMLWarn>([](TfrmHTMLWarn &w) { w.ui().butYes->click(); });
  QTest::keyClicks(view.memHTML, "<!-- mine -->");
  ASSERT_TRUE(frm->htmlText().endsWith("<!-- mine -->"));
  // Away from the HTML text, whose own typing the menu would take back.
  view.lstStyles->setFocus();

  DialogScript::answerMessage(mrNo);
  frm->ui.mnuEditUndo->trigger();
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepView);
  EXPECT_EQ(frm->page.Block(3).heading().Text, "Titles");
  EXPECT_TRUE(frm->htmlText().endsWith("<!-- mine -->"));

  DialogScript::answerMessage(mrYes);
  frm->ui.mnuEditUndo->trigger();
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepBuild);
  EXPECT_EQ(frm->page.Block(3).heading().Text, "Title");
  expectInStep();
}

// In the HTML text, which keeps its own undo, the Edit menu's Undo and Redo
// are the box's (as Ctrl+Z there is): they take back its typing, not the
// page's last change; elsewhere they are the page's again.
TEST_F(Undo, EditMenuActsOnTheHTMLTextsOwnTyping) {
  loadEveryKind();
  mwtest::showStep(*frm, stepView);
  const ViewControls view = frm->pnlView->controls();
  QTest::keyClicks(view.txtTitle, "!");
  ASSERT_EQ(frm->ui.mnuEditUndo->text(), LoadStr(7033).arg(LoadStr(7087)));
  view.pagePreview->setCurrentWidget(view.tabHTML);
  view.memHTML->setFocus();
  view.memHTML->moveCursor(QTextCursor::End);
  publishtest::whenModal<TfrmHTMLWarn>([](TfrmHTMLWarn &w) { w.ui().butYes->click(); });
  const QByteArray before = frm->htmlText();
  QTest::keyClicks(view.memHTML, "<!-- mine -->");
  // Back in the box after the alert, as the user is.
  QApplication::setActiveWindow(frm.get());
  view.memHTML->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), view.memHTML);
  EXPECT_EQ(frm->ui.mnuEditUndo->text(), LoadStr(7031));
  ASSERT_TRUE(frm->ui.mnuEditUndo->isEnabled());

  frm->ui.mnuEditUndo->trigger();
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->htmlText(), before);
  EXPECT_TRUE(frm->page.Title.endsWith("!")) << "the title's change stays";
  EXPECT_EQ(frm->CurrentStep, stepView);
  ASSERT_TRUE(frm->ui.mnuEditRedo->isEnabled());
  frm->ui.mnuEditRedo->trigger();
  mwtest::stepChangeEnds(*frm);
  EXPECT_TRUE(frm->htmlText().endsWith("<!-- mine -->"));

  view.lstStyles->setFocus();
  EXPECT_EQ(frm->ui.mnuEditUndo->text(), LoadStr(7033).arg(LoadStr(7087)));
}

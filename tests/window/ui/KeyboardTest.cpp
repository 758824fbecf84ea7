// Building a page without the mouse, through real key events sent where the
// keyboard focus is: Tab through the steps, the bricks, the column and the
// panel; Enter on a brick; the arrows, Alt+arrows, Home, End and Delete in
// the column; the focus ring wherever the focus is.
#include "tests/window/ui/BuildStepFixture.h"

#include "document/PageHTML.h"
#include "tests/support/Waits.h"
#include "tests/window/ui/ShowStep.h"
#include "window/ChooseStep.h"
#include "window/PageUndo.h"
#include "window/StepButtons.h"
#include "window/ViewStep.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace vx;
using buildtest::BuildStepFixture;

namespace {

class Keyboard : public BuildStepFixture {
 protected:
  void SetUp() override {
    BuildStepFixture::SetUp();
    QApplication::setActiveWindow(frm.get());
    // A save asks for a file name only.
    WriteSetting(QStringLiteral("General"), QStringLiteral("SaveInfo"), QStringLiteral("No"));
  }

  // A key where the keyboard focus is, as the window system delivers it.
  static void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no keyboard focus";
    QTest::keyClick(focus, static_cast<Qt::Key>(key), mods);
  }
  static void type(const char *text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text)); }
  // Tab (or Shift+Tab) until `target` has the focus; false when it never
  // comes within a round of the window's controls.
  static bool tabTo(QWidget *target, bool back = false) {
    for (int i = 0; i < 60; ++i) {
      if (QApplication::focusWidget() == target) return true;
      press(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return QApplication::focusWidget() == target;
  }
  TWebBlock *focusedCell() const {
    for (TWebBlock *cell : area->VisibleCells)
      if (cell->hasFocus()) return cell;
    return nullptr;
  }
  QByteArray pageHTML() const { return BuildPageHTML(frm->page, QString()); }

  // The page both tests build: a heading, a paragraph, a centred link moved
  // above the paragraph, and a line shredded again.
  static constexpr const char *kHeading = "Welcome to my page";
  static constexpr const char *kParagraph = "Hello there";
  static constexpr const char *kLinkText = "my site";
};

}  // namespace

// The same page, built once with the keyboard alone and once with the
// mouse (and the typing a page needs), is the same page to the byte; the
// keyboard then saves it through the File menu.
TEST_F(Keyboard, BuildsTheSamePageAsTheMouse) {
  // ---- the mouse ----
  const auto drop = [&](TBlockKind kind, int row) {
    grab(step->brickOfKind(kind));
    dragTo(199, row * 31 + 1);
    release();
    vxtest::waitUntil([&] { return !step->timAnim.isActive(); }, "the brick to slide home");
  };
  drop(bkHeading, 8);
  QTest::keyClicks(step->heading().txtHeading, kHeading);
  drop(bkPara, 8);
  QTest::keyClicks(step->para().txtParagraph, kParagraph);
  drop(bkLink, 8);
  step->link().txtLinkURL->setText(QStringLiteral("http://example.com"));
  QTest::keyClicks(step->link().txtLinkLink, kLinkText);
  QTest::mouseClick(step->link().row.center, Qt::LeftButton);
  grab(area->VisibleCells[2]);
  dragTo(199, 1 * 31 + 1);
  release();
  drop(bkLine, 8);
  grab(area->VisibleCells[3]);
  dragTo(40, 255);
  release();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const QByteArray byMouse = frm->page.Serialize(), htmlByMouse = pageHTML();
  ASSERT_EQ(frm->page.Count(), 3);

  // ---- the keyboard, on a new page ----
  DialogScript::answerMessage(mrNo);  // no save of the mouse's page
  frm->ui.mnuFileNew->trigger();
  ASSERT_EQ(frm->page.Count(), 0);
  frm->stepButtons->buttons()[0]->setFocus(Qt::TabFocusReason);

  TPictureBox *paragraphBrick = step->brickOfKind(bkPara);
  ASSERT_TRUE(tabTo(paragraphBrick)) << "Tab reaches the toolbox";
  press(Qt::Key_Down);
  press(Qt::Key_Down);
  press(Qt::Key_Down);
  ASSERT_TRUE(step->brickOfKind(bkHeading)->hasFocus());
  press(Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), step->heading().txtHeading) << "the new block's details take the keys";
  type(kHeading);

  ASSERT_TRUE(tabTo(step->brickOfKind(bkHeading), true)) << "back to the toolbox, where the keyboard left it";
  press(Qt::Key_Home);
  press(Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), step->para().txtParagraph);
  type(kParagraph);

  ASSERT_TRUE(tabTo(paragraphBrick, true));
  press(Qt::Key_Down);
  press(Qt::Key_Enter);
  ASSERT_EQ(QApplication::focusWidget(), step->link().txtLinkURL);
  press(Qt::Key_A, Qt::ControlModifier);
  type("http://example.com");
  ASSERT_TRUE(tabTo(step->link().txtLinkLink));
  type(kLinkText);
  ASSERT_TRUE(tabTo(step->link().row.center)) << "Tab reaches the panel's buttons";
  press(Qt::Key_Space);

  ASSERT_TRUE(tabTo(area->VisibleCells[2], true)) << "Tab reaches the column at its current block";
  press(Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(frm->page.Current, 1);
  EXPECT_EQ(focusedCell(), area->VisibleCells[1]) << "the focus goes with the block";

  ASSERT_TRUE(tabTo(step->brickOfKind(bkLink), true));
  press(Qt::Key_End);
  press(Qt::Key_Up);
  ASSERT_TRUE(step->brickOfKind(bkLine)->hasFocus());
  press(Qt::Key_Return);  // after the current block: the link
  ASSERT_TRUE(tabTo(area->VisibleCells[2], true));
  press(Qt::Key_Delete);
  EXPECT_TRUE(sounds.played("wavShred"));
  EXPECT_TRUE(step->shredding()) << "the shredder runs";

  EXPECT_EQ(frm->page.Serialize(), byMouse);
  EXPECT_EQ(pageHTML(), htmlByMouse);

  // Saved through the File menu, from the keyboard.
  const QString file = appFolder + QStringLiteral("/Save/keys.vxe");
  DialogScript::answerFile(file);
  press(Qt::Key_F, Qt::AltModifier);
  QWidget *menu = QApplication::activePopupWidget();
  ASSERT_NE(menu, nullptr) << "Alt+F opens the File menu";
  QTest::keyClick(menu, Qt::Key_S);
  EXPECT_EQ(vxtest::readFile(file), byMouse);
  EXPECT_FALSE(frm->page.Modified);
}

// In the column the arrow keys, Page Up and Down, Home and End choose the
// current block and the column scrolls to keep it in view; the focus stays
// on its block, and the column, its scroll bar and the panel agree.
TEST_F(Keyboard, ChoosingBlocksInTheColumn) {
  loadPage(20);
  area->focusCurrentCell();
  ASSERT_NE(focusedCell(), nullptr);
  const struct {
    int key;
    int current, top;
  } cases[] = {
      {Qt::Key_Down, 1, 0},  {Qt::Key_End, 19, 12},     {Qt::Key_Down, 19, 12}, {Qt::Key_PageUp, 12, 12},
      {Qt::Key_Up, 11, 11},  {Qt::Key_PageDown, 18, 11}, {Qt::Key_Home, 0, 0},   {Qt::Key_Up, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
    press(c.key);
    EXPECT_EQ(frm->page.Current, c.current);
    EXPECT_EQ(area->TopIndex, c.top);
    expectColumnConsistent();
    ASSERT_NE(focusedCell(), nullptr);
    EXPECT_EQ(focusedCell()->BlockIndex, c.current);
    EXPECT_EQ(step->para().txtParagraph->toPlainText(), QStringLiteral("b%1").arg(c.current));
  }
  EXPECT_FALSE(frm->page.Modified) << "choosing a block is no change";

  // Alt+Down at the last row of the view moves the block and the view.
  press(Qt::Key_End);
  press(Qt::Key_Up);
  press(Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(order().value(19), QStringLiteral("b18"));
  EXPECT_EQ(frm->page.Current, 19);
  press(Qt::Key_Home);
  press(Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(order().value(0), QStringLiteral("b0")) << "the first block goes no higher";
  EXPECT_EQ(frm->undo->stack().count(), 1);
  // Enter goes to the block's details.
  press(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), step->para().txtParagraph);
}

// Whatever has the keyboard focus shows it: the toolbar's steps, the
// bricks and the blocks of the column draw the focus ring, and the
// panel's flat buttons the style's own.
TEST_F(Keyboard, FocusIsVisible) {
  loadPage(3);
  QWidget *const controls[] = {frm->stepButtons->buttons()[1], step->brickOfKind(bkImage), area->VisibleCells[0],
                               step->para().row.center};
  for (QWidget *control : controls) {
    SCOPED_TRACE(control->metaObject()->className());
    step->para().txtParagraph->setFocus();  // elsewhere
    // The control's place on the screen, with whatever lies over it.
    const auto shown = [control] { return control->parentWidget()->grab(control->geometry()).toImage(); };
    const QImage without = shown();
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus());
    EXPECT_NE(shown(), without);
  }
  // The paragraph box shows it too, around its edge (a caret alone is no
  // sign the user sees from afar).
  QPlainTextEdit *box = step->para().txtParagraph;
  const auto edge = [box] {
    const QImage all = box->parentWidget()->grab(box->geometry()).toImage();
    return all.copy(0, 0, all.width(), 2);
  };
  step->para().row.center->setFocus();
  const QImage without = edge();
  box->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(box->hasFocus());
  EXPECT_NE(edge(), without);
}

// When a step goes, the control that had the focus goes with it: the focus
// then rests on the toolbar's button of the step now shown, never on
// another step's (where Enter would go back to that step).
TEST_F(Keyboard, TheFocusRestsOnTheStepShown) {
  loadPage(3);
  const QList<TStepButton *> &steps = frm->stepButtons->buttons();
  for (int target : {stepView, stepBuild, stepChoose, stepBuild}) {
    SCOPED_TRACE(target);
    // A control of the step being left has the focus.
    if (frm->CurrentStep == stepBuild)
      area->VisibleCells[0]->setFocus(Qt::OtherFocusReason);
    else if (frm->CurrentStep == stepView)
      frm->pnlView->controls().memHTML->setFocus(Qt::OtherFocusReason);
    else
      frm->pnlChoose->findChild<QWidget *>(QStringLiteral("TreeView1"))->setFocus(Qt::OtherFocusReason);
    mwtest::showStep(*frm, target);
    ASSERT_EQ(frm->CurrentStep, target);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->isVisible());
    for (int i = 0; i < steps.size(); ++i) {
      if (focus == steps[i]) {
        EXPECT_EQ(i, target);
      }
    }
  }
  // Tab and the arrows still walk the steps.
  steps[0]->setFocus(Qt::TabFocusReason);
  press(Qt::Key_Right);
  EXPECT_TRUE(steps[1]->hasFocus());

  // A page named on the command line opens on the build step, and the
  // window shows with the focus on that step.
  TfrmMain opened;
  opened.setCommandLineDocument(frm->page.DocumentName);
  opened.show();
  mwtest::stepChangeEnds(opened);
  QApplication::setActiveWindow(&opened);
  ASSERT_EQ(opened.CurrentStep, stepBuild);
  EXPECT_EQ(QApplication::focusWidget(), opened.stepButtons->buttons()[stepBuild]);
}

// The file commands' keys work wherever the focus is, also in a text box
// of the panel: Ctrl+S saves the page under its name, Ctrl+Shift+S asks for
// another, Ctrl+Q closes the window.
TEST_F(Keyboard, TheFileCommandsKeys) {
  loadPage(2);
  const QString opened = frm->page.DocumentName;
  step->para().txtParagraph->setFocus(Qt::OtherFocusReason);
  type("more");
  ASSERT_TRUE(frm->page.Modified);
  press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(vxtest::readFile(opened), frm->page.Serialize());
  EXPECT_FALSE(frm->page.Modified);

  area->VisibleCells[0]->setFocus(Qt::OtherFocusReason);
  press(Qt::Key_D, Qt::ControlModifier);  // a change: Duplicate Block
  ASSERT_TRUE(frm->page.Modified);
  const QString other = appFolder + QStringLiteral("/Save/other.vxe");
  DialogScript::answerFile(other);
  press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(vxtest::readFile(other), frm->page.Serialize());
  EXPECT_EQ(frm->page.DocumentName, other);
  EXPECT_FALSE(frm->page.Modified);

  press(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(frm->isVisible());
}

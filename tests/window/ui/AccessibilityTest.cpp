// What a screen reader finds in the main window, read the way it reads it:
// through the accessible tree from the window down (names, roles, states,
// descriptions) and the accessibility events the window sends.
#include "tests/window/ui/BuildStepFixture.h"

#include "desktop/HelpWindow.h"
#include "tests/window/ui/ShowStep.h"
#include "window/Accessibility.h"
#include "window/StepButtons.h"

#include <QAccessible>
#include <QLineEdit>


using namespace vx;
using buildtest::BuildStepFixture;

namespace {

class Accessibility : public BuildStepFixture {
 protected:
  void SetUp() override {
    BuildStepFixture::SetUp();
    QApplication::setActiveWindow(frm.get());
    QObject::connect(frm->access->announcer(), &TAnnouncer::said, [this](const QString &s) { said << s; });
  }

  // The interface of `object` as found by walking down from the window.
  static QAccessibleInterface *inTree(QAccessibleInterface *from, const QObject *object, int depth = 0) {
    if (!from || depth > 30) return nullptr;
    if (from->object() == object) return from;
    for (int i = 0; i < from->childCount(); ++i)
      if (QAccessibleInterface *found = inTree(from->child(i), object, depth + 1)) return found;
    return nullptr;
  }
  QAccessibleInterface *read(const QObject *object) const {
    return inTree(QAccessible::queryAccessibleInterface(frm.get()), object);
  }

  // A page of five blocks, the first current.
  void loadFive() {
    TWebPage source;
    const auto add = [&](TBlockKind kind) -> TWebChunk & {
      source.InsertBlock(source.Count(), CreateBlock(kind));
      return source.Block(source.Count() - 1);
    };
    add(bkHeading).heading().Text = "Welcome to my page";
    add(bkPara).para().Text = "We grow <b>beans</b>\r\nand roses.";
    add(bkLine);
    add(bkImage).image().Description = "The shed in May";
    add(bkLink).link() = {"see", "http://example.com/", "", "", baNone, false};
    openPage(source);
  }

  QStringList said;  // what the announcer gave screen readers
};

}  // namespace

// Walking down from the window, every brick is a button named after its
// kind, every cell a list item that reads as its kind, its text and its
// place (the current one selected), every step a button that says which
// step it is, and every control of the detail panel that takes the keyboard
// has a name. The steps are tabs: pressing one goes to it. A cell's name follows its block's text as it is typed.
TEST_F(Accessibility, TheTreeNamesEveryBrickCellAndControl) {
  loadFive();
  const char *const kinds[] = {"Paragraph", "Link", "Image", "Heading", "E-mail Link", "Line", "Sound"};
  for (int kind = 0; kind < kBlockKindCount; ++kind) {
    QAccessibleInterface *brick = read(step->brickOfKind(static_cast<TBlockKind>(kind)));
    ASSERT_NE(brick, nullptr) << kinds[kind];
    EXPECT_EQ(brick->role(), QAccessible::Button);
    EXPECT_EQ(brick->text(QAccessible::Name), QLatin1String(kinds[kind]));
    EXPECT_TRUE(brick->text(QAccessible::Description).contains("Enter"));
  }

  const char *const cells[] = {"Heading: Welcome to my page, block 1 of 5", "Paragraph: We grow beans and roses., block 2 of 5",
                               "Line, block 3 of 5", "Image: The shed in May, block 4 of 5",
                               "Link: see, block 5 of 5"};
  ASSERT_EQ(area->VisibleCells.size(), 5);
  for (int slot = 0; slot < 5; ++slot) {
    QAccessibleInterface *cell = read(area->VisibleCells[slot]);
    ASSERT_NE(cell, nullptr) << slot;
    EXPECT_EQ(cell->role(), QAccessible::ListItem);
    EXPECT_EQ(cell->text(QAccessible::Name), QLatin1String(cells[slot]));
    EXPECT_EQ(cell->state().selected, slot == 0);
    EXPECT_TRUE(cell->text(QAccessible::Description).contains("Alt+Up"));
  }

  const QList<TStepButton *> &steps = frm->stepButtons->buttons();
  const char *const stepNames[] = {"Step 1: choose your page", "Step 2: build your page", "Step 3: view your page",
                                   "Step 4: send to the net"};
  for (int i = 0; i < 4; ++i) {
    QAccessibleInterface *button = read(steps[i]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->role(), QAccessible::PageTab);
    EXPECT_EQ(button->text(QAccessible::Name), QLatin1String(stepNames[i]));
    EXPECT_EQ(button->state().selected, i == stepBuild);
  }

  QAccessibleInterface *view = read(steps[stepView]);
  ASSERT_NE(view->actionInterface(), nullptr);
  view->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  mwtest::stepChangeEnds(*frm);
  EXPECT_EQ(frm->CurrentStep, stepView);
  EXPECT_TRUE(view->state().selected);
  mwtest::showStep(*frm, stepBuild);

  // Every panel's controls that the keyboard reaches, one panel after
  // another, named, and described by their help topics.
  SetHelpFolder(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../resources/data/Help"));
  frm->access->applyStrings();
  QCoreApplication::processEvents();
  for (int slot : {0, 1, 3, 4}) {
    area->HighLightBlock(slot);
    for (QWidget *control : step->findChildren<QWidget *>()) {
      if (!control->isVisible() || control->focusPolicy() == Qt::NoFocus || !control->isEnabled()) continue;
      QAccessibleInterface *iface = read(control);
      ASSERT_NE(iface, nullptr) << control->objectName().toStdString();
      EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty()) << control->objectName().toStdString();
      EXPECT_FALSE(iface->text(QAccessible::Description).trimmed().isEmpty()) << control->objectName().toStdString();
    }
  }
  EXPECT_TRUE(read(step->heading().txtHeading)->state().invisible) << "a hidden panel's controls say so";

  area->HighLightBlock(0);
  QTest::keyClicks(step->heading().txtHeading, "!");
  EXPECT_EQ(read(area->VisibleCells[0])->text(QAccessible::Name), "Heading: Welcome to my page!, block 1 of 5");
}

// Adds, moves and shreds are said as they happen, whether by the keyboard,
// the mouse or Undo; the block the focus lands on reads as its new place.
TEST_F(Accessibility, AddsMovesAndShredsAreAnnounced) {
  TPictureBox *heading = step->brickOfKind(bkHeading);
  heading->setFocus(Qt::TabFocusReason);
  QTest::keyClick(heading, Qt::Key_Return);
  heading->setFocus(Qt::TabFocusReason);
  QTest::keyClick(heading, Qt::Key_Down);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the e-mail link
  grab(step->brickOfKind(bkLine));
  dragTo(199, 8 * 31 + 1);
  release();
  area->focusCurrentCell();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::AltModifier);
  QAccessibleInterface *moved = read(QApplication::focusWidget());
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->text(QAccessible::Name), "Line, block 2 of 3");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);

  EXPECT_EQ(said, QStringList({"Added Heading, block 1 of 1", "Added E-mail Link, block 2 of 2",
                               "Added Line, block 3 of 3", "Moved Line to block 2 of 3",
                               "Shredded Line. The page has 2 blocks.", "Undone: Shred Line"}));
  EXPECT_EQ(frm->access->announcer()->accessibleName(), "Undone: Shred Line");
  QAccessibleInterface *back = read(QApplication::focusWidget());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->text(QAccessible::Name), "Line, block 2 of 3") << "the focus is on the block brought back";
  EXPECT_EQ(back->role(), QAccessible::ListItem);
}

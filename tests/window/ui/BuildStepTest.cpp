/*
 * Checks the build step's widget by itself, with no main window, page or build area behind it.
 * Each test makes its own TBuildStep, calls applyStrings or applyPictures when it needs texts or
 * artwork, and compares the result with tables of literal values, so the tests share no state and
 * can run in any order. Controls are mostly found by object name through the steptest helpers,
 * which makes those names part of what is pinned here: renaming one means changing the tables too.
 * How the step behaves under the mouse is left to the BuildArea tests.
 */
#include "window/BuildStep.h"

#include "platform/Resources.h"
#include "tests/window/ui/StepPanelChecks.h"
#include "window/PictureBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace steptest;
using vx::TBuildStep;

// The build step's own controls and the eight detail panels lie at their
// places with their sizes; only the blank panel shows at rest, the shredder's
// animation, the scroll bar and the style buttons are hidden.
TEST(BuildStep, ControlsAtTheirPlaces) {
  // The step has no parent and is never shown, so isVisible would be false for everything in it.
  // That is why the checks further down ask isHidden, which tells whether a control itself was
  // hidden, whatever the state of its parent.
  TBuildStep step;
  // The texts go in before anything is measured, because the size hints and wrapped heights
  // compared below depend on what the labels say.
  step.applyStrings();
  EXPECT_EQ(step.objectName(), QStringLiteral("pnlBuild"));
  EXPECT_EQ(step.size(), QSize(625, 297));
  // Each row is left, top, width and height, relative to the control's own parent. The bricks
  // stack without gaps: each is 22 high, so the one at 1 is followed by one at 23, then 45, down
  // to 133. pnlSound starts one pixel further in but is one pixel smaller, so it ends where
  // pnlPara does: 339 + 280 = 338 + 281 = 619.
  expectPlaces(&step, {
                          {"pnlToolBox", {9, 19, 301, 273}},
                          {"imgBackground", {0, 1, 300, 272}},
                          {"imgBrPara", {1, 1, 95, 22}},
                          {"imgBrLink", {1, 23, 95, 22}},
                          {"imgBrImage", {1, 45, 95, 22}},
                          {"imgBrHeading", {1, 67, 95, 22}},
                          {"imgBrEmail", {1, 89, 95, 22}},
                          {"imgBrLine", {1, 111, 95, 22}},
                          {"imgBrSound", {1, 133, 95, 22}},
                          {"imgShredderBack", {-10, 248, 96, 24}},
                          {"imgShredder", {7, 238, 78, 34}},
                          {"ScrollBar1", {317, 20, 16, 271}},
                          {"pnlPara", {338, 20, 281, 273}},
                          {"pnlLink", {338, 20, 281, 273}},
                          {"pnlImage", {338, 20, 281, 273}},
                          {"pnlHeading", {338, 20, 280, 273}},
                          {"pnlEmail", {338, 20, 281, 273}},
                          {"pnlLine", {338, 20, 281, 273}},
                          {"pnlSound", {339, 21, 280, 272}},
                          {"pnlBlank", {338, 20, 281, 273}},
                      });
  // Captions sized to their text start where the design puts them.
  for (const auto &[name, pos] : {std::pair{"lblBuildBlocks", QPoint(17, 163)}, {"lblDelete", QPoint(3, 223)},
                                  {"lblBuildRight", QPoint(8, 4)}}) {
    // Only the position is compared exactly. The width of these captions follows the font in use,
    // so it just has to be no less than the size hint, which is what the text needs.
    QWidget *w = control(&step, name);
    EXPECT_EQ(w->pos(), pos) << name;
    EXPECT_GE(w->width(), w->sizeHint().width()) << name;
  }
  // The hint over the detail panels shows whole and within their width.
  const QRect hint = steptest::control<QLabel>(&step, "lblBuildLeft")->geometry();
  // This label's left is not fixed either; it only has to lie within the panels' span.
  // QRect::right is left + width - 1, so with pnlPara at 338 and 281 wide the hint must stay
  // between 338 and 618.
  EXPECT_GE(steptest::control<QLabel>(&step, "lblBuildLeft")->width(), steptest::control<QLabel>(&step, "lblBuildLeft")->sizeHint().width());
  EXPECT_EQ(hint.top(), 4);
  EXPECT_GE(hint.left(), step.pnlPara->geometry().left());
  EXPECT_LE(hint.right(), step.pnlPara->geometry().right());
  // Being a child of the column, this caption has column coordinates: its top of 163 is just below
  // the last brick, which ends at 133 + 22 = 155. The scroll bar belongs to the step itself and
  // stands between the toolbox, which ends at 9 + 301 = 310, and the panels, which begin at 338.
  EXPECT_EQ(steptest::control<QLabel>(&step, "lblBuildBlocks")->parentWidget(), step.column());
  EXPECT_EQ(step.scrollBar()->parentWidget(), &step);

  // Each panel's controls.
  expectPlaces(step.pnlPara, {
                                 {"imgParagraphT", {10, 8, 83, 16}},
                                 {"lblPara", {96, 5, 170, 28}},
                                 {"lblParaDesc", {15, 39, 251, 44}},
                                 {"lblParaPara", {16, 87, 240, 17}},
                                 {"txtParagraph", {13, 103, 254, 102}},
                                 {"spdParaLeft", {38, 240, 25, 25}},
                                 {"spdParaCenter", {97, 240, 25, 25}},
                                 {"spdParaRight", {155, 240, 25, 25}},
                                 {"spdParaReturn", {214, 240, 24, 24}},
                                 {"spdBold", {38, 210, 25, 25}},
                                 {"spdUnderLine", {97, 210, 25, 25}},
                                 {"spdItalic", {155, 210, 25, 25}},
                             });
  // The four buttons at the bottom have the same lefts as on the paragraph panel: 38, 97, 155 and
  // 214. The tables of the heading, e-mail and sound panels differ from this by small amounts, so
  // a row cannot be copied from one panel to another unchecked.
  expectPlaces(step.pnlLink, {
                                 {"imgLinkT", {13, 18, 83, 16}},
                                 {"lblLInkDesc", {99, 6, 167, 44}},
                                 {"lblLinkURL", {12, 49, 250, 18}},
                                 {"txtLinkURL", {10, 65, 255, 22}},
                                 {"lblLinkPre", {12, 89, 250, 18}},
                                 {"txtLinkPre", {10, 105, 255, 22}},
                                 {"lblLinkLink", {12, 132, 250, 18}},
                                 {"txtLinkLink", {10, 148, 255, 22}},
                                 {"lblLinkPost", {12, 174, 250, 18}},
                                 {"txtLinkPost", {10, 190, 255, 22}},
                                 {"lblLinkEG1", {12, 221, 96, 13}},
                                 {"lblLinkEG2", {110, 221, 85, 13}},
                                 {"lblLinkEG3", {200, 221, 65, 13}},
                                 {"spdLinkLeft", {38, 240, 25, 25}},
                                 {"spdLinkCenter", {97, 240, 25, 25}},
                                 {"spdLinkRight", {155, 240, 25, 25}},
                                 {"spdLinkReturn", {214, 240, 24, 24}},
                             });
  // The browse button follows its box with one pixel between them: the box ends at 12 + 235 = 247
  // and the button starts at 248. The sound panel's box and button use the same lefts and widths.
  expectPlaces(step.pnlImage, {
                                  {"imgImageT", {10, 13, 83, 16}},
                                  {"lblImg", {97, 7, 178, 28}},
                                  {"lblImgFilename", {12, 37, 237, 14}},
                                  {"txtImgFileName", {12, 53, 235, 22}},
                                  {"spdImgFile", {248, 53, 21, 21}},
                                  {"lblImgHeight", {13, 79, 96, 13}},
                                  {"txtImgHeight", {12, 95, 117, 22}},
                                  {"lblImgWidth", {143, 79, 86, 13}},
                                  {"txtImgWidth", {144, 95, 125, 22}},
                                  {"lblImgAlt", {15, 123, 254, 14}},
                                  {"txtImgDesc", {12, 139, 257, 22}},
                                  {"lblImgLink", {12, 165, 257, 28}},
                                  {"lblImgURL", {14, 195, 255, 18}},
                                  {"txtImgLink", {12, 211, 255, 22}},
                                  {"spdImageLeft", {38, 240, 25, 25}},
                                  {"spdImageCenter", {97, 240, 25, 25}},
                                  {"spdImageRight", {155, 240, 25, 25}},
                                  {"spdImageReturn", {214, 240, 24, 24}},
                              });
  // Here left, center and right sit one pixel further right than on the other panels (39, 98,
  // 156), and the return button is one pixel lower than its neighbours, at 241. The style buttons
  // above them keep 38, 97 and 155, so the two rows do not line up exactly.
  expectPlaces(step.pnlHeading, {
                                    {"imgHeadingT", {10, 13, 83, 16}},
                                    {"lblHeadDesc", {95, 7, 179, 28}},
                                    {"lblHead2", {9, 40, 264, 56}},
                                    {"lblHeadHeading", {10, 106, 259, 17}},
                                    {"txtHeading", {8, 122, 265, 22}},
                                    {"lblHeadSize", {9, 156, 93, 29}},
                                    {"cmbHeadSize", {106, 159, 167, 22}},
                                    {"spdHeadLeft", {39, 240, 25, 25}},
                                    {"spdHeadCenter", {98, 240, 25, 25}},
                                    {"spdHeadRight", {156, 240, 25, 25}},
                                    {"spdHeadReturn", {214, 241, 24, 24}},
                                    {"spdHeadBold", {38, 210, 25, 25}},
                                    {"spdHeadUnderline", {97, 210, 25, 25}},
                                    {"spdHeadItalic", {155, 210, 25, 25}},
                                });
  // The whole button row is at 241 on this panel, and the left button is 24 high where center and
  // right are 25.
  expectPlaces(step.pnlEmail, {
                                  {"imgEmailT", {10, 23, 83, 16}},
                                  {"lblEmailDesc", {98, 5, 174, 55}},
                                  {"lblEmailAddr", {10, 59, 260, 17}},
                                  {"txtEmail", {10, 75, 260, 22}},
                                  {"lblEmailPre", {12, 99, 260, 17}},
                                  {"txtEmailPre", {10, 114, 260, 22}},
                                  {"lblEmailLink", {10, 139, 260, 17}},
                                  {"txtEmailLink", {10, 154, 260, 22}},
                                  {"lblEmailPost", {12, 178, 260, 17}},
                                  {"txtEmailPost", {10, 193, 260, 22}},
                                  {"lblEmailEG1", {39, 218, 80, 13}},
                                  {"lblEmailEG2", {119, 218, 71, 13}},
                                  {"lblEmailEG3", {193, 218, 48, 13}},
                                  {"spdEmailLeft", {38, 241, 25, 24}},
                                  {"spdEmailCenter", {97, 241, 25, 25}},
                                  {"spdEmailRight", {155, 241, 25, 25}},
                                  {"spdEmailReturn", {214, 241, 24, 24}},
                              });
  // The table for a line has no alignment buttons, only a width box and a thickness list, which
  // share the left of 150 and the width of 120.
  expectPlaces(step.pnlLine, {
                                 {"imgLineT", {10, 13, 83, 16}},
                                 {"lblLine", {96, 7, 181, 27}},
                                 {"lblLineDesc1", {8, 43, 265, 66}},
                                 {"lblLineWidth", {11, 129, 129, 33}},
                                 {"txtLineWidth", {150, 132, 120, 22}},
                                 {"lblLineThick", {89, 176, 54, 17}},
                                 {"cmbLineThick", {150, 172, 120, 22}},
                             });
  // The button row is higher here, at 216. Label7 is missing from the table because its height
  // depends on how its text wraps; it is checked separately below.
  expectPlaces(step.pnlSound, {
                                  {"imgSoundT", {10, 13, 83, 16}},
                                  {"Label1", {12, 91, 237, 14}},
                                  {"txtSoundFileName", {12, 107, 235, 22}},
                                  {"SpeedButton1", {248, 107, 21, 21}},
                                  {"btnTestSound", {99, 141, 75, 25}},
                                  {"spdSoundLeft", {38, 216, 25, 25}},
                                  {"spdSoundCenter", {97, 216, 25, 25}},
                                  {"spdSoundRight", {155, 216, 25, 25}},
                                  {"spdSoundReturn", {214, 216, 24, 24}},
                              });

  // The sound panel's own caption wraps onto a third line and grows down
  // into the free room below it; no caption loses a line.
  EXPECT_EQ(steptest::control<QLabel>(&step, "Label7")->geometry().topLeft(), QPoint(97, 8));
  EXPECT_EQ(steptest::control<QLabel>(&step, "Label7")->width(), 178);
  // The caption may grow with its text only as far as Label1, whose top is 91. The comparison is
  // strict, so the last pixel row of the caption has to be 90 or less.
  EXPECT_LT(steptest::control<QLabel>(&step, "Label7")->geometry().bottom(), steptest::control<QLabel>(&step, "Label1")->y());
  // findChildren goes through all levels, so this covers the labels inside the hidden panels as
  // well as those on the step itself. heightForWidth gives the height the wrapped text needs at
  // the label's present width; a longer string or a larger font can make this fail with no change
  // to the layout.
  for (QLabel *label : step.findChildren<QLabel *>()) {
    if (!label->wordWrap()) continue;
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->objectName().toStdString();
  }

  // Seven panels for the seven block kinds, plus the blank one. The count is an ASSERT, so a wrong
  // list ends the test before the loop.
  const QList<QFrame *> panels = step.detailPanels();
  ASSERT_EQ(panels.size(), 8);
  for (QFrame *p : panels) {
    EXPECT_EQ(p->isHidden(), p != step.pnlBlank) << p->objectName().toStdString();
    EXPECT_EQ(p->frameShadow(), QFrame::Sunken) << p->objectName().toStdString();
    EXPECT_EQ(p->parentWidget(), &step);
  }
  // The two shredder pictures have opposite states at rest: the back picture stays in place, while
  // imgShredder is for the animation only, and the BuildArea tests expect it hidden again once the
  // shredder's timer has stopped.
  EXPECT_TRUE(steptest::control<vx::TPictureBox>(&step, "imgShredder")->isHidden());
  EXPECT_FALSE(steptest::control<vx::TPictureBox>(&step, "imgShredderBack")->isHidden());
  // The bar is hidden because no page is loaded; in the BuildArea tests it appears only when a
  // page has more than eight blocks. Its value there equals the index of the top block, which is
  // why the minimum has to be 0.
  EXPECT_TRUE(step.scrollBar()->isHidden());
  EXPECT_EQ(step.scrollBar()->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(step.scrollBar()->minimum(), 0);
  EXPECT_EQ(step.scrollBar()->orientation(), Qt::Vertical);
  // These six still have places in the tables above, since a hidden widget keeps its geometry, and
  // their fonts are checked just below. Hiding and disabling are separate states in Qt, so both
  // are checked.
  for (QToolButton *b : {step.para().spdBold, step.para().spdUnderLine, step.para().spdItalic, step.heading().spdHeadBold,
                         step.heading().spdHeadUnderline, step.heading().spdHeadItalic}) {
    EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  }
  EXPECT_TRUE(step.para().spdBold->font().bold());
  EXPECT_TRUE(step.para().spdUnderLine->font().underline());
  EXPECT_TRUE(step.para().spdItalic->font().italic());
  EXPECT_FALSE(step.sound().btnTestSound->isEnabled());
  EXPECT_EQ(step.para().txtParagraph->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(steptest::control<QLabel>(&step, "lblLinkEG2")->palette().color(QPalette::WindowText), QColor(Qt::blue));
  EXPECT_EQ(steptest::control<QLabel>(&step, "lblEmailEG2")->palette().color(QPalette::WindowText), QColor(Qt::blue));
  // alignment() also carries the vertical flags, so the mask leaves only the horizontal part to
  // compare.
  EXPECT_EQ(steptest::control<QLabel>(&step, "lblPara")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_TRUE(steptest::control<QLabel>(&step, "lblLineDesc1")->wordWrap());
  EXPECT_FALSE(step.heading().cmbHeadSize->isEditable());
  // Flat buttons take no focus and stay down when pressed.
  for (QToolButton *b : step.findChildren<QToolButton *>()) {
    // Without a focus policy a click on one of these buttons leaves the keyboard focus where it
    // was, so a user can align a block and go on typing in its box.
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->objectName().toStdString();
    EXPECT_TRUE(b->autoRaise());
  }
  // An alignment button shows a state, so it can be checked; the browse button only starts an
  // action and has no state to keep.
  EXPECT_TRUE(step.link().row.center->isCheckable());
  EXPECT_FALSE(step.image().spdImgFile->isCheckable());
}

// Every caption and hint comes from the string table; the lists hold
// exactly their six entries in order; the sound panel keeps its own texts.
TEST(BuildStep, TextsFromTheStringTable) {
  TBuildStep step;
  // Rows pair a label with its string number. Together they cover 5012 to 5053 except 5020 to
  // 5023, which are the button hints checked in the loop below.
  std::initializer_list<Text> texts = {
      {"lblBuildLeft", 5012},   {"lblBuildRight", 5013}, {"lblBuildBlocks", 5052}, {"lblDelete", 5053},
      {"lblLine", 5014},        {"lblLineDesc1", 5015},  {"lblLineWidth", 5016},   {"lblLineThick", 5017},
      {"lblParaPara", 5018},    {"lblParaDesc", 5019},   {"lblPara", 5024},        {"lblLinkPre", 5025},
      {"lblLinkLink", 5026},    {"lblLinkPost", 5027},   {"lblLInkDesc", 5028},    {"lblLinkURL", 5029},
      {"lblLinkEG1", 5030},     {"lblLinkEG2", 5031},    {"lblLinkEG3", 5032},     {"lblImgFilename", 5033},
      {"lblImgHeight", 5034},   {"lblImgWidth", 5035},   {"lblImgAlt", 5036},      {"lblImgURL", 5037},
      {"lblImgLink", 5038},     {"lblImg", 5039},        {"lblHeadDesc", 5040},    {"lblHeadHeading", 5041},
      {"lblHeadSize", 5042},    {"lblHead2", 5043},      {"lblEmailAddr", 5044},   {"lblEmailLink", 5045},
      {"lblEmailPost", 5046},   {"lblEmailPre", 5047},   {"lblEmailEG1", 5048},    {"lblEmailEG2", 5049},
      {"lblEmailEG3", 5050},    {"lblEmailDesc", 5051},
  };
  expectTextsApplied(&step, texts, [&] { step.applyStrings(); });
  // Four suffixes and five prefixes give twenty buttons: "spdHead" and "Center" make
  // spdHeadCenter, whose hint is entry 5021. The sound panel's buttons are left out because their
  // hints do not come from the table.
  for (const auto &[suffix, entry] : {std::pair{"Left", 5020}, {"Center", 5021}, {"Right", 5022}, {"Return", 5023}}) {
    for (const char *p : {"spdEmail", "spdHead", "spdImage", "spdLink", "spdPara"}) {
      const std::string name = std::string(p) + suffix;
      QWidget *w = control(&step, name.c_str());
      ASSERT_NE(w, nullptr) << name;
      // A marker text replaces the hint first, so the comparison passes only if applyStrings
      // really writes it again, not because the right text was already there.
      w->setToolTip(QStringLiteral("design"));
      step.applyStrings();
      EXPECT_EQ(w->toolTip(), vx::LoadStr(entry)) << name;
    }
  }
  // These come after applyStrings has run many times, so they also show that it leaves the fixed
  // texts alone.
  EXPECT_EQ(step.sound().row.center->toolTip(), QStringLiteral("Align Center"));
  EXPECT_EQ(steptest::control<QLabel>(&step, "Label1")->text(), QStringLiteral("Enter the location of your sound file :"));
  EXPECT_EQ(step.sound().btnTestSound->text(), QStringLiteral("Play Sound"));
  EXPECT_EQ(step.para().spdBold->toolTip(), QStringLiteral("Bold"));

  step.applyStrings();  // twice: still six each
  QStringList sizes, thicknesses;
  for (int i = 0; i < step.heading().cmbHeadSize->count(); ++i) sizes << step.heading().cmbHeadSize->itemText(i);
  for (int i = 0; i < step.line().cmbLineThick->count(); ++i) thicknesses << step.line().cmbLineThick->itemText(i);
  QStringList wantSizes, wantThick;
  // Both ranges include their ends: 23 to 28 and 17 to 22 are six entries each. The lists are
  // compared whole, so an entry that is missing, doubled or out of order fails.
  for (int id = 23; id <= 28; ++id) wantSizes << vx::LoadStr(id);
  for (int id = 17; id <= 22; ++id) wantThick << vx::LoadStr(id);
  EXPECT_EQ(sizes, wantSizes);
  EXPECT_EQ(thicknesses, wantThick);
  // The font's name is a table entry too, so a translation can change the typeface along with the
  // words.
  EXPECT_EQ(steptest::control<QLabel>(&step, "lblLinkEG2")->font().family(), vx::LoadStr(32));
}

// Help numbers: the panels and their captions carry theirs; Tab visits each
// panel's boxes in order and skips labels and flat buttons.
TEST(BuildStep, HelpNumbersAndTabOrder) {
  TBuildStep step;
  // Each row names a control, a property and its value. The bricks' tags are not help topics but
  // their tops in the column: imgBrImage has 45, its top in the first test, while a right click on
  // that brick asks for topic 14. Moving a brick in the layout therefore means changing its tag as
  // well.
  expectNumbers(&step, {
                           {"pnlPara", "tag", 12},          {"pnlLink", "tag", 13},
                           {"pnlImage", "tag", 14},         {"pnlHeading", "tag", 15},
                           {"pnlEmail", "tag", 16},         {"pnlLine", "tag", 17},
                           {"pnlSound", "tag", 14},         {"pnlBlank", "helpContext", 12},
                           {"imgBackground", "tag", 11},    {"imgShredderBack", "tag", 30},
                           {"imgShredder", "tag", 30},      {"imgParagraphT", "tag", 12},
                           {"imgLinkT", "tag", 13},         {"imgSoundT", "tag", 14},
                           {"lblParaPara", "tag", 50},      {"lblLinkURL", "tag", 53},
                           {"lblLinkPre", "tag", 52},       {"lblLinkLink", "tag", 54},
                           {"lblLinkPost", "tag", 55},      {"lblLinkEG2", "tag", 13},
                           {"lblImgFilename", "tag", 56},   {"spdImgFile", "tag", 56},
                           {"lblImgHeight", "tag", 57},     {"lblImgAlt", "tag", 59},
                           {"lblImgLink", "tag", 53},       {"lblHead2", "tag", 15},
                           {"lblHeadHeading", "tag", 45},   {"lblHeadSize", "tag", 44},
                           {"txtEmail", "tag", 62},         {"txtEmailPost", "tag", 64},
                           {"lblEmailEG3", "tag", 16},      {"lblLineWidth", "tag", 47},
                           {"lblLineThick", "tag", 48},     {"Label7", "tag", 14},
                           {"SpeedButton1", "tag", 56},     {"spdParaLeft", "tag", 92},
                           {"spdLinkCenter", "tag", 94},    {"spdHeadRight", "tag", 93},
                           {"spdSoundReturn", "tag", 95},   {"imgBrPara", "tag", 1},
                           {"imgBrLink", "tag", 23},        {"imgBrImage", "tag", 45},
                           {"imgBrHeading", "tag", 67},     {"imgBrEmail", "tag", 89},
                           {"imgBrLine", "tag", 111},       {"imgBrSound", "tag", 133},
                       });
  // What a right click answers with "What's This?": the captions, pictures
  // and buttons marked so, and the e-mail boxes; not the other boxes.
  for (const char *name : {"lblPara", "lblEmailEG1", "spdEmailLeft", "imgShredderBack", "txtEmailPre"})
    EXPECT_TRUE(control(&step, name)->property("rightHelp").toBool()) << name;
  // A property that was never set reads as an invalid QVariant, whose toBool is false, so a
  // control passes here without being marked at all. The bricks answer a right click in the main
  // window even so, as the BuildArea tests show.
  for (const char *name : {"txtLinkURL", "txtImgLink", "imgBrPara", "cmbHeadSize"})
    EXPECT_FALSE(control(&step, name)->property("rightHelp").toBool()) << name;

  const struct {
    QWidget *panel;
    QStringList order;
  } orders[] = {
      {step.pnlPara, {"txtParagraph"}},
      {step.pnlLink, {"txtLinkURL", "txtLinkPre", "txtLinkLink", "txtLinkPost"}},
      {step.pnlImage, {"txtImgFileName", "txtImgHeight", "txtImgWidth", "txtImgDesc", "txtImgLink"}},
      {step.pnlHeading, {"txtHeading", "cmbHeadSize"}},
      {step.pnlEmail, {"txtEmail", "txtEmailPre", "txtEmailLink", "txtEmailPost"}},
      {step.pnlLine, {"txtLineWidth", "cmbLineThick"}},
      {step.pnlSound, {"txtSoundFileName", "btnTestSound"}},
  };
  // The candidates are picked by focus policy alone, not by whether they are enabled or shown.
  // That is why btnTestSound is expected in the order although it starts disabled, and why the
  // hidden panels can be checked as they are. findChildren does not follow the Tab chain, so the
  // order itself has to come from tabOrder.
  for (const auto &o : orders) {
    QStringList all;
    for (QWidget *w : o.panel->findChildren<QWidget *>())
      if (w->focusPolicy() & Qt::TabFocus) all << w->objectName();
    EXPECT_EQ(tabOrder(o.panel, all), o.order) << o.panel->objectName().toStdString();
  }
}

// With the artwork built, every picture of the step shows its bitmap.
TEST(BuildStep, PicturesFromTheArtwork) {
  // One bitmap stands for the whole set. Where it is absent the test is reported as skipped, not
  // failed, so a build without artwork still passes.
  if (!vx::Resources::exists(vx::Resources::Kind::Bitmap, QStringLiteral("Page_Back")))
    GTEST_SKIP() << "artwork not built";
  TBuildStep step;
  step.applyPictures();
  // Six pictures stand for the rest: the column's background, two bricks, the shredder's back and
  // two panel titles.
  const struct {
    vx::TPictureBox *picture;
    const char *bitmap;
  } pictures[] = {{steptest::control<vx::TPictureBox>(&step, "imgBackground"), "Page_Back"}, {step.brickOfKind(vx::bkPara), "Para"},
                  {step.brickOfKind(vx::bkSound), "SOUND"},        {steptest::control<vx::TPictureBox>(&step, "imgShredderBack"), "Page_BuzzBack"},
                  {steptest::control<vx::TPictureBox>(&step, "imgParagraphT"), "Para_T"},  {steptest::control<vx::TPictureBox>(&step, "imgSoundT"), "SOUND_T"}};
  for (const auto &p : pictures) {
    // QImage's comparison is false for images of different formats even when their pixels look
    // alike, so the bitmap is first converted to the format the canvas is expected to have.
    const QImage want = vx::Resources::bitmap(QString::fromLatin1(p.bitmap))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Only the top left part, as large as the bitmap, is compared, so a canvas larger than its
    // picture still matches. For a smaller canvas, copy fills the area beyond it with zero pixels,
    // which then differ from whatever the bitmap draws there.
    EXPECT_EQ(p.picture->canvasImage().copy(want.rect()), want) << p.bitmap;
  }
}

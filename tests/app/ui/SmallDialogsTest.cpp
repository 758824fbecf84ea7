/*
 * Drives the About box, the save notice, the HTML alert, the file choosers and the help window
 * without a person at the screen. Keys and clicks are sent straight to the widgets, and
 * DialogScript supplies the answers to the file dialogs. Two recorders stand in for the sound
 * player and the help engine, so a test reads from their lists what would have been played or
 * opened. The fixture puts the recorders in place before each test and takes them out afterwards.
 * Stored settings are shared between tests, so a value that matters is written before the dialog
 * that depends on it is used.
 */
#include "app/Settings.h"
#include "app/Strings.h"
#include "app/ui/About.h"
#include "app/ui/DialogSetup.h"
#include "app/ui/FileChoosers.h"
#include "app/ui/HtmlWarn.h"
#include "app/ui/SaveInfo.h"
#include "desktop/HelpEngine.h"
#include "desktop/HelpWindow.h"
#include "desktop/MessageBox.h"
#include "desktop/SoundPlayer.h"
#include "platform/Resources.h"
#include "tests/support/TestSupport.h"
#include "ui_about.h"
#include "ui_htmlwarn.h"
#include "ui_saveinfo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>

using namespace vx;

namespace {

// Keeps the paths in the order they were asked for and makes no noise, so an empty list means
// silence.
struct SoundRecorder : SoundPlayer {
  QStringList played;
  void playResource(const QString &path) override { played << path; }
  bool playFile(const QString &) override { return false; }
  bool isPlaying() const override { return false; }
  void stop() override {}
};

// Only showTopic is recorded; a request for the contents or a popup leaves no trace here.
struct HelpRecorder : HelpEngine {
  QList<int> topics;
  void showTopic(int helpContext) override { topics << helpContext; }
  void showContents() override {}
  void showPopup(int, const QPoint &) override {}
};

// The key code is counted from 'a', so the text must be lower-case a to z: 'c' gives Key_A + 2,
// which is Key_C. Only presses are sent, each carrying its letter as text.
void typeText(QWidget *w, const QString &text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c.unicode() - 'a'), Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &press);
  }
}

// The event goes to w whether or not it has the focus. If w ignores the key, Qt offers it to the
// parent, so a key sent to a button can still reach its dialog.
void sendKey(QWidget *w, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

// Sends both halves of a click near the widget's top left corner. The release names the left
// button as its cause but no button as still held. sendEvent returns after handling, so the
// effects can be checked at once.
void leftClick(QWidget *w) {
  const QPointF at(2, 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QCoreApplication::sendEvent(w, &release);
}

// The recorders are members, and gtest builds a new fixture for each test, so both lists start
// empty.
class SmallDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TVornixReg reg;
    ASSERT_TRUE(reg.OpenSection(QStringLiteral("General"), true));
    // Written afresh for each test, because one of them stores "No" here.
    WriteSetting(QStringLiteral("General"), QStringLiteral("PlaySounds"), QStringLiteral("Yes"));
    SoundPlayer::setInstance(&sounds);
    HelpEngine::setInstance(&help);
  }
  // Both pointers are cleared while the recorders still exist, so nothing is left pointing at a
  // destroyed fixture.
  void TearDown() override {
    SoundPlayer::setInstance(nullptr);
    HelpEngine::setInstance(nullptr);
    // Done here so that the script is removed even when a failed ASSERT leaves the chooser test
    // early.
    DialogScript::uninstall();
  }
  SoundRecorder sounds;
  HelpRecorder help;
};

}  // namespace

TEST_F(SmallDialogsTest, AboutShowsItsTextsAndPicture) {
  // The pictures are looked up first, since a missing one could otherwise pass the size comparison
  // below as two empty sizes.
  ASSERT_TRUE(Resources::exists(Resources::Kind::Bitmap, QStringLiteral("SPLASH_BACK")));
  ASSERT_TRUE(Resources::exists(Resources::Kind::Bitmap, QStringLiteral("VBSlab")));
  ASSERT_TRUE(Resources::exists(Resources::Kind::Sound, QStringLiteral("wavMate")));
  TfrmAbout about;
  auto &ui = about.ui();
  EXPECT_EQ(about.windowTitle(), LoadStr(1200));
  EXPECT_EQ(about.size(), QSize(471, 286));
  EXPECT_EQ(ui.lblCopyright->text(), LoadStr(1201));
  EXPECT_EQ(ui.lblVersion->text(), QStringLiteral("Version 1.52.1"));
  EXPECT_EQ(ui.lblVersion->font().pixelSize(), 14);
  EXPECT_TRUE(ui.lblVersion->font().bold());
  EXPECT_EQ(about.font().family(), LoadStr(32));
  EXPECT_EQ(ui.imgAbout->pixmap().size(), Resources::bitmap(QStringLiteral("SPLASH_BACK")).size());
  // isHidden tells whether the widget itself was hidden, so it means something although the box is
  // not shown yet; isVisible would be false for every child.
  EXPECT_TRUE(ui.imgVB->isHidden());
  // The box the word is typed into lies below the visible area.
  EXPECT_FALSE(about.rect().intersects(ui.txtHehe->geometry()));
}

// The greeting appears at the last letter of the hidden word and stays when
// more is typed; any other word does nothing.
TEST_F(SmallDialogsTest, AboutHiddenWordShowsTheGreeting) {
  // The steps below rely on both checks: left(7) and right(1) make up the word exactly once only
  // if it has eight letters, and typeText needs lower case.
  const QString word = TfrmAbout::HiddenWord();
  ASSERT_EQ(word.size(), 8);
  ASSERT_EQ(word, word.toLower());
  TfrmAbout about;
  auto &ui = about.ui();
  about.show();

  typeText(ui.txtHehe, word.left(7));
  EXPECT_EQ(ui.lblVersion->text(), QStringLiteral("Version 1.52.1"));
  EXPECT_TRUE(ui.imgVB->isHidden());
  EXPECT_TRUE(sounds.played.isEmpty());

  typeText(ui.txtHehe, word.right(1));
  EXPECT_EQ(ui.lblVersion->text(), QStringLiteral("You bloody beauty ") + word + QStringLiteral("!"));
  // The label now spans the full 471 pixels of the box's width.
  EXPECT_EQ(ui.lblVersion->geometry(), QRect(0, 155, 471, 16));
  EXPECT_TRUE(ui.lblCopyright->isHidden());
  EXPECT_TRUE(ui.imgAbout->isHidden());
  EXPECT_FALSE(ui.imgVB->isHidden());
  EXPECT_EQ(ui.imgVB->pixmap().size(), Resources::bitmap(QStringLiteral("VBSlab")).size());
  // Comparing the whole list also proves that the sound was asked for just once.
  EXPECT_EQ(sounds.played, QStringList{Resources::sound(QStringLiteral("wavMate"))});

  typeText(ui.txtHehe, QStringLiteral("xy"));
  EXPECT_EQ(ui.lblVersion->text(), QStringLiteral("You bloody beauty ") + word + QStringLiteral("!"));
  EXPECT_FALSE(ui.imgVB->isHidden());

  // A new box starts without the greeting. The wrong word has eight letters too, so reaching the
  // right length is not enough.
  TfrmAbout other;
  typeText(other.ui().txtHehe, QStringLiteral("wombatsx"));
  EXPECT_EQ(other.ui().lblVersion->text(), QStringLiteral("Version 1.52.1"));
  EXPECT_FALSE(other.ui().imgAbout->isHidden());
}

// The setting silences only the sound; the greeting picture must still appear. The box is never
// shown, as events sent directly reach it anyway.
TEST_F(SmallDialogsTest, AboutGreetingIsSilentWhenSoundsAreOff) {
  WriteSetting(QStringLiteral("General"), QStringLiteral("PlaySounds"), QStringLiteral("No"));
  TfrmAbout about;
  typeText(about.ui().txtHehe, TfrmAbout::HiddenWord());
  EXPECT_FALSE(about.ui().imgVB->isHidden());
  EXPECT_TRUE(sounds.played.isEmpty());
}

// A click on the picture, the greeting picture or the box closes it; Enter
// and Esc do not, as it has no buttons.
TEST_F(SmallDialogsTest, AboutClosesOnClickOnly) {
  // 0 is the picture, 1 the greeting picture and 2 the box itself. Each round needs its own box,
  // because the click closes it.
  for (int target = 0; target < 3; ++target) {
    TfrmAbout about;
    about.show();
    // The greeting picture stays hidden until the word is typed, so this round has to bring it up
    // first.
    if (target == 1) typeText(about.ui().txtHehe, TfrmAbout::HiddenWord());
    sendKey(about.ui().txtHehe, Qt::Key_Escape);
    sendKey(about.ui().txtHehe, Qt::Key_Return);
    EXPECT_TRUE(about.isVisible()) << target;
    // The casts give the three branches one common type, which the conditional operator needs.
    QWidget *clicked = target == 0 ? static_cast<QWidget *>(about.ui().imgAbout)
                       : target == 1 ? static_cast<QWidget *>(about.ui().imgVB)
                                     : static_cast<QWidget *>(&about);
    leftClick(clicked);
    EXPECT_FALSE(about.isVisible()) << target;
  }
}

// "Don't show this screen again." ticked writes "No"; unticked leaves the
// setting alone, however the notice is closed: OK, Enter or Esc. The HTML
// Change Alert answers true only for a click on Yes: Enter and Esc are No,
// wherever the focus is, and write the setting as No does.
TEST_F(SmallDialogsTest, DontShowAgainWritesNo) {
  enum Way { Click, Enter, Esc };
  for (const Way way : {Click, Enter, Esc}) {
    for (const bool ticked : {false, true}) {
      SCOPED_TRACE(testing::Message() << "way " << way << (ticked ? ", ticked" : ""));
      // Reset in each round: a ticked round leaves "No" behind, and the unticked round after it
      // would then fail.
      WriteSetting(QStringLiteral("General"), QStringLiteral("SaveInfo"), QStringLiteral("Yes"));
      TfrmSaveInfo info;
      info.show();
      info.ui().chkShow->setChecked(ticked);
      if (way == Click) info.ui().btnJoy->click();
      if (way == Enter) sendKey(info.ui().btnJoy, Qt::Key_Return);
      if (way == Esc) sendKey(&info, Qt::Key_Escape);
      EXPECT_FALSE(info.isVisible());
      EXPECT_EQ(ReadSetting(QStringLiteral("General"), QStringLiteral("SaveInfo")),
                ticked ? QStringLiteral("No") : QStringLiteral("Yes"));
    }
  }
  // The first four rows click each button with and without the tick. The fifth sends Return to the
  // Yes button itself and still expects No; the last two send the keypad's Enter and Esc to the
  // dialog.
  const struct {
    bool ticked;
    bool yes;  // the answer it must give
    std::function<void(TfrmHTMLWarn &)> answer;
  } cases[] = {
      {false, true, [](TfrmHTMLWarn &w) { w.ui().butYes->click(); }},
      {false, false, [](TfrmHTMLWarn &w) { w.ui().butNo->click(); }},
      {true, true, [](TfrmHTMLWarn &w) { w.ui().butYes->click(); }},
      {true, false, [](TfrmHTMLWarn &w) { w.ui().butNo->click(); }},
      {true, false, [](TfrmHTMLWarn &w) { sendKey(w.ui().butYes, Qt::Key_Return); }},
      {false, false, [](TfrmHTMLWarn &w) { sendKey(&w, Qt::Key_Enter); }},
      {true, false, [](TfrmHTMLWarn &w) { sendKey(&w, Qt::Key_Escape); }},
  };
  for (const auto &c : cases) {
    // c refers to the array element itself, so the pointer difference is the row's index.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    WriteSetting(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning"), QStringLiteral("Yes"));
    TfrmHTMLWarn warn;
    // The answer is No from the start, so closing the alert without a click on Yes cannot count as
    // consent.
    EXPECT_FALSE(warn.Answer());
    warn.show();
    warn.ui().chkHTML->setChecked(c.ticked);
    c.answer(warn);
    EXPECT_FALSE(warn.isVisible());
    EXPECT_EQ(warn.Answer(), c.yes);
    EXPECT_EQ(ReadSetting(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning")),
              c.ticked ? QStringLiteral("No") : QStringLiteral("Yes"));
  }
}

// The alert opens while the user is typing into the HTML: the keys that
// follow answer No at most, and never tick "Don't show this screen again".
TEST_F(SmallDialogsTest, KeysTypedOnIntoTheHtmlAlertNeverTurnItOff) {
  WriteSetting(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning"), QStringLiteral("Yes"));
  TfrmHTMLWarn warn;
  warn.show();
  QApplication::setActiveWindow(&warn);  // as the window manager does
  ASSERT_NE(warn.focusWidget(), nullptr);
  // The blank is the key that matters, since Space works a focused button or check box. Qt clicks
  // on its release, which is why releases are sent as well.
  for (const QChar ch : QStringLiteral("ab c")) {
    // Counting from 'a' fails for the blank: 32 - 97 is -65, and added to Key_A (65) that gives 0,
    // so it gets its own code.
    const int key = ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_A + (ch.unicode() - 'a');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    // The focus is asked for again at each event, as an earlier key may have moved it.
    QCoreApplication::sendEvent(warn.focusWidget(), &press);
    QCoreApplication::sendEvent(warn.focusWidget(), &release);
  }
  EXPECT_FALSE(warn.isVisible());
  EXPECT_FALSE(warn.Answer());
  EXPECT_FALSE(warn.ui().chkHTML->isChecked());
  EXPECT_EQ(ReadSetting(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning")), QStringLiteral("Yes"));
}

TEST_F(SmallDialogsTest, NoticesShowTheirTextsAndTheLinkOpensItsTutorial) {
  TfrmSaveInfo info;
  EXPECT_EQ(info.windowTitle(), LoadStr(700));
  EXPECT_EQ(info.size(), QSize(349, 144));
  EXPECT_EQ(info.ui().lblMsg->text(), LoadStr(701));
  EXPECT_EQ(info.ui().lblLink->text(), LoadStr(702));
  EXPECT_EQ(info.ui().chkShow->text(), LoadStr(30));
  EXPECT_FALSE(info.ui().chkShow->isChecked());
  EXPECT_TRUE(info.ui().btnJoy->isDefault());
  leftClick(info.ui().lblLink);
  // One click opens topic 102, and opens it once.
  EXPECT_EQ(help.topics, QList<int>{102});

  TfrmHTMLWarn warn;
  EXPECT_EQ(warn.windowTitle(), LoadStr(1100));
  EXPECT_EQ(warn.size(), QSize(387, 140));
  EXPECT_EQ(warn.ui().lbl1->text(), LoadStr(1101));
  EXPECT_EQ(warn.ui().lbl2->text(), LoadStr(1102));
  EXPECT_EQ(warn.ui().chkHTML->text(), LoadStr(1103));
  // Strings 4 and 5 also serve as the message box's Yes and No.
  EXPECT_EQ(warn.ui().butYes->text(), LoadStr(4));
  EXPECT_EQ(warn.ui().butNo->text(), LoadStr(5));
  // Each text whole in its label, clear of the dialog's edges.
  for (QLabel *label : {warn.ui().lbl1, warn.ui().lbl2}) {
    SCOPED_TRACE(label->objectName().toStdString());
    // heightForWidth is the height the wrapped text needs at this width; if it were more than the
    // label's height, the last line would be cut off.
    EXPECT_LE(label->heightForWidth(label->width()), label->height());
    const QRect text = label->contentsRect();
    EXPECT_GE(text.left(), 6);
    // QRect::right() is the last pixel inside, hence 7 for a margin of 6: in a label 300 wide the
    // contents may end at 293, leaving 294 to 299 free.
    EXPECT_LE(text.right(), label->width() - 7);
  }
}

// Each chooser asks in its folder with its filter and suffix, and hands back
// the chosen file (and the filter it was chosen with).
TEST_F(SmallDialogsTest, FileChoosersReturnTheirResultFields) {
  DialogScript::install();
  const QString app = AppFolder();

  TfrmOpenDlg open;
  EXPECT_EQ(open.FilterIndex, 1);
  // Filters count from 1, so 2 is the template entry, second in the list the dialog offers.
  DialogScript::answerFile(QStringLiteral("/p/home.vxt"), 2);
  EXPECT_EQ(open.ShowModal(), mrOk);
  EXPECT_EQ(open.FileName, QStringLiteral("/p/home.vxt"));
  EXPECT_EQ(open.FilterIndex, TfrmOpenDlg::kTemplateFilter);
  EXPECT_TRUE(open.Success);

  TfrmImagedlg image;
  // Filter 3 is bmp, after the entry for all graphics and jpeg. The blank in the name must come
  // back unchanged.
  DialogScript::answerFile(QStringLiteral("/p/My Photo.bmp"), 3);
  EXPECT_EQ(image.ShowModal(), mrOk);
  EXPECT_EQ(image.FileName, QStringLiteral("/p/My Photo.bmp"));
  EXPECT_TRUE(image.Success);

  TfrmSoundDlg sound;
  DialogScript::answerFile(QStringLiteral("/p/tune.mid"), 2);
  EXPECT_EQ(sound.ShowModal(), mrOk);
  EXPECT_EQ(sound.FileName, QStringLiteral("/p/tune.mid"));
  EXPECT_EQ(sound.FilterIndex, 2);

  const auto &shown = DialogScript::shown();
  ASSERT_EQ(shown.size(), 3);
  // One row for each chooser, in the order they were opened above. Only the picture chooser has no
  // suffix and accepts a file that does not exist.
  const struct {
    QString folder, suffix, filter;
    bool mustExist;
  } asked[] = {
      {app + "/Save", "vxe", "Vornix Express Files (*.vxe);;Vornix Express Template (*.vxt)", true},
      {app + "/HTMLFiles/graphics", "",
       "All Graphic Files (*.jpg *.bmp *.gif *.pcx *.png *.pcd *.tif *.tga *.eps);;jpeg (*.jpg);;bmp (*.bmp);;"
       "gif (*.gif);;pcx (*.pcx);;png (*.png);;pcd (*.pcd);;tif (*.tif);;tga (*.tga);;eps (*.eps)",
       false},
      {app + "/HTMLFiles/sounds", "wav",
       "Wave Files (*.wav);;Midi Files (*.mid);;Audio Files (*.au);;All Files (*)", true},
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shown[i].kind, DialogScript::Shown::Kind::OpenFile);
    EXPECT_EQ(shown[i].choice.folder, asked[i].folder) << i;
    EXPECT_EQ(shown[i].choice.defaultSuffix, asked[i].suffix) << i;
    EXPECT_EQ(shown[i].choice.filter, asked[i].filter) << i;
    EXPECT_EQ(shown[i].choice.mustExist, asked[i].mustExist) << i;
    // The record holds what the dialog was opened with, not what was chosen: 1 here, although the
    // answers were 2, 3 and 2.
    EXPECT_EQ(shown[i].choice.filterIndex, 1) << i;
    EXPECT_TRUE(shown[i].choice.fileName.isEmpty()) << i;
  }

  // Cancelled: no success, and nothing chosen.
  TfrmOpenDlg cancelled;
  // The three scripted answers are used up, and without one the dialog counts as cancelled.
  EXPECT_EQ(cancelled.ShowModal(), mrCancel);
  EXPECT_FALSE(cancelled.Success);
  EXPECT_TRUE(cancelled.FileName.isEmpty());
  EXPECT_EQ(cancelled.FilterIndex, 1);
}

TEST_F(SmallDialogsTest, SetUpGivesDialogsTheProgramsTextsHelpFolderAndSizeStore) {
  SetUpDialogsAndHelp();
  EXPECT_EQ(ButtonText(mbOK), LoadStr(6));
  EXPECT_EQ(ButtonText(mbCancel), LoadStr(7));
  EXPECT_EQ(ButtonText(mbYes), LoadStr(4));
  EXPECT_EQ(ButtonText(mbNo), LoadStr(5));
  EXPECT_EQ(ButtonText(mbHelp), LoadStr(8));
  EXPECT_EQ(HelpFolder(), AppFolder() + QStringLiteral("/Help"));

  // Stored before the window is built, because it must already have this size when it is first
  // checked, before show().
  WriteSetting(QStringLiteral("Help"), QStringLiteral("Width"), QStringLiteral("650"));
  WriteSetting(QStringLiteral("Help"), QStringLiteral("Height"), QStringLiteral("450"));
  HelpWindow w;
  EXPECT_EQ(w.size(), QSize(650, 450));
  w.show();
  w.resize(610, 430);
  // The new size is looked up only after closing.
  w.close();
  EXPECT_EQ(ReadSetting(QStringLiteral("Help"), QStringLiteral("Width")), QStringLiteral("610"));
  EXPECT_EQ(ReadSetting(QStringLiteral("Help"), QStringLiteral("Height")), QStringLiteral("430"));
  // Store and folder are set for the whole program, not for this window, so they are emptied again
  // for later tests.
  SetHelpSizeStore({});
  SetHelpFolder({});
}

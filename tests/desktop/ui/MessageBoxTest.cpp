#include "desktop/HelpEngine.h"
#include "desktop/MessageBox.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <bit>
#include <functional>

using namespace vx;

namespace {

using vxtest::whenModal;

QPushButton *buttonWithText(QMessageBox *box, const QString &text) {
  for (QAbstractButton *b : box->buttons())
    if (b->text() == text) return qobject_cast<QPushButton *>(b);
  return nullptr;
}

QStringList buttonTexts(QMessageBox *box) {
  QStringList out;
  for (QAbstractButton *b : box->buttons()) out << b->text();
  out.sort();
  return out;
}

void pressEscape(QWidget *w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

struct HelpRecorder : HelpEngine {
  QList<int> topics;
  void showTopic(int helpContext) override { topics << helpContext; }
  void showContents() override {}
  void showPopup(int, const QPoint &) override {}
};

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DialogScript::uninstall();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vornix Express"));
  }
  void TearDown() override {
    DialogScript::uninstall();
    HelpEngine::setInstance(nullptr);
  }
};

}  // namespace

// A real box carries the program's title, the icon of its kind and the
// program's button captions; Esc answers Cancel, else No, else the only button.
TEST_F(MessageBoxTest, RealBoxShowsTitleIconButtonsAndAnswersEscapeSafely) {
  struct Case {
    MsgType type;
    int buttons;
    QMessageBox::Icon icon;
    QStringList texts;
    int onEscape;
  } cases[] = {
      {MsgType::Warning, mbOK, QMessageBox::Warning, {"&OK"}, mrOk},
      {MsgType::Error, mbOKCancel, QMessageBox::Critical, {"&Cancel", "&OK"}, mrCancel},
      {MsgType::Information, mbOK, QMessageBox::Information, {"&OK"}, mrOk},
      {MsgType::Confirmation, mbYesNoCancel, QMessageBox::Question, {"&Cancel", "&No", "&Yes"}, mrCancel},
      {MsgType::Warning, mbYesNo, QMessageBox::Warning, {"&No", "&Yes"}, mrNo},
      {MsgType::Custom, mbOK, QMessageBox::NoIcon, {"&OK"}, mrOk},
  };
  for (const Case &c : cases) {
    QString title, text;
    QMessageBox::Icon icon{};
    QStringList texts;
    bool selectable = false;
    whenModal<QMessageBox>([&](QMessageBox *box) {
      selectable = box->textInteractionFlags() & Qt::TextSelectableByMouse;
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      texts = buttonTexts(box);
      pressEscape(box);
    });
    const int answer = MessageDlg(QStringLiteral("Save <b>now</b>?"), c.type, c.buttons);
    EXPECT_EQ(title, QStringLiteral("Vornix Express"));
    EXPECT_EQ(text, QStringLiteral("Save <b>now</b>?"));
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(texts, c.texts);
    EXPECT_TRUE(selectable) << "a fingerprint or file name can be copied";
    EXPECT_EQ(answer, c.onEscape) << static_cast<int>(c.type) << " " << c.buttons;
  }
}

// Each button answers its own result.
TEST_F(MessageBoxTest, RealBoxAnswersTheButtonPressed) {
  const struct {
    const char *press;
    int answer;
  } cases[] = {{"&Yes", mrYes}, {"&No", mrNo}, {"&Cancel", mrCancel}};
  for (const auto &c : cases) {
    whenModal<QMessageBox>([&](QMessageBox *box) { buttonWithText(box, QString::fromLatin1(c.press))->click(); });
    EXPECT_EQ(MessageDlg(QStringLiteral("Sure?"), MsgType::Confirmation, mbYesNoCancel), c.answer) << c.press;
  }
}

// A plain message (how an upload's failure is told) closes with OK or Esc,
// and its text, a server's new key say, can be selected to copy.
TEST_F(MessageBoxTest, PlainMessageClosesAndItsTextCanBeCopied) {
  bool selectable = false;
  QStringList texts;
  whenModal<QMessageBox>([&](QMessageBox *box) {
    selectable = box->textInteractionFlags() & Qt::TextSelectableByMouse;
    texts = buttonTexts(box);
    pressEscape(box);
  });
  ShowMessage(QStringLiteral("The server's key has changed: SHA256:abc"));
  EXPECT_TRUE(selectable);
  EXPECT_EQ(texts, QStringList{"&OK"});
}

// Enter answers the default button: Yes (or OK) as a rule, No where the
// question asks for it, so a careless Enter never trusts a server's key.
TEST_F(MessageBoxTest, RealBoxAnswersEnterWithItsDefault) {
  const struct {
    int buttons;
    int onEnter;
  } cases[] = {{mbYesNo, mrYes}, {mbYesNo | mbDefaultNo, mrNo}, {mbYesNoCancel | mbDefaultNo, mrNo}, {mbOKCancel, mrOk}};
  for (const auto &c : cases) {
    QStringList texts;
    whenModal<QMessageBox>([&](QMessageBox *box) {
      texts = buttonTexts(box);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(box, &press);
    });
    EXPECT_EQ(MessageDlg(QStringLiteral("Trust it?"), MsgType::Warning, c.buttons), c.onEnter) << c.buttons;
    EXPECT_EQ(texts.size(), std::popcount(static_cast<unsigned>(c.buttons & ~mbDefaultNo))) << "the flag is no button";
  }
}

// A box with a title of its own shows that title, no icon, and answers its
// buttons like any other.
TEST_F(MessageBoxTest, TitledBox) {
  QString title;
  QMessageBox::Icon icon{};
  whenModal<QMessageBox>([&](QMessageBox *box) {
    title = box->windowTitle();
    icon = box->icon();
    buttonWithText(box, QStringLiteral("&No"))->click();
  });
  EXPECT_EQ(MessageDlg(QStringLiteral("Save?"), MsgType::Custom, mbYesNoCancel, 0, QStringLiteral("Style List Changed")),
            mrNo);
  EXPECT_EQ(title, QStringLiteral("Style List Changed"));
  EXPECT_EQ(icon, QMessageBox::NoIcon);
}

// Help opens the box's topic and leaves the question open.
TEST_F(MessageBoxTest, HelpButtonShowsTopicWithoutClosing) {
  HelpRecorder help;
  HelpEngine::setInstance(&help);
  bool stillOpen = false;
  whenModal<QMessageBox>([&](QMessageBox *box) {
    buttonWithText(box, QStringLiteral("&Help"))->click();
    QCoreApplication::processEvents();
    stillOpen = box->isVisible();
    buttonWithText(box, QStringLiteral("&OK"))->click();
  });
  EXPECT_EQ(MessageDlg(QStringLiteral("x"), MsgType::Information, mbOK | mbHelp, 31), mrOk);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(help.topics, QList<int>{31});
}

TEST_F(MessageBoxTest, ButtonCaptionsCanBeReplaced) {
  SetButtonText(mbNo, QStringLiteral("&Nein"));
  QStringList texts;
  whenModal<QMessageBox>([&](QMessageBox *box) {
    texts = buttonTexts(box);
    pressEscape(box);
  });
  EXPECT_EQ(MessageDlg(QStringLiteral("x"), MsgType::Warning, mbYesNo), mrNo);
  SetButtonText(mbNo, QStringLiteral("&No"));
  EXPECT_EQ(texts, (QStringList{"&Nein", "&Yes"}));
}

// The script records every dialog and answers from its queues; unanswered
// boxes say Cancel (OK for an OK-only box) and unanswered choosers cancel.
TEST_F(MessageBoxTest, ScriptRecordsAndAnswers) {
  DialogScript::install();
  DialogScript::answerMessage(mrNo);
  DialogScript::answerFile(QStringLiteral("/tmp/a.vxt"), 2);
  DialogScript::answerColor(QColor(Qt::red));

  EXPECT_EQ(MessageDlg(QStringLiteral("q1"), MsgType::Confirmation, mbYesNoCancel), mrNo);
  EXPECT_EQ(MessageDlg(QStringLiteral("q2"), MsgType::Warning, mbOKCancel), mrCancel);
  EXPECT_EQ(MessageDlg(QStringLiteral("q3"), MsgType::Error, mbOK), mrOk);
  ShowMessage(QStringLiteral("plain"));

  FileChoice choice;
  choice.folder = QStringLiteral("/f");
  choice.filter = QStringLiteral("A (*.a)");
  int index = 0;
  EXPECT_EQ(ChooseOpenFile(choice, nullptr, &index), std::optional<QString>(QStringLiteral("/tmp/a.vxt")));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(ChooseSaveFile(choice), std::nullopt);
  EXPECT_EQ(ChooseColor(Qt::blue), std::optional<QColor>(QColor(Qt::red)));
  EXPECT_EQ(ChooseColor(Qt::blue), std::nullopt);

  const auto &shown = DialogScript::shown();
  ASSERT_EQ(shown.size(), 8);
  using K = DialogScript::Shown::Kind;
  EXPECT_EQ(shown[0].kind, K::Message);
  EXPECT_EQ(shown[0].text, QStringLiteral("q1"));
  EXPECT_EQ(shown[0].type, MsgType::Confirmation);
  EXPECT_EQ(shown[0].buttons, mbYesNoCancel);
  EXPECT_EQ(shown[3].text, QStringLiteral("plain"));
  EXPECT_EQ(shown[3].type, MsgType::Custom);
  EXPECT_EQ(shown[3].buttons, mbOK);
  EXPECT_EQ(shown[4].kind, K::OpenFile);
  EXPECT_EQ(shown[4].choice.folder, QStringLiteral("/f"));
  EXPECT_EQ(shown[5].kind, K::SaveFile);
  EXPECT_EQ(shown[6].kind, K::Color);

  DialogScript::clearShown();
  EXPECT_TRUE(DialogScript::shown().isEmpty());
  EXPECT_TRUE(DialogScript::installed());
}

TEST(QtFileFilterTest, ConvertsStoredFilters) {
  const struct {
    const char *stored;
    const char *qt;
  } cases[] = {
      {"Vornix Express Files (*.vxe)|*.vxe|Vornix Express Template (*.vxt)|*.vxt",
       "Vornix Express Files (*.vxe);;Vornix Express Template (*.vxt)"},
      {"All Graphic Files|*.jpg;*.bmp;*.gif|jpeg|*.jpg", "All Graphic Files (*.jpg *.bmp *.gif);;jpeg (*.jpg)"},
      // Upper-case patterns match the same files in the chooser, so the
      // text keeps its own spelling; "*.*" is every file, dot or none.
      {"Wave Files (*.wav)|*.WAV|All Files (*.*)|*.*", "Wave Files (*.wav);;All Files (*)"},
      {"Pictures (*.png)|*.jpg", "Pictures (*.jpg)"},
      {"x|*.a; ;*.a;", "x (*.a)"},
      {"|*.c", "*.c (*.c)"},
      {"Lonely", ""},
      {"Empty|", ""},
      {"", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(QtFileFilter(QString::fromLatin1(c.stored)), QString::fromLatin1(c.qt)) << c.stored;
}

// The real chooser starts in the folder with the asked filter, refuses or
// accepts names of missing files as asked, and reports the filter at OK.
TEST_F(MessageBoxTest, RealOpenChooserReportsFileAndFilterIndex) {
  const QString folder = vxtest::scratchDir() + QStringLiteral("/chooser");
  ASSERT_TRUE(vxtest::writeFile(folder + QStringLiteral("/page.vxt"), "x"));
  for (const bool mustExist : {true, false}) {
    FileChoice choice;
    choice.folder = folder;
    choice.filter = QtFileFilter(QStringLiteral("Docs (*.vxe)|*.vxe|Templates (*.vxt)|*.vxt"));
    choice.filterIndex = 2;
    choice.mustExist = mustExist;
    QString startFilter, startFolder;
    QFileDialog::FileMode mode{};
    whenModal<QFileDialog>([&](QFileDialog *dlg) {
      startFilter = dlg->selectedNameFilter();
      startFolder = dlg->directory().absolutePath();
      mode = dlg->fileMode();
      // Typed into the name box, as a user does. selectFile() leaves that
      // box alone once it has the keyboard focus, which it has as soon as
      // the window is active: accept() then found no name and kept the
      // chooser open.
      auto *name = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(folder + QStringLiteral("/page.vxt"));
      static_cast<QDialog *>(dlg)->accept();  // QFileDialog's own (protected there), which checks the name
    });
    int index = 0;
    const auto chosen = ChooseOpenFile(choice, nullptr, &index);
    EXPECT_EQ(startFilter, QStringLiteral("Templates (*.vxt)"));
    EXPECT_EQ(startFolder, folder);
    EXPECT_EQ(mode, mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    EXPECT_EQ(chosen, std::optional<QString>(folder + QStringLiteral("/page.vxt")));
    EXPECT_EQ(index, 2);
  }
  whenModal<QFileDialog>([](QFileDialog *dlg) { dlg->reject(); });
  EXPECT_EQ(ChooseOpenFile(FileChoice{}), std::nullopt);
}

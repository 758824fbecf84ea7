// The window's side of the desktop's keyring, against a real GNOME Keyring
// on a bus of the test's own and vsftpd: the wizard keeps a typed password
// there (and says so once), the upload reads it without asking, and a
// locked keyring whose unlock the user refuses is told in the password box,
// which asks for the password as for an entry that keeps none.
#include "app/Settings.h"
#include "app/Strings.h"
#include "desktop/MessageBox.h"
#include "platform/Registry.h"
#include "publish/ServerPasswords.h"
#include "publish/ui/PasswordPrompt.h"
#include "publish/ui/ServerWizard.h"
#include "publish/ui/Upload.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/publish/support/PrivateKeyring.h"
#include "tests/publish/ui/WhenModal.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"
#include "ui_passwordprompt.h"
#include "ui_serverwizard.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace vx;
using ftptest::RealFtpServer;
using publishtest::PrivateKeyring;

namespace {

class KeyringUpload : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    ASSERT_TRUE(m_server.start(why)) << why.toStdString();
    QFile::remove(Registry::defaultFilePath());
    ASSERT_TRUE(Registry().createKey(kProductKey));
    m_html = vxtest::scratchDir() + "/keyring-html";
    ASSERT_TRUE(vxtest::writeFile(m_html + "/Page.html", "<IMG SRC=\"graphics/a.gif\">\r\n"));
    ASSERT_TRUE(vxtest::writeFile(m_html + "/graphics/a.gif", "GIF89a"));
    DialogScript::install();
  }
  void TearDown() override { DialogScript::uninstall(); }

  // The entry as the wizard adds it: the details typed, Finish, Yes.
  void addWithTheWizard() {
    TServerList list;
    list.LoadServerList();
    TfrmServerWizard w(list);
    w.NextButtClick();
    w.NextButtClick();
    w.ui().txtName->setText("Test");
    w.ui().txtAddress->setText(QStringLiteral("127.0.0.1:%1").arg(m_server.port()));
    w.ui().txtLogin->setText(m_server.user());
    w.ui().txtPassword->setText(m_server.password());
    w.NextButtClick();
    w.ui().txtDirectory->setText(m_server.uploadDir());
    DialogScript::answerMessage(mrYes);
    w.FinishButtClick();
    vxtest::waitUntil([&] { return !w.Saving(); }, "the wizard to save the list");
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }

  // An upload of the stored entry "Test"; `typed` answers the password box.
  bool upload(const std::function<void(TfrmPassword &)> &answer) {
    TServerList list;
    list.LoadServerList();
    TfrmUpload dlg;
    dlg.ServerEntry = TServerList::ReadServerEntry("Test");
    dlg.PageFile = m_html + "/Page.html";
    dlg.HtmlFolder = m_html;
    dlg.Resources = GatherResourcesFromFile(dlg.PageFile);
    publishtest::whenModal<TfrmPassword>([&](TfrmPassword &p) { answer(p); });
    dlg.ShowModal();
    return dlg.Succeeded;
  }

  static QStringList messages() {
    QStringList out;
    for (const auto &s : DialogScript::shown()) out.append(s.text);
    return out;
  }

  RealFtpServer m_server{RealFtpServer::Kind::Vsftpd};
  QString m_html;
};

}  // namespace

// The wizard's password goes into the keyring, nothing of it into the
// settings file, and the user is told so once; the wizard then shows the
// box empty, saying where it is kept; the upload takes it from there.
TEST_F(KeyringUpload, TheWizardKeepsItAndTheUploadUsesIt) {
  PrivateKeyring keyring(PrivateKeyring::Mode::Unlocked);
  ASSERT_TRUE(keyring.why().isEmpty()) << keyring.why().toStdString();
  addWithTheWizard();
  EXPECT_EQ(messages(), (QStringList{LoadStr(618), LoadStr(380)}));
  const tWWWServerType stored = TServerList::ReadServerEntry("Test");
  EXPECT_EQ(PasswordPlaceOf(stored), PasswordPlace::Keyring);
  EXPECT_EQ(keyring.secret(stored.KeyringItem), m_server.password());
  EXPECT_FALSE(vxtest::readFile(Registry::defaultFilePath()).contains("vxp1:"));

  TServerList list;
  list.LoadServerList();
  TfrmServerWizard w(list);
  w.ui().RadioButton2->setChecked(true);
  w.NextButtClick();
  w.ui().lstServers->setCurrentRow(0);
  emit w.ui().lstServers->itemClicked(w.ui().lstServers->item(0));
  w.NextButtClick();
  EXPECT_EQ(w.ui().txtPassword->text(), "");
  EXPECT_EQ(w.ui().txtPassword->placeholderText(), LoadStr(388));

  DialogScript::clearShown();
  EXPECT_TRUE(upload([](TfrmPassword &p) {
    ADD_FAILURE() << "asked for the password the keyring keeps";
    p.ui().butCancel->click();
  }));
  EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

// Locked, the keyring is asked to unlock by the desktop; refused, the
// password box says so and asks, and the upload goes with what is typed.
TEST_F(KeyringUpload, ARefusedUnlockAsksForThePassword) {
  PrivateKeyring keyring(PrivateKeyring::Mode::Unlocked);
  ASSERT_TRUE(keyring.why().isEmpty()) << keyring.why().toStdString();
  addWithTheWizard();
  ASSERT_TRUE(keyring.lockRefusingUnlock()) << keyring.why().toStdString();
  QString prompt;
  EXPECT_TRUE(upload([&](TfrmPassword &p) {
    prompt = p.ui().lblPrompt->text();
    EXPECT_LE(p.ui().lblPrompt->geometry().bottom(), p.ui().txtPassword->y());
    if (const QString shot = qEnvironmentVariable("VX_SHOT_DIR"); !shot.isEmpty())
      p.grab().save(shot + "/keyring-refused-password.png");
    p.ui().txtPassword->setText(m_server.password());
    p.ui().butOK->click();
  }));
  EXPECT_EQ(prompt, LoadStr(382) + "\n" + LoadStr(219).arg(m_server.user(), QStringLiteral("127.0.0.1:%1").arg(m_server.port())));
  EXPECT_FALSE(keyring.prompts().isEmpty()) << "the desktop was not asked to unlock the keyring";
}

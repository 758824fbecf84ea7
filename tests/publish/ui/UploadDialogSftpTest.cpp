// The upload dialog over SFTP, against Debian's sshd: the question about a
// server key not known yet (No ends the upload quietly, Yes sends the page
// and is not asked again), the passphrase box for a protected key, and the
// password box only when no key of the user's was taken.
#include "app/Strings.h"
#include "desktop/MessageBox.h"
#include "publish/ui/PasswordPrompt.h"
#include "publish/ui/Upload.h"
#include "sftp/KnownHosts.h"
#include "tests/publish/ui/WhenModal.h"
#include "tests/sftp/support/SftpFixture.h"
#include "ui_passwordprompt.h"

#include <QApplication>

using namespace vx;

namespace {

class UploadDialogSftp : public sftptest::SftpFixture {
 protected:
  void SetUp() override {
    SftpFixture::SetUp();
    m_html = vxtest::scratchDir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    QDir(m_html).removeRecursively();
    ASSERT_TRUE(vxtest::writeFile(m_html + "/Page.html", "<IMG SRC=\"graphics/a.gif\">\r\n"));
    ASSERT_TRUE(vxtest::writeFile(m_html + "/graphics/a.gif", "GIF89a"));
    DialogScript::install();
  }
  void TearDown() override {
    DialogScript::uninstall();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 0) << "a window was left behind";
  }

  // Runs the dialog for an SFTP entry; its Succeeded.
  bool upload(const QString &password, QString *remembered = nullptr) {
    TfrmUpload dlg;
    dlg.ServerEntry.Name = QStringLiteral("Over SSH");
    dlg.ServerEntry.Protocol = QLatin1String(kSftpProtocol);
    dlg.ServerEntry.Address = QStringLiteral("127.0.0.1:%1").arg(server.port());
    dlg.ServerEntry.UserName = server.user();
    dlg.ServerEntry.Password = password;
    dlg.ServerEntry.Directory = QStringLiteral("site");
    dlg.PageFile = m_html + "/Page.html";
    dlg.HtmlFolder = m_html;
    dlg.Resources = GatherResourcesFromFile(dlg.PageFile);
    dlg.OnRememberPassword = [remembered](const QString &pw) {
      if (remembered) *remembered = pw;
    };
    dlg.ShowModal();
    return dlg.Succeeded;
  }
  QList<DialogScript::Shown> questions() const {
    QList<DialogScript::Shown> out;
    for (const auto &s : DialogScript::shown())
      if (s.kind == DialogScript::Shown::Kind::Message) out.append(s);
    return out;
  }
  QString page() const { return server.root() + QStringLiteral("/site/Page.html"); }

  QString m_html;
};

}  // namespace

// The key of a server met for the first time is shown as ssh shows it, in a
// warning with Yes and No; No leaves the server untouched and says nothing
// more, Yes sends the page, and the next upload asks nothing.
TEST_F(UploadDialogSftp, AsksAboutAnUnknownServerKey) {
  prepare(Login::Any, false);
  VX_RETURN_IF_STOPPED();
  const QString fingerprint = sftptest::Fingerprint(server.hostKeyFile() + QStringLiteral(".pub"));
  DialogScript::answerMessage(mrNo);
  EXPECT_FALSE(upload(server.password()));
  ASSERT_EQ(questions().size(), 1);
  const DialogScript::Shown q = questions().first();
  EXPECT_EQ(q.caption, LoadStr(310));
  EXPECT_EQ(q.type, MsgType::Warning);
  EXPECT_EQ(q.buttons, mbYesNo | mbDefaultNo) << "trust is never what Enter says";
  EXPECT_TRUE(q.text.contains(QStringLiteral("ED25519 key has the fingerprint:\r\n") + fingerprint)) << q.text.toStdString();
  EXPECT_TRUE(q.text.contains(QStringLiteral("127.0.0.1:%1").arg(server.port())));
  EXPECT_TRUE(q.text.contains(QLatin1String("~/.ssh/known_hosts")));
  EXPECT_FALSE(QFileInfo::exists(page()));

  DialogScript::clearShown();
  DialogScript::answerMessage(mrYes);
  EXPECT_TRUE(upload(server.password()));
  EXPECT_EQ(questions().size(), 1);
  EXPECT_EQ(vxtest::readFile(page()), QByteArray("<IMG SRC=\"graphics/a.gif\">\r\n"));

  DialogScript::clearShown();
  EXPECT_TRUE(upload(server.password()));
  EXPECT_TRUE(questions().isEmpty());
}

// A server whose key is not the one known for it is refused with a warning
// that says so, and nobody is asked to trust it.
TEST_F(UploadDialogSftp, AChangedServerKeyIsRefusedWithAWarning) {
  prepare(Login::Any, false);
  VX_RETURN_IF_STOPPED();
  const QString other = home() + QStringLiteral("/other");
  QString why;
  ASSERT_TRUE(sftptest::MakeKey(other, QStringLiteral("ed25519"), {}, why)) << why.toStdString();
  ASSERT_TRUE(KnownHosts::append(knownHosts(), server.host(), server.port(),
                                 SshPublicKey::fromLine(sftptest::FirstLine(other + QStringLiteral(".pub"))), why));
  EXPECT_FALSE(upload(server.password()));
  ASSERT_EQ(questions().size(), 1);
  EXPECT_EQ(questions().first().type, MsgType::Warning);
  EXPECT_EQ(questions().first().buttons, mbOK);
  EXPECT_TRUE(questions().first().text.contains(QLatin1String("has changed"))) << questions().first().text.toStdString();
  EXPECT_FALSE(QFileInfo::exists(page()));
}

// A protected key the server takes: its passphrase is asked for in the
// password box, which names the key and offers nothing to remember.
TEST_F(UploadDialogSftp, AsksForAKeysPassphrase) {
  prepare(Login::None);
  VX_RETURN_IF_STOPPED();
  const QString key = sshFolder() + QStringLiteral("/id_ed25519");
  QString why;
  ASSERT_TRUE(sftptest::MakeKey(key, QStringLiteral("ed25519"), QStringLiteral("dialog secret"), why));
  ASSERT_TRUE(server.authorize(key + QStringLiteral(".pub")));
  QString prompt, title;
  bool rememberShown = true;
  int gapBelowBox = -1, marginBelowButtons = -1;
  publishtest::whenModal<TfrmPassword>([&](TfrmPassword &p) {
    prompt = p.ui().lblPrompt->text();
    title = p.windowTitle();
    rememberShown = p.ui().chkRemember->isVisible();
    gapBelowBox = p.ui().butOK->geometry().top() - p.ui().txtPassword->geometry().bottom();
    marginBelowButtons = p.height() - p.ui().butOK->geometry().bottom();
    p.ui().txtPassword->setText(QStringLiteral("dialog secret"));
    p.ui().butOK->click();
  });
  EXPECT_TRUE(upload(QString()));
  EXPECT_EQ(prompt, LoadStr(314).arg(QStringLiteral("~/.ssh/id_ed25519")));
  EXPECT_EQ(title, LoadStr(316));
  EXPECT_FALSE(rememberShown);
  // No blank band where the box would be: the buttons follow the passphrase
  // as closely as they follow the box in the password's dialog.
  EXPECT_GT(gapBelowBox, 0);
  EXPECT_LE(gapBelowBox, 12);
  EXPECT_GT(marginBelowButtons, 0);
  EXPECT_LE(marginBelowButtons, 12);
  EXPECT_TRUE(QFileInfo::exists(page()));
}

// No password kept: with a key the server takes nothing is asked; without
// one the password box comes when the server wants the password, and what
// is ticked to be remembered is handed back.
TEST_F(UploadDialogSftp, AsksForThePasswordOnlyWhenNoKeyIsTaken) {
  prepare(Login::Password);
  VX_RETURN_IF_STOPPED();
  QString remembered;
  QString prompt;
  publishtest::whenModal<TfrmPassword>([&](TfrmPassword &p) {
    prompt = p.ui().lblPrompt->text();
    p.ui().txtPassword->setText(server.password());
    p.ui().chkRemember->setChecked(true);
    p.ui().butOK->click();
  });
  EXPECT_TRUE(upload(QString(), &remembered));
  EXPECT_EQ(prompt, LoadStr(219).arg(server.user(), QStringLiteral("127.0.0.1:%1").arg(server.port())));
  EXPECT_EQ(remembered, server.password());

  const QString key = sshFolder() + QStringLiteral("/id_ed25519");
  QString why;
  ASSERT_TRUE(sftptest::MakeKey(key, QStringLiteral("ed25519"), {}, why));
  ASSERT_TRUE(server.authorize(key + QStringLiteral(".pub")));
  ASSERT_TRUE(vxtest::writeFile(m_html + "/Page.html", "<P>by key</P>\r\n"));
  remembered.clear();
  bool asked = false;
  publishtest::whenModal<TfrmPassword>([&](TfrmPassword &p) {
    asked = true;
    p.ui().butCancel->click();
  });
  EXPECT_TRUE(upload(QString(), &remembered));
  EXPECT_FALSE(asked);
  EXPECT_TRUE(remembered.isEmpty());
  EXPECT_EQ(vxtest::readFile(page()), QByteArray("<P>by key</P>\r\n"));
}

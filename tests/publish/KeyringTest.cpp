// Passwords in the desktop's keyring, as vxexpress-cli meets it: a real
// GNOME Keyring on a bus of the test's own, unlocked from the test; none at
// all; and one locked whose unlock the user refuses. Uploads go to vsftpd.
#include "app/Settings.h"
#include "app/Strings.h"
#include "document/WebBlocks.h"
#include "document/WebPage.h"
#include "platform/Registry.h"
#include "platform/UserProtection.h"
#include "publish/ServerList.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/publish/support/CliRun.h"
#include "tests/publish/support/PrivateKeyring.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

using namespace vx;
using ftptest::RealFtpServer;
using publishtest::CliRun;
using publishtest::PrivateKeyring;

namespace {

class KeyringCli : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    ASSERT_TRUE(m_server.start(why)) << why.toStdString();
    QFile::remove(Registry::defaultFilePath());
    ASSERT_TRUE(Registry().createKey(kProductKey));
    m_app = vxtest::scratchDir() + "/keyring-app";
    ASSERT_TRUE(vxtest::writeFile(m_app + "/HTMLFiles/graphics/button.gif", "GIF89a logo"));
    TWebPage page;
    page.InsertBlock(0, CreateBlock(bkPara));
    m_page = m_app + "/Save/News.vxe";
    ASSERT_TRUE(QDir().mkpath(m_app + "/Save"));
    ASSERT_TRUE(page.SaveBuilder(m_page));
  }

  // The test's environment as it is now (the keyring's bus in it).
  CliRun cli(const QStringList &args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VX_APP_FOLDER", m_app);
    env.insert("VX_PW", m_server.password());
    CliRun r = publishtest::runCli(args, env);
    EXPECT_FALSE((r.out + r.err).contains(m_server.password())) << "the password was shown";
    return r;
  }
  CliRun setServer(const QString &name) {
    return cli({"set-server", name, "--address", QStringLiteral("127.0.0.1:%1").arg(m_server.port()), "--user",
                m_server.user(), "--directory", m_server.uploadDir(), "--password-env", "VX_PW"});
  }
  CliRun publish(const QString &name) { return cli({"publish", m_page, "--server", name, "--no-verify"}); }

  static QByteArray settingsFile() { return vxtest::readFile(Registry::defaultFilePath()); }
  static QString keyringItem(const QString &name) {
    return TServerList::ReadServerEntry(name).KeyringItem;
  }

  RealFtpServer m_server{RealFtpServer::Kind::Vsftpd};
  QString m_app, m_page;
};

}  // namespace

// set-server puts the password into the keyring and nothing of it into the
// settings file, and says once where passwords are kept; servers names the
// place and never the password; publish logs in with the keyring's.
TEST_F(KeyringCli, PasswordsGoIntoAnUnlockedKeyring) {
  PrivateKeyring keyring(PrivateKeyring::Mode::Unlocked);
  ASSERT_TRUE(keyring.why().isEmpty()) << keyring.why().toStdString();
  CliRun r = setServer("My Site");
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, "vxexpress-cli set-server: " + LoadStr(380) + "\n");
  const QString item = keyringItem("My Site");
  EXPECT_EQ(keyring.names(), QStringList{item});
  EXPECT_EQ(keyring.secret(item), m_server.password());
  EXPECT_FALSE(settingsFile().contains("vxp1:"));
  EXPECT_TRUE(settingsFile().contains("\"Password\"=\"\"\r\n"));

  // Told once; a change of another field keeps the keyring's password.
  r = cli({"set-server", "My Site", "--url", "http://127.0.0.1/"});
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(keyring.names(), QStringList{item});
  r = cli({"servers"});
  EXPECT_TRUE(r.out.endsWith("\tfolders\tkeyring\n")) << r.out.toStdString();

  r = publish("My Site");
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("sent News.html")) << r.out.toStdString();
}

// A password the settings file holds moves into the keyring the first time
// it is used with one running, and comes from there afterwards: a sealed
// one, and one a copy of the program that knows no keyring wrote beside the
// entry's keyring name (it is the newer, and replaces the keyring's).
TEST_F(KeyringCli, AStoredPasswordMovesIntoTheKeyringAtItsFirstUse) {
  PrivateKeyring keyring(PrivateKeyring::Mode::Unlocked);
  ASSERT_TRUE(keyring.why().isEmpty()) << keyring.why().toStdString();
  // As the program kept it there then, QtKeychain's schema and all.
  QProcess store;
  store.start("secret-tool", {"store", "--label=old", "xdg:schema", "org.qt.keychain", "user", "server/Older/1",
                              "server", "Vornix Express", "type", "plaintext"});
  store.write("an older password");
  store.closeWriteChannel();
  ASSERT_TRUE(store.waitForFinished(10000) && store.exitCode() == 0) << store.readAllStandardError().toStdString();

  TServerList list;
  for (const char *name : {"Sealed", "Older"}) {
    tWWWServerType e;
    e.Name = name;
    e.Address = QStringLiteral("127.0.0.1:%1").arg(m_server.port());
    e.UserName = m_server.user();
    e.Password = m_server.password();
    e.Directory = m_server.uploadDir();
    if (e.Name == "Older") e.KeyringItem = "server/Older/1";
    list.ServerList.append(e);
  }
  ASSERT_TRUE(list.SaveServerList());  // sealed, as a copy without a keyring stores them
  ASSERT_EQ(settingsFile().count("\"Password\"=\"vxp1:"), 2);

  CliRun r = publish("Sealed");
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, "vxexpress-cli publish: " + LoadStr(380) + "\n");
  r = publish("Older");
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(settingsFile().contains("vxp1:"));
  EXPECT_EQ(keyringItem("Older"), "server/Older/1");
  for (const char *name : {"Sealed", "Older"}) {
    EXPECT_EQ(keyring.secret(keyringItem(name)), m_server.password()) << name;
    r = publish(name);  // from the keyring now
    EXPECT_EQ(r.exit, 0) << name << ": " << r.err.toStdString();
  }
  EXPECT_EQ(keyring.names().size(), 2);
}

// Without a keyring the password is sealed in the settings file as before,
// and set-server says once where and what that means; an entry whose
// password a keyring keeps is refused before any login, never sent empty,
// and the way to give the password is named.
TEST_F(KeyringCli, WithoutAKeyringPasswordsStaySealed) {
  PrivateKeyring none(PrivateKeyring::Mode::NoKeyring);
  ASSERT_TRUE(none.why().isEmpty()) << none.why().toStdString();
  CliRun r = setServer("My Site");
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, "vxexpress-cli set-server: " +
                       LoadStr(381).arg(Registry::defaultFilePath(), UserProtection::keyFilePath()) + "\n");
  EXPECT_TRUE(settingsFile().contains("\"Password\"=\"vxp1:"));
  EXPECT_TRUE(keyringItem("My Site").isEmpty());
  EXPECT_TRUE(cli({"servers"}).out.endsWith("\tsealed\n"));
  r = publish("My Site");
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, "");

  // Left by a session that had a keyring.
  const QString key = WWWServersKey() + "\\My Site";
  ASSERT_TRUE(Registry().setText(key, "Password", ""));
  ASSERT_TRUE(Registry().setText(key, "KeyringItem", "server/My Site/1"));
  EXPECT_TRUE(cli({"servers"}).out.endsWith("\tkeyring\n"));
  r = publish("My Site");
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "vxexpress-cli publish: " + LoadStr(383) +
                       "\n  give it with --password-env VAR or --password-file FILE\n");
}

// A locked keyring is asked to unlock by the desktop. Refused, publish says
// so and logs in with no password in its place; a password given meanwhile
// stays sealed in the settings file, and set-server says so and why.
TEST_F(KeyringCli, ALockedKeyringWhoseUnlockIsRefused) {
  PrivateKeyring keyring(PrivateKeyring::Mode::Unlocked);
  ASSERT_TRUE(keyring.why().isEmpty()) << keyring.why().toStdString();
  ASSERT_EQ(setServer("My Site").exit, 0);
  ASSERT_TRUE(keyring.lockRefusingUnlock()) << keyring.why().toStdString();

  CliRun r = publish("My Site");
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "vxexpress-cli publish: " + LoadStr(382) +
                       "\n  give it with --password-env VAR or --password-file FILE\n");
  const QStringList asked = keyring.prompts();
  ASSERT_FALSE(asked.isEmpty()) << "the desktop was not asked to unlock the keyring";
  EXPECT_TRUE(asked.first().startsWith("prompt password: ")) << asked.first().toStdString();

  r = setServer("Other");
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, "vxexpress-cli set-server: " + LoadStr(386).arg("Other") + "\n");
  EXPECT_EQ(settingsFile().count("\"Password\"=\"vxp1:"), 1);
  EXPECT_TRUE(keyringItem("Other").isEmpty());
  EXPECT_FALSE(keyringItem("My Site").isEmpty());
}

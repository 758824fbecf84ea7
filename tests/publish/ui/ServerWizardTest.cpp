// The server wizard driven as a user would: its pages, modes, the presets
// and the web addresses they build, reordering, deleting, and the save
// question that alone puts the working copy in place and in the store.
#include "app/Settings.h"
#include "app/Strings.h"
#include "desktop/MessageBox.h"
#include "platform/Registry.h"
#include "publish/ui/ServerWizard.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"
#include "ui_serverwizard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace vx;

namespace {

class ServerWizard : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile::remove(Registry::defaultFilePath());
    ASSERT_TRUE(Registry().createKey(kProductKey));
    // Told already where passwords are kept (no keyring runs here), which
    // the keyring's tests check.
    ASSERT_TRUE(WriteSetting("General", "PasswordsKept", "sealed"));
    m_presets = vxtest::scratchDir() + "/wizard-presets";
    QDir(m_presets).removeRecursively();
    preset("1.inf", "Caps ISP", "ftp.caps.example", "www", "http://caps.example/users/%LOGIN%/", true, true);
    preset("2.inf", "No Login ISP", "ftp.open.example", "pub", "http://open.example/", false, false);
    preset("3.inf", "Own Domain", "", "public_html", "http://%domain%/", true, true);
    preset("4.inf", "GeoCities", "ftp.geocities.com", "", "http://www.geocities.com/%neighbourhood%/%geonumber%/",
           false, true);
    DialogScript::install();
  }
  void TearDown() override { DialogScript::uninstall(); }

  void preset(const char *file, const char *name, const char *address, const char *dir, const char *url,
              bool createDir, bool login) {
    ASSERT_TRUE(vxtest::writeFile(m_presets + '/' + file,
                                  QByteArray("[Server Options]\nCreateDir=") + (createDir ? "1" : "0") +
                                      "\nLogin=" + (login ? "1" : "0") + "\n[Server Details]\nName=" + name +
                                      "\nAddress=" + address + "\nDirectory=" + dir + "\nURL=" + url + "\n"));
  }

  // The live list, as the main window holds it after start-up.
  TServerList &servers(const QList<tWWWServerType> &entries = {}) {
    Registry().deleteKey(WWWServersKey());
    m_list = std::make_unique<TServerList>(m_presets);
    m_list->ServerList = entries;
    if (!entries.isEmpty()) {
      EXPECT_TRUE(m_list->SaveServerList());
    }
    m_list->LoadServerList();
    return *m_list;
  }

  static tWWWServerType entry(const QString &name) {
    tWWWServerType e;
    e.Name = name;
    e.Address = "ftp." + name.toLower() + ".example";
    e.Directory = "public_html";
    e.UserName = "u" + name;
    e.Password = "p" + name;
    e.URL = "http://" + name.toLower() + ".example/";
    return e;
  }

  // Finish as a user clicks it: a save answers once the keyring has (or
  // the lack of one is known).
  static void finish(TfrmServerWizard &w) {
    w.FinishButtClick();
    vxtest::waitUntil([&] { return !w.Saving(); }, "the server list to be saved");
  }

  static QList<tWWWServerType> stored() {
    TServerList l;
    l.LoadServerList();
    return l.ServerList;
  }

  // Add mode up to the details page with the provider in row `isp`.
  static void startAdd(TfrmServerWizard &w, int isp) {
    w.NextButtClick();
    ASSERT_EQ(w.ui().pgcWizard->currentWidget(), w.ui().tabISP);
    w.ui().cmbServerType->setCurrentIndex(isp);
    emit w.ui().cmbServerType->activated(isp);
    w.NextButtClick();
    ASSERT_EQ(w.ui().pgcWizard->currentWidget(), w.ui().tab2);
  }
  // Modify mode up to the details page of the entry in row `row`.
  static void startModify(TfrmServerWizard &w, int row) {
    w.ui().RadioButton2->setChecked(true);
    w.NextButtClick();
    w.ui().lstServers->setCurrentRow(row);
    emit w.ui().lstServers->itemClicked(w.ui().lstServers->item(row));
    w.NextButtClick();
    w.NextButtClick();
  }
  static void type(TfrmServerWizard &w, const QString &name, const QString &address, const QString &login) {
    if (!name.isNull()) w.ui().txtName->setText(name);
    if (!address.isNull() && !w.ui().txtAddress->isReadOnly()) w.ui().txtAddress->setText(address);
    if (!login.isNull()) w.ui().txtLogin->setText(login);
    w.ui().txtPassword->setText("secret");
  }
  static QStringList messages() {
    QStringList out;
    for (const auto &s : DialogScript::shown()) out.append(s.text);
    return out;
  }

  QString m_presets;
  std::unique_ptr<TServerList> m_list;
};

}  // namespace

// "Common", Advanced never opened: the address is built from the host
// (without the FTP port) and the login; the directory is public_html. Yes
// to the question stores the entry.
TEST_F(ServerWizard, AddWithCommon) {
  TServerList &list = servers();
  TfrmServerWizard w(list);
  EXPECT_EQ(w.ui().cmbServerType->count(), 5);
  EXPECT_EQ(w.ui().cmbServerType->itemText(0), LoadStr(629));
  EXPECT_FALSE(w.ui().BackButt->isEnabled());
  startAdd(w, 0);
  type(w, "Home", "ftp.home.example:2121", "me");
  DialogScript::answerMessage(mrYes);
  finish(w);
  ASSERT_EQ(messages(), QStringList{LoadStr(618)});
  EXPECT_EQ(DialogScript::shown()[0].caption, LoadStr(619));
  EXPECT_EQ(w.result(), QDialog::Accepted);
  ASSERT_EQ(list.ServerList.size(), 1);
  const tWWWServerType &e = list.ServerList[0];
  EXPECT_EQ(e.URL, "http://ftp.home.example/~me/");
  EXPECT_EQ(e.Directory, "public_html");
  EXPECT_EQ(e.Address, "ftp.home.example:2121");
  EXPECT_EQ(e.Password, "secret");
  EXPECT_FALSE(e.FlatDir);
  EXPECT_TRUE(e.ISP.isEmpty());
  EXPECT_EQ(stored(), list.ServerList);
}

// Presets: the host is filled in and read-only, "%LOGIN%" in any case
// takes the login, a provider without logins disables those boxes and
// needs none, and one without a host leaves the box to the user.
TEST_F(ServerWizard, AddWithPresets) {
  struct Case {
    int row;
    const char *address;  // typed; ignored where the preset fixes it
    const char *login;
    const char *wantAddress, *wantURL, *wantDir;
    bool wantFlat, loginEnabled;
  } cases[] = {
      {1, nullptr, "bob", "ftp.caps.example", "http://caps.example/users/bob/", "www", false, true},
      {2, nullptr, nullptr, "ftp.open.example", "http://open.example/", "pub", true, false},
      {3, "ftp.mine.example", "me", "ftp.mine.example", "http://mine.example/", "public_html", false, true},
  };
  for (const Case &c : cases) {
    TServerList &list = servers();
    TfrmServerWizard w(list);
    startAdd(w, c.row);
    const QString presetName = w.ui().cmbServerType->itemText(c.row);
    EXPECT_EQ(w.ui().txtName->text(), presetName);
    EXPECT_EQ(w.ui().txtAddress->isReadOnly(), c.address == nullptr) << c.row;
    EXPECT_EQ(w.ui().txtLogin->isEnabled(), c.loginEnabled) << c.row;
    EXPECT_EQ(w.ui().txtPassword->isEnabled(), c.loginEnabled) << c.row;
    type(w, QString(), c.address, c.login);
    // Advanced shows what the preset decides, and lets nothing be changed.
    w.ui().butAdvanced->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    ASSERT_EQ(w.ui().pgcWizard->currentWidget(), w.ui().tab3) << c.row;
    EXPECT_FALSE(w.ui().txtDirectory->isEnabled());
    EXPECT_FALSE(w.ui().txtURL->isEnabled());
    EXPECT_EQ(w.ui().txtURL->text(), c.wantURL);
    EXPECT_EQ(w.ui().chkDir->isChecked(), c.wantFlat);
    DialogScript::answerMessage(mrYes);
    finish(w);
    ASSERT_EQ(list.ServerList.size(), 1) << c.row;
    const tWWWServerType &e = list.ServerList[0];
    EXPECT_EQ(e.Name, presetName);
    EXPECT_EQ(e.ISP, presetName);
    EXPECT_EQ(e.Address, c.wantAddress);
    EXPECT_EQ(e.URL, c.wantURL);
    EXPECT_EQ(e.Directory, c.wantDir);
    EXPECT_EQ(e.FlatDir, c.wantFlat);
    DialogScript::clearShown();
  }
}

// Missing details are named on the way to Advanced and at Finish, which
// then adds nothing; a bad address is refused too.
TEST_F(ServerWizard, MissingDetailsAreNamed) {
  struct Case {
    const char *name, *address, *login;
    int message;
  } cases[] = {
      {"", "ftp.x.example", "me", 620},
      {"X", "", "me", 621},
      {"X", "ftp.x.example:99999", "me", 621},
      {"X", "ftp.x.example", "", 622},
  };
  for (const Case &c : cases) {
    TServerList &list = servers();
    TfrmServerWizard w(list);
    startAdd(w, 0);
    type(w, c.name, c.address, c.login);
    w.ui().butAdvanced->click();
    EXPECT_EQ(messages(), QStringList{LoadStr(c.message)});
    EXPECT_EQ(w.ui().pgcWizard->currentWidget(), w.ui().tab2);
    DialogScript::clearShown();
    finish(w);
    EXPECT_EQ(messages(), QStringList{LoadStr(c.message)});
    EXPECT_TRUE(w.WorkingList().isEmpty());
    EXPECT_TRUE(w.isVisible() || w.result() == 0);
    DialogScript::clearShown();
  }
}

// Modify a GeoCities entry's neighbourhood only: the question comes, Yes
// stores the new neighbourhood. The labels ask GeoCities' questions.
TEST_F(ServerWizard, ModifyGeoCitiesNeighbourhood) {
  tWWWServerType geo = entry("Geo");
  geo.ISP = "GeoCities";
  geo.ExtendedA = "SoHo/Studios";
  geo.ExtendedB = "2564";
  TServerList &list = servers({entry("Other"), geo});
  TfrmServerWizard w(list);
  w.ui().RadioButton2->setChecked(true);
  w.NextButtClick();
  ASSERT_EQ(w.ui().pgcWizard->currentWidget(), w.ui().tab4);
  EXPECT_TRUE(w.ui().lblModDesc->isVisibleTo(&w));
  EXPECT_FALSE(w.ui().butDelete->isVisibleTo(&w));
  w.ui().lstServers->setCurrentRow(1);
  emit w.ui().lstServers->itemClicked(w.ui().lstServers->item(1));
  EXPECT_EQ(w.ui().txtName->text(), "Geo");
  w.NextButtClick();
  EXPECT_EQ(w.ui().cmbServerType->currentText(), "GeoCities");
  w.NextButtClick();
  EXPECT_EQ(w.ui().lblLogin->text(), LoadStr(623));
  EXPECT_EQ(w.ui().txtName->text(), "Geo");  // modify keeps the entry's name
  w.ui().butAdvanced->click();
  EXPECT_EQ(w.ui().lblDir->text(), LoadStr(625));
  EXPECT_EQ(w.ui().txtDirectory->text(), "SoHo/Studios");
  w.ui().txtDirectory->setText("Athens/Acropolis");
  DialogScript::answerMessage(mrYes);
  finish(w);
  EXPECT_EQ(messages(), QStringList{LoadStr(618)});
  EXPECT_EQ(stored()[1].ExtendedA, "Athens/Acropolis");
  EXPECT_EQ(stored()[1].Directory, "public_html");
  EXPECT_EQ(stored()[0], entry("Other"));
}

// Reordering and deleting on the list page reach the live list and the
// store only with Yes; Cancel and No leave both as they were.
TEST_F(ServerWizard, ReorderDeleteAndTheSaveQuestion) {
  TServerList &list = servers({entry("A"), entry("B"), entry("C")});
  {
    TfrmServerWizard w(list);
    w.ui().RadioButton3->setChecked(true);
    w.NextButtClick();
    EXPECT_TRUE(w.ui().butDelete->isVisibleTo(&w));
    EXPECT_TRUE(w.ui().FinishButt->isVisibleTo(&w));
    w.ui().lstServers->setCurrentRow(1);
    w.ui().spbUp->click();
    w.ui().spbUp->click();  // already first: nothing
    EXPECT_EQ(w.ui().lstServers->item(0)->text(), "B");
    EXPECT_EQ(w.ui().lstServers->currentRow(), 0);
    w.ui().lstServers->setCurrentRow(2);
    w.ui().butDelete->click();
    DialogScript::answerMessage(mrCancel);
    finish(w);
    EXPECT_TRUE(w.isVisible() || w.result() == 0);  // Cancel: still open
    EXPECT_EQ(list.ServerList.size(), 3);
    DialogScript::answerMessage(mrNo);
    finish(w);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(stored().size(), 3);
  }
  {
    TfrmServerWizard w(list);
    w.ui().RadioButton3->setChecked(true);
    w.NextButtClick();
    w.ui().lstServers->setCurrentRow(1);
    w.ui().spbUp->click();
    w.ui().lstServers->setCurrentRow(2);
    w.ui().butDelete->click();
    DialogScript::answerMessage(mrYes);
    finish(w);
  }
  ASSERT_EQ(list.ServerList.size(), 2);
  EXPECT_EQ(list.ServerList[0].Name, "B");
  EXPECT_EQ(list.ServerList[1].Name, "A");
  EXPECT_EQ(stored(), list.ServerList);
  {
    TfrmServerWizard w(list);
    w.ui().RadioButton3->setChecked(true);
    w.NextButtClick();
    for (int i = 0; i < 2; ++i) {
      w.ui().lstServers->setCurrentRow(0);
      w.ui().butDelete->click();
    }
    DialogScript::answerMessage(mrYes);
    finish(w);
  }
  EXPECT_TRUE(stored().isEmpty());
  EXPECT_TRUE(Registry().subKeyNames(WWWServersKey()).isEmpty());
}

// Cancel after edits, once the user agrees to lose them, changes nothing;
// Finish without changes asks nothing.
TEST_F(ServerWizard, CancelKeepsEverything) {
  TServerList &list = servers({entry("A")});
  {
    TfrmServerWizard w(list);
    startModify(w, 0);
    w.ui().txtAddress->setText("ftp.changed.example");
    DialogScript::answerMessage(mrYes);
    w.ui().CancelButt->click();
    EXPECT_EQ(messages(), QStringList{LoadStr(36)});
    EXPECT_EQ(w.result(), QDialog::Rejected);
  }
  DialogScript::clearShown();
  EXPECT_EQ(list.ServerList[0], entry("A"));
  EXPECT_EQ(stored()[0], entry("A"));
  TfrmServerWizard w(list);
  w.ui().RadioButton3->setChecked(true);
  w.NextButtClick();
  finish(w);
  EXPECT_TRUE(messages().isEmpty());
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

// Esc pressed in an open drop-down closes the drop-down, not the wizard;
// once nothing is open, Esc (like Cancel and the close box) asks before
// what was typed is thrown away, and without anything typed closes at once.
TEST_F(ServerWizard, EscClosesAnOpenListFirstAndAsksBeforeDiscarding) {
  TServerList &list = servers({entry("A")});
  TfrmServerWizard w(list);
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  startAdd(w, 0);
  QTest::keyClicks(w.ui().txtName, "My site");
  w.ui().cmbProtocol->setFocus();
  w.ui().cmbProtocol->showPopup();
  QWidget *popup = QApplication::activePopupWidget();
  ASSERT_TRUE(popup) << "the drop-down is open";
  QTest::keyClick(popup, Qt::Key_Escape);
  EXPECT_FALSE(QApplication::activePopupWidget()) << "the drop-down closed";
  EXPECT_TRUE(w.isVisible()) << "the wizard stays";
  EXPECT_TRUE(messages().isEmpty());

  DialogScript::answerMessage(mrNo);
  QTest::keyClick(w.ui().cmbProtocol, Qt::Key_Escape);
  EXPECT_EQ(messages(), QStringList{LoadStr(36)});
  EXPECT_TRUE(w.isVisible()) << "No keeps what was typed";
  EXPECT_EQ(w.ui().txtName->text(), "My site");
  DialogScript::answerMessage(mrYes);
  w.close();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Rejected);
  EXPECT_EQ(list.ServerList, QList<tWWWServerType>{entry("A")});

  DialogScript::clearShown();
  TfrmServerWizard untouched(list);
  untouched.show();
  untouched.NextButtClick();  // walking the pages is no change
  QTest::keyClick(&untouched, Qt::Key_Escape);
  EXPECT_FALSE(untouched.isVisible());
  EXPECT_TRUE(messages().isEmpty());
}

// Adding after an entry was picked for editing makes a new entry: the
// picked one keeps its values. A second Finish after Cancel adds the new
// entry once.
TEST_F(ServerWizard, AddNeverOverwritesAPickedEntry) {
  TServerList &list = servers({entry("A")});
  TfrmServerWizard w(list);
  w.ui().RadioButton2->setChecked(true);
  w.NextButtClick();
  w.ui().lstServers->setCurrentRow(0);
  emit w.ui().lstServers->itemClicked(w.ui().lstServers->item(0));
  w.BackButtClick();
  EXPECT_FALSE(w.ui().BackButt->isEnabled());
  w.ui().RadioButton1->setChecked(true);
  startAdd(w, 0);
  type(w, "New", "ftp.new.example", "n");
  DialogScript::answerMessage(mrCancel);
  finish(w);
  DialogScript::answerMessage(mrYes);
  finish(w);
  ASSERT_EQ(list.ServerList.size(), 2);
  EXPECT_EQ(list.ServerList[0], entry("A"));
  EXPECT_EQ(list.ServerList[1].Name, "New");
}

// A list that cannot be written is said so; the wizard stays open with the
// live list as it was.
TEST_F(ServerWizard, FailedSaveIsReported) {
  TServerList &list = servers({entry("A")});
  TfrmServerWizard w(list);
  startAdd(w, 0);
  type(w, "New", "ftp.new.example", "n");
  DialogScript::answerMessage(mrYes);
  {
    vxtest::FileSizeLimit limit(16);
    finish(w);
  }
  EXPECT_EQ(messages(), (QStringList{LoadStr(618), LoadStr(222)}));
  EXPECT_NE(w.result(), QDialog::Accepted);
  EXPECT_EQ(list.ServerList.size(), 1);
  EXPECT_EQ(stored().size(), 1);
}

// The advanced page's security choice: a new entry asks for TLS when
// offered; picking another choice is a change the save question covers and
// the entry keeps; an entry that requires TLS (or speaks it from the first
// byte) shows "Require TLS", and choosing that again keeps implicit TLS.
TEST_F(ServerWizard, SecurityOfTheConnection) {
  tWWWServerType implicit = entry("Implicit");
  implicit.TLS = "implicit";
  TServerList &list = servers({implicit});
  {
    TfrmServerWizard w(list);
    startAdd(w, 0);
    type(w, "Secure", "ftp.secure.example", "me");
    w.ui().butAdvanced->click();
    ASSERT_EQ(w.ui().pgcWizard->currentWidget(), w.ui().tab3);
    EXPECT_TRUE(w.ui().cmbSecurity->isEnabled());
    EXPECT_EQ(w.ui().lblSecurity->text(), LoadStr(640));
    ASSERT_EQ(w.ui().cmbSecurity->count(), 3);
    EXPECT_EQ(w.ui().cmbSecurity->currentText(), LoadStr(641));
    EXPECT_EQ(w.ui().cmbSecurity->itemText(1), LoadStr(642));
    EXPECT_EQ(w.ui().cmbSecurity->itemText(2), LoadStr(643));
    w.ui().cmbSecurity->setCurrentIndex(2);
    emit w.ui().cmbSecurity->activated(2);
    EXPECT_EQ(w.CurrentServer().TLS, "off");
    DialogScript::answerMessage(mrYes);
    finish(w);
    ASSERT_EQ(stored().size(), 2);
    EXPECT_EQ(stored()[1].TLS, "off");
  }
  DialogScript::clearShown();
  {
    TfrmServerWizard w(list);
    startModify(w, 0);
    w.ui().butAdvanced->click();
    EXPECT_EQ(w.ui().cmbSecurity->currentIndex(), 1);
    emit w.ui().cmbSecurity->activated(1);
    EXPECT_FALSE(w.Changed());
    finish(w);  // nothing changed: no question
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(stored()[0].TLS, "implicit");
  }
}

// The provider page's protocol choice and the port beside the address: a
// new entry is FTP on 21; SFTP moves the port to 22 and says nothing of TLS
// on the advanced page; a port of the user's own stays across a change of
// protocol, the protocols' own ports do not; FTP over TLS requires TLS, and
// FTP again takes TLS when offered. An entry stored without a protocol is
// FTP; the choice is stored and shown again in modify mode.
TEST_F(ServerWizard, ProtocolAndPort) {
  TServerList &list = servers({entry("Old")});
  {
    TfrmServerWizard w(list);
    Ui::TfrmServerWizard &u = w.ui();
    w.NextButtClick();
    ASSERT_EQ(u.pgcWizard->currentWidget(), u.tabISP);
    EXPECT_EQ(u.lblProtocol->text(), LoadStr(645));
    ASSERT_EQ(u.cmbProtocol->count(), 3);
    EXPECT_EQ(u.cmbProtocol->currentText(), LoadStr(646));
    EXPECT_EQ(u.cmbProtocol->itemText(2), LoadStr(648));
    auto choose = [&](int row) {
      u.cmbProtocol->setCurrentIndex(row);
      emit u.cmbProtocol->activated(row);
    };
    choose(2);
    w.NextButtClick();
    // No "ftp." host to copy for SFTP, and the password may stay empty.
    EXPECT_EQ(u.lblServer->text(), LoadStr(652));
    EXPECT_FALSE(u.lblKeyNote->isHidden());
    type(w, "Secure Shell", "sftp.example.com", "me");
    EXPECT_EQ(u.spnPort->value(), 22);
    EXPECT_TRUE(u.spnPort->isEnabled());
    EXPECT_EQ(u.spnPort->prefix(), LoadStr(650));
    EXPECT_EQ(w.CurrentServer().Protocol, "sftp");
    u.spnPort->setValue(2222);
    EXPECT_EQ(u.txtAddress->text(), "sftp.example.com:2222");
    u.spnPort->setValue(22);
    EXPECT_EQ(u.txtAddress->text(), "sftp.example.com");
    u.txtAddress->setText("[2001:db8::7]:2200");
    EXPECT_EQ(u.spnPort->value(), 2200);
    u.butAdvanced->click();
    // TLS's choice is no SFTP setting: not shown at all, not even greyed.
    EXPECT_TRUE(u.cmbSecurity->isHidden());
    EXPECT_TRUE(u.lblSecurity->isHidden());

    for (int i = 0; i < 2; ++i) w.BackButtClick();
    ASSERT_EQ(u.pgcWizard->currentWidget(), u.tabISP);
    choose(1);  // FTP over TLS: the user's port stays
    EXPECT_EQ(w.CurrentServer().Protocol, "");
    EXPECT_EQ(w.CurrentServer().TLS, "require");
    EXPECT_EQ(u.txtAddress->text(), "[2001:db8::7]:2200");
    w.NextButtClick();
    EXPECT_EQ(u.lblServer->text(), LoadStr(606));
    EXPECT_TRUE(u.lblKeyNote->isHidden());
    u.butAdvanced->click();
    EXPECT_FALSE(u.cmbSecurity->isHidden());
    EXPECT_FALSE(u.lblSecurity->isHidden());
    EXPECT_EQ(u.cmbSecurity->currentIndex(), 1) << "Require TLS";
    for (int i = 0; i < 2; ++i) w.BackButtClick();
    ASSERT_EQ(u.pgcWizard->currentWidget(), u.tabISP);
    u.txtAddress->setText("ftp.example.com:22");
    choose(0);
    EXPECT_EQ(w.CurrentServer().TLS, "");
    EXPECT_EQ(u.txtAddress->text(), "ftp.example.com:22");
    choose(2);  // 22 is now SFTP's own
    EXPECT_EQ(u.txtAddress->text(), "ftp.example.com");
    u.txtAddress->setText("sftp.example.com:2222");
    DialogScript::answerMessage(mrYes);
    finish(w);
  }
  const QList<tWWWServerType> saved = stored();
  ASSERT_EQ(saved.size(), 2);
  EXPECT_EQ(saved[0].Protocol, "");
  EXPECT_EQ(saved[1].Protocol, "sftp");
  EXPECT_EQ(saved[1].Address, "sftp.example.com:2222");
  TfrmServerWizard w(list);
  Ui::TfrmServerWizard &u = w.ui();
  u.RadioButton2->setChecked(true);
  w.NextButtClick();
  for (int row : {0, 1}) {
    u.lstServers->setCurrentRow(row);
    emit u.lstServers->itemClicked(u.lstServers->item(row));
    w.NextButtClick();
    EXPECT_EQ(u.cmbProtocol->currentIndex(), row == 0 ? 0 : 2) << row;
    w.NextButtClick();
    EXPECT_EQ(u.spnPort->value(), row == 0 ? 21 : 2222) << row;
    for (int i = 0; i < 2; ++i) w.BackButtClick();
  }
}

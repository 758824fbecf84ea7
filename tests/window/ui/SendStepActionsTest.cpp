// The send step in use, in the main window: the server choice, the file
// list, the flashing page that uploads the page to a real server (vsftpd,
// pyftpdlib) with the dialog's messages scripted, the web turns and the
// magnifier's pages.
#include "app/Browse.h"
#include "app/Helpers.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "desktop/Browser.h"
#include "desktop/MessageBox.h"
#include "document/PageHTML.h"
#include "document/WebBlocks.h"
#include "platform/Registry.h"
#include "publish/ServerList.h"
#include "publish/ui/Joy.h"
#include "publish/ui/PasswordPrompt.h"
#include "publish/ui/ServerWizard.h"
#include "publish/ui/StaleFiles.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/ftp/support/TestCertificates.h"
#include "tests/publish/support/Files.h"
#include "tests/publish/support/WebServer.h"
#include "tests/publish/ui/WhenModal.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"
#include "ui_joy.h"
#include "ui_passwordprompt.h"
#include "ui_sendstep.h"
#include "ui_serverwizard.h"
#include "ui_stalefiles.h"
#include "tests/window/ui/ShowStep.h"
#include "window/MainWindow.h"
#include "window/SendStep.h"
#include "window/SendStepActions.h"
#include "window/SharedSettings.h"
#include "window/StepHandlers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTimer>

using namespace vx;
using ftptest::RealFtpServer;
using publishtest::randomBytes;
using publishtest::tree;
using publishtest::whenModal;

namespace {

bool pumpUntil(const std::function<bool()> &done, int ms = 20000) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class SendStepInUse : public ::testing::Test {
 protected:
  void SetUp() override {
    static int run = 0;
    m_app = vxtest::scratchDir() + QStringLiteral("/send%1").arg(++run);
    QDir().mkpath(m_app);
    qputenv("VX_APP_FOLDER", QFile::encodeName(m_app));
    QFile::remove(Registry::defaultFilePath());
    ReleaseSharedSettings();
    DialogScript::install();
    // The browser is sent to a web address through a redirect page.
    SetBrowserHook([this](const QString &file) {
      m_opened << (file == PreviewRedirectFileName() ? QString::fromUtf8(vxtest::readFile(file)) : file);
      return true;
    });
  }
  void TearDown() override {
    m_frm.reset();
    DialogScript::uninstall();
    SetBrowserHook({});
    ReleaseSharedSettings();
    qunsetenv("VX_APP_FOLDER");
  }

  QString html() const { return m_app + "/HTMLFiles"; }

  // A saved page with two pictures, a background (through its style) and
  // a sound, each file with bytes of its own.
  QString savePage(const QString &name) {
    m_files = {{"graphics/One.JPG", randomBytes(50000, 1)},
               {"graphics/two.gif", randomBytes(7000, 2)},
               {"backgrnd/Tile.png", randomBytes(3000, 3)},
               {"sounds/Ding.wav", "RIFF\r\n" + randomBytes(9000, 4)}};
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
      EXPECT_TRUE(vxtest::writeFile(html() + '/' + it.key(), it.value()));
    TStyleList styles;
    styles.Styles = {{"Tiles", "backgrnd/Tile.png", 0xFFFFFF, 0, 0xFF0000, 0xFF, 0x800080}};
    EXPECT_TRUE(styles.SaveStyles(m_app + "/Styles.data"));
    TWebPage page;
    for (const char *picture : {"graphics/One.JPG", "graphics/two.gif"}) {
      page.InsertBlock(page.Count(), CreateBlock(bkImage));
      page.Block(page.Count() - 1).image().FileName = picture;
    }
    page.InsertBlock(page.Count(), CreateBlock(bkSound));
    page.Block(page.Count() - 1).sound().FileName = "sounds/Ding.wav";
    page.Styles = &styles;
    page.StyleIndex = 1;
    const QString file = m_app + "/Save/" + name + ".vxe";
    EXPECT_TRUE(QDir().mkpath(m_app + "/Save"));
    EXPECT_TRUE(page.SaveBuilder(file));
    return file;
  }

  void storeEntries(const QList<tWWWServerType> &entries) {
    Registry().createKey(kProductKey);
    TServerList list;
    list.ServerList = entries;
    ASSERT_TRUE(list.SaveServerList());
  }
  tWWWServerType entryFor(const RealFtpServer &server, bool flat) const {
    tWWWServerType e;
    e.Name = "Test Server";
    e.Address = QStringLiteral("127.0.0.1:%1").arg(server.port());
    e.UserName = server.user();
    e.Password = server.password();
    e.Directory = server.uploadDir() + (flat ? "" : "/site");
    e.FlatDir = flat;
    // Nothing answers there: the check afterwards finds no web server.
    e.URL = "http://127.0.0.2:9/~me/";
    return e;
  }

  // The program's own window, on the send step with `document` open.
  void openOnSendStep(const QString &document) {
    m_frm = std::make_unique<TfrmMain>();
    m_frm->show();
    m_frm->LoadPage(document, true);
    m_frm->page.Logo = false;
    // The view step: the page's HTML in the text box with its style, as
    // the view step shows it (and as a hand edit may leave it).
    mwtest::showStep(*m_frm, stepView);
    ASSERT_EQ(m_frm->CurrentStep, stepView);
    m_frm->setHtmlText(AddBodyDef(BuildPageHTML(m_frm->page, QString()), &m_frm->styles, m_frm->page.StyleIndex));
    mwtest::showStep(*m_frm, stepSend);
    ASSERT_EQ(m_frm->CurrentStep, stepSend);
    m_actions = m_frm->findChild<TSendStepActions *>();
    ASSERT_NE(m_actions, nullptr);
  }
  SendControls send() { return m_frm->pnlSend->controls(); }
  QStringList listed() {
    QStringList out;
    for (int i = 0; i < send().lstFiles->count(); ++i) out << send().lstFiles->item(i)->text();
    return out;
  }
  QStringList messages() const {
    QStringList out;
    for (const auto &s : DialogScript::shown())
      if (s.kind == DialogScript::Shown::Kind::Message) out << s.text;
    return out;
  }
  // A click on the flashing page, then the flight and the dialog.
  void upload() {
    emit send().imgUpload->clicked();
    ASSERT_TRUE(m_frm->pnlSend->timUpload.isActive());
    // The upload, then the walk to the last step.
    ASSERT_TRUE(pumpUntil([&] {
      return !m_frm->pnlSend->timUpload.isActive() && !m_frm->StepChanging && !QApplication::activeModalWidget();
    }));
  }

  QString m_app;
  QMap<QString, QByteArray> m_files;
  QStringList m_opened;
  std::unique_ptr<TfrmMain> m_frm;
  TSendStepActions *m_actions = nullptr;
};

struct Case {
  RealFtpServer::Kind kind;
  bool flat;
};
void PrintTo(const Case &c, std::ostream *os) { *os << RealFtpServer::name(c.kind) << (c.flat ? " flat" : " folders"); }

class SendStepUpload : public SendStepInUse, public ::testing::WithParamInterface<Case> {};

}  // namespace

// The whole way from the send step: the files listed, the flight, the
// upload, "Upload Successful", the lit last step and the user's own page
// under the magnifier; every file on the server, byte for byte, under the
// names of the mode.
TEST_P(SendStepUpload, ThePageArrivesWithEveryFile) {
  RealFtpServer server(GetParam().kind);
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  const bool flat = GetParam().flat;
  storeEntries({entryFor(server, flat)});
  openOnSendStep(savePage("My Page"));
  EXPECT_EQ(send().cmbServers->currentText(), "Test Server");
  // The style names its picture in lower case; the file is found in any
  // case and goes up under the name the page asks for.
  EXPECT_EQ(listed(), (QStringList{"graphics/One.JPG", "graphics/two.gif", "sounds/Ding.wav", "backgrnd/tile.png",
                                   "My Page.html"}));
  EXPECT_TRUE(m_frm->pnlSend->timFlashPage.isActive());

  bool joyShown = false;
  whenModal<TfrmJoy>([&](TfrmJoy &joy) {
    joyShown = true;
    joy.ui().butOK->click();
  });
  upload();
  EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
  EXPECT_TRUE(joyShown);
  EXPECT_EQ(m_frm->CurrentStep, stepSent);
  EXPECT_TRUE(m_actions->PageUploaded);
  EXPECT_EQ(m_frm->WebPosition, TSendStepActions::MaxWebPosition);
  EXPECT_TRUE(send().imgYourPage->isVisible());
  EXPECT_FALSE(send().imgUpload->isVisible());
  EXPECT_EQ(send().lblMag->text(), LoadStr(5078));

  const QString root = server.uploadPath() + (flat ? "" : "/site");
  const QByteArray page = vxtest::readFile(html() + (flat ? "/My Page.nodir.html" : "/My Page.html"));
  QMap<QString, QByteArray> want{{"MyPage.html", QByteArray(page).replace("\r\n", "\n")}};
  for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
    const QString remote = it.key() == "backgrnd/Tile.png" ? "backgrnd/tile.png" : it.key();
    want[flat ? remote.section('/', 1) : remote] = it.value();
  }
  EXPECT_EQ(tree(root), want);
  if (flat) {
    EXPECT_TRUE(page.contains("SRC=\"One.JPG\"")) << page.toStdString();
    EXPECT_TRUE(page.contains("BACKGROUND=\"tile.png\"")) << page.toStdString();
  }

  // The page under the magnifier opens where the server shows it.
  emit send().imgYourPage->clicked();
  EXPECT_EQ(m_opened, QStringList{QString::fromUtf8(RedirectPage("http://127.0.0.2:9/~me/MyPage.html"))});
}

INSTANTIATE_TEST_SUITE_P(
    ServersAndModes, SendStepUpload,
    ::testing::Values(Case{RealFtpServer::Kind::Vsftpd, false}, Case{RealFtpServer::Kind::Vsftpd, true},
                      Case{RealFtpServer::Kind::Pyftpdlib, false}, Case{RealFtpServer::Kind::Pyftpdlib, true}),
    [](const auto &info) {
      return std::string(RealFtpServer::name(info.param.kind)) + (info.param.flat ? "_flat" : "_folders");
    });

// What the step tells of changes: before the first upload every file is
// new; afterwards the description says the page is live (its address a
// link) and every file is unchanged; a changed picture is marked so, and
// "Send every file" makes every row one that goes. A picture the page drops
// is stale after the next upload, and "Files No Longer Used" deletes it.
TEST_F(SendStepInUse, ChangesTheLivePageAndStaleFiles) {
  RealFtpServer server(RealFtpServer::Kind::Vsftpd);
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  publishtest::WebServer web(server.uploadPath());
  ASSERT_TRUE(web.start(why)) << why.toStdString();
  tWWWServerType e = entryFor(server, false);
  e.URL = web.url("site/");
  storeEntries({e});
  ASSERT_TRUE(WriteSetting("General", "ShowJoy", "No"));
  openOnSendStep(savePage("My Page"));
  auto tips = [&] {
    QStringList out;
    for (int i = 0; i < send().lstFiles->count(); ++i) out << send().lstFiles->item(i)->toolTip();
    return out;
  };
  EXPECT_EQ(tips(), QStringList(5, LoadStr(293)));

  upload();
  ASSERT_EQ(m_frm->CurrentStep, stepSent) << messages().join('|').toStdString();
  const QString address = web.url("site/MyPage.html");
  EXPECT_TRUE(m_actions->LiveCheck().Live()) << m_actions->LiveCheck().Text.toStdString();
  EXPECT_TRUE(send().lblUpDesc->text().contains(LoadStr(270).arg("<a href=\"" + address + "\">" + address + "</a>")))
      << send().lblUpDesc->text().toStdString();
  EXPECT_TRUE(send().lblUpDesc->text().startsWith(LoadStr(224).arg(5).arg(0) + "<br>"));
  emit send().lblUpDesc->linkActivated(address);
  EXPECT_EQ(m_opened.size(), 1);
  EXPECT_EQ(tips(), QStringList(5, LoadStr(295)));

  ASSERT_TRUE(vxtest::writeFile(html() + "/graphics/two.gif", randomBytes(7000, 20)));
  m_actions->UpdateFileList();
  EXPECT_EQ(tips(), (QStringList{LoadStr(295), LoadStr(294), LoadStr(295), LoadStr(295), LoadStr(295)}));
  send().chkSendAll->setChecked(true);
  EXPECT_FALSE(tips().contains(LoadStr(295)));
  send().chkSendAll->setChecked(false);

  // The page without the picture.
  const QByteArray text = vxtest::readFile(html() + "/My Page.html");
  ASSERT_TRUE(vxtest::writeFile(html() + "/My Page.html", QByteArray(text).replace("graphics/two.gif", "")));
  m_actions->GatherResources();
  upload();
  EXPECT_EQ(m_actions->StaleFiles(), QStringList{"graphics/two.gif"});
  EXPECT_TRUE(send().lblUpDesc->text().contains(LoadStr(296))) << send().lblUpDesc->text().toStdString();
  EXPECT_TRUE(send().lblUpDesc->text().startsWith(LoadStr(224).arg(1).arg(3))) << "only the page changed";
  bool shown = false;
  whenModal<TfrmStaleFiles>([&](TfrmStaleFiles &d) {
    shown = true;
    EXPECT_FALSE(d.ui().butDelete->isEnabled());  // nothing ticked
    d.ui().lstStale->item(0)->setCheckState(Qt::Checked);
    d.ui().butDelete->click();
    // The deletion runs on from here; the list is open again once it is over.
    EXPECT_TRUE(vxtest::waitUntil([&] { return d.ui().lstStale->isEnabled(); }, "the ticked files to be deleted"));
    EXPECT_EQ(d.ui().lblStatus->text(), LoadStr(303));
    EXPECT_EQ(d.ui().lstStale->count(), 0);
    d.ui().butClose->click();
  });
  emit send().lblUpDesc->linkActivated("#stale");
  EXPECT_TRUE(shown);
  EXPECT_FALSE(QFileInfo::exists(server.uploadPath() + "/site/graphics/two.gif"));
  EXPECT_TRUE(m_actions->StaleFiles().isEmpty());
  EXPECT_FALSE(send().lblUpDesc->text().contains(LoadStr(296)));

  // Back on the step, its own words again.
  mwtest::showStep(*m_frm, stepView);
  mwtest::showStep(*m_frm, stepSend);
  EXPECT_EQ(send().lblUpDesc->text(), LoadStr(5004));
}

// A failed upload has said why in the dialog; the flashing page comes back
// to try again, the step stays, and the own page stays out of the web.
TEST_F(SendStepInUse, AFailedUploadOffersTheFlashingPageAgain) {
  RealFtpServer server(RealFtpServer::Kind::Pyftpdlib);
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  tWWWServerType e = entryFor(server, false);
  e.Password = "wrong";
  storeEntries({e});
  openOnSendStep(savePage("Fails"));
  upload();
  EXPECT_EQ(messages(), QStringList{LoadStr(212)});
  EXPECT_EQ(m_frm->CurrentStep, stepSend);
  EXPECT_FALSE(m_actions->PageUploaded);
  EXPECT_TRUE(send().imgUpload->isVisible());
}

// An entry kept without its password asks for it; "Remember" keeps it in
// the list and, sealed, in the store.
TEST_F(SendStepInUse, ARememberedPasswordIsKept) {
  RealFtpServer server(RealFtpServer::Kind::Pyftpdlib);
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  tWWWServerType e = entryFor(server, false);
  e.Password.clear();
  storeEntries({e});
  ASSERT_TRUE(WriteSetting("General", "ShowJoy", "No"));
  openOnSendStep(savePage("Remember"));
  whenModal<TfrmPassword>([&](TfrmPassword &p) {
    p.ui().txtPassword->setText(server.password());
    p.ui().chkRemember->setChecked(true);
    p.ui().butOK->click();
  });
  upload();
  EXPECT_EQ(m_frm->CurrentStep, stepSent);
  EXPECT_EQ(m_actions->Servers().ServerList[0].Password, server.password());
  EXPECT_EQ(TServerList::ReadServerEntry("Test Server").Password, server.password());
  EXPECT_FALSE(vxtest::readFile(Registry::defaultFilePath()).contains(server.password().toUtf8()));
}

// A server whose certificate nobody vouches for is asked about once: the
// trusted fingerprint, and TLS required from then on, stay with the entry,
// so the next upload from the same step asks nothing.
TEST_F(SendStepInUse, ATrustedCertificateIsAskedAboutOnce) {
  const ftptest::TestCertificates &c = ftptest::TestCertificates::get();
  RealFtpServer server(RealFtpServer::Kind::Vsftpd);
  QString why;
  ASSERT_TRUE(ftptest::startWithTls(server, c.selfSigned, why)) << why.toStdString();
  storeEntries({entryFor(server, true)});
  ASSERT_TRUE(WriteSetting("General", "ShowJoy", "No"));
  openOnSendStep(savePage("Secure"));
  DialogScript::answerMessage(mrYes);
  upload();
  EXPECT_EQ(m_frm->CurrentStep, stepSent) << messages().join('|').toStdString();
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].contains(c.selfSigned.fingerprint));
  const tWWWServerType &kept = m_actions->Servers().ServerList[0];
  EXPECT_EQ(kept.TrustedCertificate, c.selfSigned.fingerprint);
  EXPECT_EQ(kept.TLS, "require");
  mwtest::showStep(*m_frm, stepSend);
  ASSERT_EQ(m_frm->CurrentStep, stepSend);
  upload();
  EXPECT_EQ(messages().size(), 1) << messages().join('|').toStdString();
  EXPECT_EQ(TServerList::ReadServerEntry("Test Server").TrustedCertificate, c.selfSigned.fingerprint);
}

// The choice: named entries in list order; the remembered server without
// regard to case, else the first; a pick by the user is remembered. No
// server at all: message 35 and nothing starts.
TEST_F(SendStepInUse, ServerChoice) {
  tWWWServerType a, b;
  a.Name = "Alpha";
  b.Name = "Beta";
  storeEntries({a, b});
  ASSERT_TRUE(WriteLastServer("BETA"));
  const QString doc = savePage("Choice");
  openOnSendStep(doc);
  EXPECT_EQ(send().cmbServers->count(), 2);
  EXPECT_EQ(send().cmbServers->currentText(), "Beta");
  send().cmbServers->setCurrentIndex(0);
  emit send().cmbServers->activated(0);
  EXPECT_EQ(ReadLastServer(), "Alpha");
  ASSERT_TRUE(WriteLastServer("Gone"));
  m_actions->ShowServers();
  EXPECT_EQ(send().cmbServers->currentText(), "Alpha");

  m_actions->Servers().ServerList.clear();
  m_actions->ShowServers();
  emit send().imgUpload->clicked();
  EXPECT_EQ(messages(), QStringList{LoadStr(35)});
  EXPECT_FALSE(m_frm->pnlSend->timUpload.isActive());
}

// An entry added from the command line while the window is open (as
// scripts/demo-server does) is offered the next time the send step shows,
// and the wizard's save keeps it.
TEST_F(SendStepInUse, AnEntryAddedMeanwhileIsOfferedAndKept) {
  tWWWServerType a;
  a.Name = "Alpha";
  storeEntries({a});
  openOnSendStep(savePage("Meanwhile"));
  ASSERT_EQ(send().cmbServers->count(), 1);

  TServerList outside;
  outside.LoadServerList();
  tWWWServerType b;
  b.Name = "Local test server";
  b.Address = "127.0.0.1:2121";
  outside.ServerList.append(b);
  ASSERT_TRUE(outside.SaveServerList());

  mwtest::showStep(*m_frm, stepView);
  mwtest::showStep(*m_frm, stepSend);
  ASSERT_EQ(m_frm->CurrentStep, stepSend);
  EXPECT_EQ(send().cmbServers->count(), 2);

  // Added while the send step shows: the wizard starts from the stored
  // list, and deleting another entry there leaves this one stored.
  tWWWServerType c;
  c.Name = "Gamma";
  outside.ServerList.append(c);
  ASSERT_TRUE(outside.SaveServerList());
  whenModal<TfrmServerWizard>([&](TfrmServerWizard &w) {
    QStringList names;
    for (const tWWWServerType &e : w.WorkingList()) names << e.Name;
    EXPECT_EQ(names, QStringList({"Alpha", "Local test server", "Gamma"}));
    w.ui().RadioButton3->setChecked(true);
    w.NextButtClick();
    w.ui().lstServers->setCurrentRow(0);
    w.ui().butDelete->click();
    DialogScript::answerMessage(mrYes);
    w.FinishButtClick();
  });
  send().spdEditWWW->click();
  TServerList stored;
  stored.LoadServerList();
  QStringList names;
  for (const tWWWServerType &e : stored.ServerList) names << e.Name;
  EXPECT_EQ(names, QStringList({"Local test server", "Gamma"})) << messages().join('|').toStdString();
}

// A file the page names outside the HTML folder is listed as not sent, with
// the reason; the page goes without it, and the upload succeeds.
TEST_F(SendStepInUse, FilesThatWillNotBeSentSaySo) {
  RealFtpServer server(RealFtpServer::Kind::Pyftpdlib);
  QString why;
  ASSERT_TRUE(server.start(why)) << why.toStdString();
  storeEntries({entryFor(server, false)});
  ASSERT_TRUE(WriteSetting("General", "ShowJoy", "No"));
  const QString doc = savePage("Outside");
  openOnSendStep(doc);
  ASSERT_TRUE(vxtest::writeFile(m_app + "/secret.txt", "TOP SECRET"));
  ASSERT_TRUE(vxtest::writeFile(html() + "/Outside.html", "<IMG SRC=\"../secret.txt\"><IMG SRC=\"graphics/two.gif\">"));
  m_actions->GatherResources();
  m_actions->UpdateFileList();
  EXPECT_EQ(listed(), (QStringList{LoadStr(217).arg("../secret.txt", LoadStr(214)), "graphics/two.gif", "Outside.html"}));

  upload();
  EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
  EXPECT_EQ(m_frm->CurrentStep, stepSent);
  EXPECT_EQ(tree(server.uploadPath() + "/site").keys(), (QStringList{"Outside.html", "graphics/two.gif"}));
  EXPECT_EQ(listed().first(), LoadStr(217).arg("../secret.txt", LoadStr(214))) << "still listed as not sent";
}

// Turning the web: before any upload the magnifier cycles through the four
// pages of others (left once from the start shows the maker's page); after
// one the user's own page is the fifth. Its picture does nothing before.
TEST_F(SendStepInUse, TurningTheWeb) {
  tWWWServerType a;
  a.Name = "Alpha";
  a.URL = "http://127.0.0.1:9/pages/";
  storeEntries({a});
  openOnSendStep(savePage("Web Turns"));
  auto turn = [&](bool left) {
    (left ? m_actions->imgUploadLeftClick() : m_actions->imgUploadRightClick());
    for (int tick = 0; tick < 5; ++tick) m_actions->timWebAnTimer();
    EXPECT_FALSE(m_frm->pnlSend->timWebAn.isActive());
    return m_frm->WebPosition;
  };
  EXPECT_EQ(turn(true), 3);
  EXPECT_TRUE(send().imgVantPage->isVisible());
  EXPECT_EQ(send().lblMag->text(), LoadStr(5077) + " Vantrel");
  EXPECT_EQ(turn(false), 0);
  EXPECT_EQ(send().lblMag->text(), LoadStr(5077) + " " + TSendStepActions::PartnerName(1));
  for (int want : {1, 2, 3, 0}) EXPECT_EQ(turn(false), want);
  emit send().imgYourPage->clicked();
  EXPECT_TRUE(m_opened.isEmpty());
  emit send().imgVantPage->clicked();
  EXPECT_EQ(m_opened, QStringList{QString::fromUtf8(RedirectPage(MakerSiteURL()))});

  m_actions->PageUploaded = true;
  for (int want : {1, 2, 3, 4, 0}) EXPECT_EQ(turn(false), want);
  EXPECT_EQ(turn(true), 4);
  EXPECT_TRUE(send().imgYourPage->isVisible());
  EXPECT_EQ(m_actions->YourPageAddress(), "http://127.0.0.1:9/pages/WebTurns.html");
}

// The upload dialog against vsftpd: its status line, progress, messages,
// the password box, Cancel; and the Upload Successful dialog.
#include "app/Settings.h"
#include "app/Strings.h"
#include "desktop/MessageBox.h"
#include "platform/FileLock.h"
#include "platform/SafeFile.h"
#include "publish/PublishJournal.h"
#include "platform/Registry.h"
#include "publish/ui/Joy.h"
#include "publish/ui/PasswordPrompt.h"
#include "publish/ui/Upload.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/ftp/support/TestCertificates.h"
#include "tests/publish/support/Files.h"
#include "tests/ftp/support/FtpTestSupport.h"
#include "tests/publish/support/WebServer.h"
#include "tests/publish/ui/WhenModal.h"
#include "tests/support/TestSupport.h"
#include "ui_joy.h"
#include "ui_passwordprompt.h"
#include "ui_upload.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

using namespace vx;
using ftptest::RealFtpServer;

namespace {

class UploadDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    ASSERT_TRUE(m_server.start(why)) << why.toStdString();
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

  void fill(TfrmUpload &dlg, const QString &password) {
    dlg.ServerEntry.Name = "Test";
    dlg.ServerEntry.Address = QStringLiteral("127.0.0.1:%1").arg(m_server.port());
    dlg.ServerEntry.UserName = m_server.user();
    dlg.ServerEntry.Password = password;
    dlg.ServerEntry.Directory = m_server.uploadDir();
    dlg.PageFile = m_html + "/Page.html";
    dlg.HtmlFolder = m_html;
    dlg.Resources = GatherResourcesFromFile(dlg.PageFile);
  }

  QStringList messages() const {
    QStringList out;
    for (const auto &s : DialogScript::shown())
      if (s.kind == DialogScript::Shown::Kind::Message) out.append(s.text);
    return out;
  }

  RealFtpServer m_server{RealFtpServer::Kind::Vsftpd};
  QString m_html;
};

}  // namespace

// The dialog's look at rest, and a whole upload: no message, the status
// ends on "Upload Completed.", the bar full, Succeeded.
TEST_F(UploadDialog, UploadsAndReportsSuccess) {
  auto dlg = std::make_unique<TfrmUpload>();
  EXPECT_EQ(dlg->size(), QSize(349, 188));
  EXPECT_EQ(dlg->windowTitle(), LoadStr(200));
  EXPECT_EQ(dlg->ui().butCancel->text(), LoadStr(7));
  EXPECT_FALSE(dlg->ui().animProgress->pixmap().isNull());
  fill(*dlg, m_server.password());
  dlg->ShowModal();
  EXPECT_TRUE(dlg->Succeeded);
  EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
  EXPECT_EQ(dlg->ui().lblFTPStatus->text(), " " + LoadStr(211) + ' ' + LoadStr(224).arg(2).arg(0));
  EXPECT_EQ(dlg->ui().pbProgress->value(), dlg->ui().pbProgress->maximum());
  EXPECT_EQ(vxtest::readFile(m_server.uploadPath() + "/graphics/a.gif"), QByteArray("GIF89a"));
}

// A refused login shows message 212 once and fails.
TEST_F(UploadDialog, RefusedLoginShowsOneMessage) {
  auto dlg = std::make_unique<TfrmUpload>();
  fill(*dlg, "not-the-password");
  dlg->ShowModal();
  EXPECT_FALSE(dlg->Succeeded);
  EXPECT_EQ(messages(), QStringList{LoadStr(212)});
}

// An entry without its password asks for it; "Remember" hands it back to
// be kept; cancelling the box cancels the upload without a message.
TEST_F(UploadDialog, AsksForAMissingPassword) {
  QString remembered;
  {
    auto dlg = std::make_unique<TfrmUpload>();
    fill(*dlg, QString());
    dlg->OnRememberPassword = [&](const QString &pw) { remembered = pw; };
    QString prompt;
    publishtest::whenModal<TfrmPassword>([&](TfrmPassword &p) {
      prompt = p.ui().lblPrompt->text();
      EXPECT_EQ(p.ui().txtPassword->echoMode(), QLineEdit::Password);
      p.ui().txtPassword->setText(m_server.password());
      p.ui().chkRemember->setChecked(true);
      p.ui().butOK->click();
    });
    dlg->ShowModal();
    EXPECT_TRUE(dlg->Succeeded);
    EXPECT_EQ(remembered, m_server.password());
    EXPECT_EQ(prompt, LoadStr(219).arg(m_server.user(), dlg->ServerEntry.Address));
    EXPECT_FALSE(prompt.contains(m_server.password()));
  }
  {
    // Stored, but sealed under a key this computer cannot use: the box
    // says so first, and grows to hold it.
    auto dlg = std::make_unique<TfrmUpload>();
    fill(*dlg, QString());
    dlg->ServerEntry.UnopenedPassword = "vxp1:sealed-elsewhere";
    QString prompt;
    publishtest::whenModal<TfrmPassword>([&](TfrmPassword &p) {
      prompt = p.ui().lblPrompt->text();
      EXPECT_LE(p.ui().lblPrompt->geometry().bottom(), p.ui().txtPassword->y());
      EXPECT_LE(p.ui().butOK->geometry().bottom(), p.height());
      if (const QString shot = qEnvironmentVariable("VX_SHOT_DIR"); !shot.isEmpty())
        p.grab().save(shot + "/unopened-password.png");
      p.ui().txtPassword->setText(m_server.password());
      p.ui().butOK->click();
    });
    dlg->ShowModal();
    EXPECT_TRUE(dlg->Succeeded);
    EXPECT_EQ(prompt, LoadStr(335) + "\n" + LoadStr(219).arg(m_server.user(), dlg->ServerEntry.Address));
  }
  auto dlg = std::make_unique<TfrmUpload>();
  fill(*dlg, QString());
  publishtest::whenModal<TfrmPassword>([](TfrmPassword &p) { p.ui().butCancel->click(); });
  dlg->ShowModal();
  EXPECT_FALSE(dlg->Succeeded);
  EXPECT_TRUE(dlg->Cancelled());
  EXPECT_TRUE(messages().isEmpty());
}

// Cancel while a file is on its way: the dialog closes at once, quietly,
// and the upload does not count.
TEST_F(UploadDialog, CancelDuringATransfer) {
  ASSERT_TRUE(vxtest::writeFile(m_html + "/graphics/a.gif", publishtest::randomBytes(64 << 20, 7)));
  auto dlg = std::make_unique<TfrmUpload>();
  fill(*dlg, m_server.password());
  QTimer poll;
  int seenMoving = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const QProgressBar *bar = dlg->ui().pbProgress;
    // Inside the big picture, the first of the two files (the bar counts
    // thousandths of the bytes that go): the page after it is too small
    // for a timer to catch it on the way.
    if (bar->value() > 0 && bar->value() < 990) {
      seenMoving = bar->value();
      poll.stop();
      dlg->ui().butCancel->click();
    }
  });
  poll.start(1);
  dlg->ShowModal();
  EXPECT_GT(seenMoving, 0);
  EXPECT_FALSE(dlg->Succeeded);
  EXPECT_TRUE(dlg->Cancelled());
  EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
  EXPECT_EQ(dlg->ui().lblFTPStatus->text().trimmed(), LoadStr(203).trimmed());
  EXPECT_FALSE(dlg->run().ftp().Connected());
}

// Cancel at the other moments an upload waits: for a server that never
// greets, while the files are put in place (which it lets finish: the upload
// counts), and for a Web server that never answers (the files are there:
// it counts too). Each closes the dialog soon and without a message.
TEST_F(UploadDialog, CancelAtEveryMomentClosesSoonAndQuietly) {
  const ftptest::SilentPort silent;
  publishtest::WebServer web(m_html);
  QString why;
  ASSERT_TRUE(web.start(why)) << why.toStdString();
  const struct {
    const char *name;
    int status;
    bool succeeded;
  } moments[] = {
      {"connecting to a server that never greets", 204, false},
      {"putting the files in place", 281, true},
      {"looking at the page on the Web", 277, true},
  };
  for (const auto &m : moments) {
    SCOPED_TRACE(m.name);
    DialogScript::clearShown();
    auto dlg = std::make_unique<TfrmUpload>();
    fill(*dlg, m_server.password());
    if (m.status == 204) dlg->ServerEntry.Address = QStringLiteral("127.0.0.1:%1").arg(silent.port());
    if (m.status == 277) dlg->ServerEntry.URL = web.url("silent/");
    bool clicked = false;
    QObject::connect(&dlg->run(), &TUploadRun::status, dlg.get(), [&](const QString &text) {
      if (clicked || !text.startsWith(LoadStr(m.status).section(QLatin1Char('%'), 0, 0))) return;
      clicked = true;
      dlg->ui().butCancel->click();
    });
    QElapsedTimer clock;
    clock.start();
    dlg->ShowModal();
    EXPECT_TRUE(clicked);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(dlg->Succeeded, m.succeeded);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_FALSE(dlg->run().ftp().Connected());
  }
}

// Another upload to the same server holds its entry: the status line says
// the dialog waits, nothing is sent meanwhile, and Cancel ends the wait.
TEST_F(UploadDialog, WaitsForAnotherUploadToTheServerUntilCancelled) {
  auto dlg = std::make_unique<TfrmUpload>();
  fill(*dlg, m_server.password());
  ASSERT_TRUE(MakeFolderPath(TPublishJournal::Folder(), 0700));
  const FileLock other(TPublishJournal::FileNameFor(dlg->ServerEntry.Name) + ".lock");
  ASSERT_TRUE(other.ok());
  QTimer poll;
  bool waited = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (dlg->ui().lblFTPStatus->text().trimmed() != LoadStr(353)) return;
    waited = true;
    poll.stop();
    dlg->ui().butCancel->click();
  });
  poll.start(5);
  dlg->ShowModal();
  EXPECT_TRUE(waited);
  EXPECT_FALSE(dlg->Succeeded);
  EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
  EXPECT_FALSE(QFileInfo::exists(m_server.uploadPath() + "/graphics/a.gif"));
}

// A certificate that nobody vouches for is put to the user in a question
// that shows what it is made out to and its fingerprint; Yes uploads, and
// the entry's owner learns the fingerprint to keep.
TEST(UploadDialogTls, ShowsTheCertificateAndUploadsWhenTrusted) {
  const ftptest::TestCertificates &c = ftptest::TestCertificates::get();
  RealFtpServer server(RealFtpServer::Kind::Vsftpd);
  QString why;
  ASSERT_TRUE(ftptest::startWithTls(server, c.selfSigned, why)) << why.toStdString();
  const QString html = vxtest::scratchDir() + "/tls-dialog";
  ASSERT_TRUE(vxtest::writeFile(html + "/Page.html", "<P>secure</P>\r\n"));
  DialogScript::install();
  DialogScript::answerMessage(mrYes);
  {
    TfrmUpload dlg;
    dlg.ServerEntry.Name = "Secure dialog";
    dlg.ServerEntry.Address = QStringLiteral("127.0.0.1:%1").arg(server.port());
    dlg.ServerEntry.UserName = server.user();
    dlg.ServerEntry.Password = server.password();
    dlg.ServerEntry.Directory = server.uploadDir();
    dlg.PageFile = html + "/Page.html";
    dlg.HtmlFolder = html;
    dlg.ShowModal();
    EXPECT_TRUE(dlg.Succeeded);
    EXPECT_EQ(dlg.run().ServerEntry.TrustedCertificate, c.selfSigned.fingerprint);
  }
  ASSERT_EQ(DialogScript::shown().size(), 1);
  const DialogScript::Shown &asked = DialogScript::shown().first();
  EXPECT_EQ(asked.caption, LoadStr(240));
  EXPECT_EQ(asked.type, MsgType::Warning);
  EXPECT_EQ(asked.buttons, mbYesNo | mbDefaultNo) << "trust is never what Enter says";
  EXPECT_TRUE(asked.text.contains("Made out to: O = Vornix Test, CN = self")) << asked.text.toStdString();
  EXPECT_TRUE(asked.text.contains(c.selfSigned.fingerprint));
  EXPECT_TRUE(asked.text.endsWith(LoadStr(244)));
  EXPECT_EQ(vxtest::readFile(server.uploadPath() + "/Page.html"), QByteArray("<P>secure</P>\n"));
  DialogScript::uninstall();
  EXPECT_EQ(QApplication::topLevelWidgets().size(), 0) << "a window was left behind";
}

// OK with the box ticked switches the dialog off; the close box writes
// nothing.
TEST(JoyDialog, DontShowAgain) {
  QFile::remove(Registry::defaultFilePath());
  ASSERT_TRUE(Registry().createKey(kProductKey));
  {
    TfrmJoy joy;
    EXPECT_EQ(joy.size(), QSize(476, 264));
    EXPECT_EQ(joy.windowTitle(), LoadStr(1000));
    EXPECT_EQ(joy.ui().lbl2->text(), LoadStr(1002));
    EXPECT_FALSE(joy.ui().imgJoy->pixmap().isNull());
    joy.ui().chkShow->setChecked(true);
    QCloseEvent close;
    QCoreApplication::sendEvent(&joy, &close);
  }
  EXPECT_TRUE(TfrmJoy::Wanted());
  EXPECT_EQ(ReadSetting("General", "ShowJoy"), "ERROR");
  {
    TfrmJoy joy;
    joy.ui().butOK->click();
  }
  EXPECT_TRUE(TfrmJoy::Wanted());
  {
    TfrmJoy joy;
    joy.ui().chkShow->setChecked(true);
    joy.ui().butOK->click();
  }
  EXPECT_FALSE(TfrmJoy::Wanted());
  EXPECT_EQ(ReadSetting("General", "ShowJoy"), "No");
}

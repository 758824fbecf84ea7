// The publishing windows for the screenshot tool: the send step with a
// server chosen and its files listed, every page of the server wizard, the
// upload dialog in the middle of a transfer, and Upload Successful.

#include "tools/screenshots/PublishShots.h"

#include "app/Strings.h"
#include "desktop/MessageBox.h"
#include "document/PageHTML.h"
#include "platform/SafeFile.h"
#include "publish/FileDigest.h"
#include "publish/PublishJournal.h"
#include "publish/ServerList.h"
#include "publish/ui/Joy.h"
#include "publish/ui/PasswordPrompt.h"
#include "publish/ui/ServerWizard.h"
#include "publish/ui/StaleFiles.h"
#include "publish/ui/Upload.h"
#include "ui_serverwizard.h"
#include "ui_stalefiles.h"
#include "ui_upload.h"
#include "tools/screenshots/Steps.h"
#include "window/MainWindow.h"
#include "window/PictureBox.h"
#include "window/SendStep.h"
#include "window/SendStepActions.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>

namespace vx {

bool SavePublishShots(TfrmMain &frm, const std::function<bool(QWidget *, const char *)> &save) {
  bool ok = true;
  auto *actions = frm.findChild<TSendStepActions *>();
  if (!actions) return false;
  TServerList &servers = actions->Servers();
  servers.LoadISPList();
  tWWWServerType home;
  home.Name = QStringLiteral("My Web Server");
  home.Address = QStringLiteral("ftp.example.com");
  home.UserName = QStringLiteral("me");
  home.Directory = QStringLiteral("public_html");
  home.URL = QStringLiteral("http://www.example.com/~me/");
  tWWWServerType test = home;
  test.Name = QStringLiteral("Local test server");
  test.Address = QStringLiteral("127.0.0.1:2121");
  test.Directory.clear();
  servers.ServerList = {home, test};
  actions->ShowServers();
  // The page's HTML file as the save before the step writes it.
  WriteFileAtomically(PageHTMLFileName(frm.page), frm.htmlText());
  actions->GatherResources();
  actions->UpdateFileList();
  ok &= save(&frm, "step3-send-server");

  // Sent before: the files the server has are listed quieter; one picture
  // has changed since, and the page is new there.
  {
    TPublishJournal journal(home);
    const QList<ResourceDetail> &files = actions->Resources();
    for (qsizetype i = 0; i < files.size(); ++i) {
      const TFileDigest d = DigestFile(files[i].LocalPath, false);
      journal.Files[QString::fromUtf8(files[i].Reference)] = {d.Size, d.Modified, i == 1 ? QByteArray(64, '0') : d.Sha256,
                                                                {QStringLiteral("vx-screenshot.html")}};
    }
    journal.Save();
    actions->UpdateFileList();
    ok &= save(&frm, "step3-send-changes");
    QFile::remove(journal.FileName());
  }

  // The page on its way into the web, half-way.
  actions->UploadFrame = 0;
  for (int tick = 0; tick < 5; ++tick) actions->timUploadTimer();
  ok &= save(&frm, "step3-send-flight");
  actions->UploadFrame = 0;
  TryDrawBitmap(*frm.pnlSend->controls().imgWebBack, QStringLiteral("Web_Back"));

  // After an upload: the last step lit, the user's page under the glass.
  actions->PageUploaded = true;
  frm.WebPosition = TSendStepActions::MaxWebPosition;
  ShowStepForShot(frm, stepSent);
  actions->DisplayMagnifier();
  ok &= save(&frm, "step4-sent");
  // What the upload found: the page on the Web, and two files no page uses.
  TLiveCheckResult live;
  live.Result = TLiveCheckResult::Outcome::Live;
  live.Address = QStringLiteral("http://www.example.com/~me/vx-screenshot.html");
  live.Text = LoadStr(270).arg(live.Address);
  const QStringList stale{QStringLiteral("graphics/old-photo.jpg"), QStringLiteral("sounds/tune.wav")};
  actions->SetPublishResult(live, stale, home, LoadStr(224).arg(2).arg(2));
  actions->ShowPublishResult();
  ok &= save(&frm, "step4-sent-live");
  // The page is live, but a picture it names has gone from the server.
  TLiveCheckResult missing = live;
  missing.Result = TLiveCheckResult::Outcome::FilesMissing;
  missing.Missing = {QStringLiteral("graphics/family.jpg")};
  missing.Text = TLiveCheck::MissingText(live.Address, missing.Missing);
  actions->SetPublishResult(missing, {}, home, LoadStr(224).arg(0).arg(4));
  actions->ShowPublishResult();
  ok &= save(&frm, "step4-sent-missing");
  {
    TfrmStaleFiles dialog(&frm);
    dialog.StaleFiles = stale;
    dialog.show();
    dialog.ui().lstStale->item(0)->setCheckState(Qt::Checked);
    ok &= save(&dialog, "stale-files");
    dialog.hide();
  }
  frm.pnlSend->showDescription();
  frm.pnlSend->controls().imgUpload->show();

  // Every page of the wizard, with a preset chosen where it shows.
  {
    TfrmServerWizard wizard(servers, &frm);
    Ui::TfrmServerWizard &u = wizard.ui();
    wizard.show();
    ok &= save(&wizard, "wizard-1-welcome");
    wizard.NextButtClick();
    u.cmbServerType->setCurrentIndex(1);
    ok &= save(&wizard, "wizard-2-provider");
    wizard.NextButtClick();
    u.txtAddress->setText(QStringLiteral("ftp.my-family.example"));
    u.txtLogin->setText(QStringLiteral("family"));
    u.txtPassword->setText(QStringLiteral("secret"));
    ok &= save(&wizard, "wizard-3-details");
    u.butAdvanced->click();
    ok &= save(&wizard, "wizard-4-advanced");
    // The same account reached by SFTP: the port follows.
    for (int i = 0; i < 2; ++i) wizard.BackButtClick();
    u.cmbServerType->setCurrentIndex(0);
    u.cmbProtocol->setCurrentIndex(2);
    emit u.cmbProtocol->activated(2);
    ok &= save(&wizard, "wizard-2-provider-sftp");
    wizard.NextButtClick();
    u.txtAddress->setText(QStringLiteral("sftp.my-family.example"));
    ok &= save(&wizard, "wizard-3-details-sftp");
    for (int i = 0; i < 2; ++i) wizard.BackButtClick();
    u.RadioButton2->setChecked(true);
    wizard.NextButtClick();
    u.lstServers->setCurrentRow(0);
    ok &= save(&wizard, "wizard-5-modify");
    wizard.BackButtClick();
    u.RadioButton3->setChecked(true);
    wizard.NextButtClick();
    ok &= save(&wizard, "wizard-6-delete");
    wizard.hide();
  }

  // The upload dialog as it looks half-way: a later frame of its
  // animation, the bar moving, the status line. It is not run.
  {
    TfrmUpload upload(&frm);
    Ui::TfrmUpload &u = upload.ui();
    u.pbProgress->setMaximum(500);
    u.pbProgress->setValue(230);
    u.lblFTPStatus->setText(QLatin1Char(' ') + LoadStr(207));
    upload.show();
    const QPixmap frame(QStringLiteral(":/vx/anim/ProgressAvi_07.png"));
    if (!frame.isNull()) u.animProgress->setPixmap(frame);
    ok &= save(&upload, "upload-transfer");
    upload.hide();
  }

  // The questions of an SFTP connection: a server key met for the first
  // time (a message box, grabbed once up), and a key's passphrase.
  {
    HostKeyQuestion q;
    q.host = QStringLiteral("sftp.my-family.example");
    QByteArray blob("\0\0\0\x0bssh-ed25519\0\0\0\x20", 19);
    for (int i = 0; i < 32; ++i) blob.append(static_cast<char>(i * 37 + 11));
    q.key.blob = blob;
    q.knownHostsFile = QDir::homePath() + QStringLiteral("/.ssh/known_hosts");
    QTimer::singleShot(300, [&] {
      if (auto *box = QApplication::activeModalWidget()) {
        ok &= save(box, "upload-hostkey-question");
        box->close();
      }
    });
    MessageDlg(TUploadRun::HostKeyQuestionText(q), MsgType::Warning, mbYesNo, 0, LoadStr(310));
    TfrmPassword passphrase(&frm);
    passphrase.SetKeyFile(QDir::homePath() + QStringLiteral("/.ssh/id_ed25519"), false);
    passphrase.show();
    ok &= save(&passphrase, "upload-passphrase");
    passphrase.hide();
    TfrmPassword password(&frm);
    password.SetAccount(QStringLiteral("me"), QStringLiteral("ftp.example.com"), LoadStr(335));
    password.show();
    ok &= save(&password, "upload-password");
    password.hide();
  }

  TfrmJoy joy(&frm);
  joy.show();
  ok &= save(&joy, "upload-successful");
  joy.hide();
  return ok;
}

}  // namespace vx

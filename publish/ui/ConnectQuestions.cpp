#include "publish/ui/ConnectQuestions.h"

#include "app/Strings.h"
#include "platform/MessageBox.h"
#include "publish/ui/PasswordPrompt.h"

#include <QPointer>
#include <QWidget>

namespace vx {

void AskConnectQuestions(TUploadRun &run, QWidget *parent, const tWWWServerType &entry,
                         std::function<std::optional<QString>()> password) {
  const QString address = entry.Address;
  // Warnings with Yes and No: the user decides, seeing what it is. Trust is
  // never the default, so Enter pressed by habit declines.
  run.OnCertificateQuestion = [address](const TlsCertificate &certificate, bool changed) {
    return MessageDlg(TUploadRun::CertificateQuestion(address, certificate, changed), MsgType::Warning, mbYesNo | mbDefaultNo, 0,
                      LoadStr(240)) == mrYes;
  };
  run.OnHostKeyQuestion = [](const HostKeyQuestion &question) {
    return MessageDlg(TUploadRun::HostKeyQuestionText(question), MsgType::Warning, mbYesNo | mbDefaultNo, 0,
                      LoadStr(310)) == mrYes;
  };
  QPointer<QWidget> owner(parent);
  run.OnPassphrase = [owner](const QString &keyFile, bool again) -> std::optional<QString> {
    TfrmPassword prompt(owner);
    prompt.SetKeyFile(keyFile, again);
    if (prompt.exec() != QDialog::Accepted) return std::nullopt;
    return prompt.Password();
  };
  run.OnPasswordQuestion = std::move(password);
}

void ForgetConnectQuestions(TUploadRun &run) {
  run.OnCertificateQuestion = nullptr;
  run.OnHostKeyQuestion = nullptr;
  run.OnPassphrase = nullptr;
  run.OnPasswordQuestion = nullptr;
}

}  // namespace vx

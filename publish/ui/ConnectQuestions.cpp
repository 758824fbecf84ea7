#include "publish/ui/ConnectQuestions.h"

#include "app/Strings.h"
#include "desktop/MessageBox.h"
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
  // What the user must read, as a plain message; a server refused because
  // its key changed or was revoked is a warning, as the trust question is.
  run.OnMessage = [&run](const QString &text) {
    const SshError why = IsSftpEntry(run.ServerEntry) ? run.sftp().LastError() : SshError::None;
    if (why == SshError::HostKeyChanged || why == SshError::HostKeyRevoked)
      MessageDlg(text, MsgType::Warning, mbOK);
    else
      ShowMessage(text);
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
  run.OnMessage = nullptr;
  run.OnCertificateQuestion = nullptr;
  run.OnHostKeyQuestion = nullptr;
  run.OnPassphrase = nullptr;
  run.OnPasswordQuestion = nullptr;
}

}  // namespace vx

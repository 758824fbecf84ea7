/*
 * Turns the four question signals of an upload run into dialogs and hands each reply back to the
 * run. A slot opens its box or prompt and returns at once; the answer reaches the run later, from
 * the callback that runs when the dialog closes. The parent widget is the context of the
 * connections, so they end with it. The callbacks hold a bare pointer to the run, which therefore
 * has to outlive a dialog that is still open.
 */
#include "publish/ui/ConnectQuestions.h"

#include "app/Strings.h"
#include "desktop/MessageBox.h"
#include "publish/ui/PasswordPrompt.h"

#include <QWidget>

namespace vx {

void OpenPrompt(TfrmPassword *prompt, std::function<void(TfrmPassword *)> answered) {
  prompt->setAttribute(Qt::WA_DeleteOnClose);
  // The prompt deletes itself after closing, so whatever is wanted from it has to be read inside
  // this callback.
  QObject::connect(prompt, &QDialog::finished, prompt,
                   [prompt, answered](int result) { answered(result == QDialog::Accepted ? prompt : nullptr); });
  prompt->open();
}

void AskConnectQuestions(TUploadRun &run, QWidget *parent, std::function<void(PasswordAnswer)> askPassword) {
  const QString address = run.ServerEntry.Address;
  TUploadRun *r = &run;
  // Warnings with Yes and No: the user decides, seeing what it is. Trust is
  // never the default, so Enter pressed by habit declines.
  QObject::connect(&run, &TUploadRun::certificateQuestion, parent, [r, parent, address](const TlsCertificate &c, bool changed) {
    AskMessage(parent, TUploadRun::CertificateQuestion(address, c, changed), MsgType::Warning, mbYesNo | mbDefaultNo,
               [r](int answer) { r->AnswerCertificate(answer == mrYes); }, LoadStr(240));
  });
  QObject::connect(&run, &TUploadRun::hostKeyQuestion, parent, [r, parent](const HostKeyQuestion &q) {
    AskMessage(parent, TUploadRun::HostKeyQuestionText(q), MsgType::Warning, mbYesNo | mbDefaultNo,
               [r](int answer) { r->AnswerHostKey(answer == mrYes); }, LoadStr(310));
  });
  QObject::connect(&run, &TUploadRun::passphraseQuestion, parent, [r, parent](const QString &keyFile, bool again) {
    auto *prompt = new TfrmPassword(parent);
    prompt->SetKeyFile(keyFile, again);
    OpenPrompt(prompt, [r](TfrmPassword *given) {
      // Cancel gives nullopt, which is not the same as an empty passphrase confirmed with OK.
      r->AnswerPassphrase(given ? std::optional<QString>(given->Password()) : std::nullopt);
    });
  });
  QObject::connect(&run, &TUploadRun::passwordQuestion, parent, [r, askPassword] {
    askPassword([r](const std::optional<QString> &password) { r->AnswerPassword(password); });
  });
}

}  // namespace vx

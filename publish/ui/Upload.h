#pragma once

// "Uploading Files to Web Server": the modal dialog that sends one page to
// one server entry, with a looping animation, a progress bar, a status line
// and Cancel. The upload starts from a timer shortly after the dialog shows,
// so it has painted itself before the first network call, and once the
// entry's password is to hand (asked of the keyring, which may first have
// the desktop ask the user to unlock it). The dialog only reacts to the
// upload's signals: messages are the program's own message boxes, shown one
// after the other, and the questions its own dialogs, none of them waiting;
// the dialog closes once the upload has finished and its last message has
// been read. When it has closed the caller reads Succeeded.

#include "document/PageResources.h"
#include "publish/ServerList.h"
#include "publish/UploadRun.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QTimer>

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TfrmUpload;
}

namespace vx {

class TfrmUpload final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmUpload(QWidget *parent = nullptr);
  ~TfrmUpload() override;

  // Filled by the caller before the dialog is shown.
  tWWWServerType ServerEntry;
  QString PageFile;  // the page's HTML file in HtmlFolder
  QList<ResourceDetail> Resources;
  QString HtmlFolder;  // HTMLFolder() unless set
  // The password typed into the prompt with "Remember this password" ticked.
  std::function<void(const QString &password)> OnRememberPassword;

  // True only when every file was stored.
  bool Succeeded = false;
  // What the user is to be told once the dialog has closed (where passwords
  // are kept, after one moved into the keyring); empty when nothing.
  const QString &Notice() const { return m_notice; }
  bool Cancelled() const { return m_cancelled; }

  int ShowModal() { return exec(); }
  Ui::TfrmUpload &ui() { return *m_ui; }
  TUploadRun &run() { return m_run; }

  // The Cancel button.
  void butCancelClick();

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void reject() override;

 private:
  void StartUpload();
  void RunUpload();
  void startRun();
  void runFinished(bool ok);
  void ShowStatus(const QString &text);
  // Asks for the login's password, without waiting.
  void askPassword(std::function<void(const std::optional<QString> &password)> answered);
  QString askReason() const;
  void showMessage(const QString &text);
  void nextMessage();
  // Closes once the upload is over and no message waits to be read.
  void closeWhenDone();
  void nextFrame();
  void shutDown();

  std::unique_ptr<Ui::TfrmUpload> m_ui;
  TUploadRun m_run;
  QTimer timInit;
  QTimer m_animation;
  QList<QImage> m_frames;
  int m_frame = 0;
  bool m_running = false;
  bool m_over = false;
  bool m_cancelled = false;
  bool m_waitingForKeyring = false;
  bool m_keyringRuns = false;
  QString m_keyringProblem;  // told in the password box, the first time it asks
  QString m_notice;
  QStringList m_messages;  // to be shown, the first one showing
};

}  // namespace vx

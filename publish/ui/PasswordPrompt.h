#pragma once

// The password box an upload shows when its server entry has a login but no
// password: the box hides what is typed, and "Remember this password" keeps
// it for the entry (in the desktop's keyring, else sealed in the settings
// file). The same box asks for the passphrase of a protected SSH key, which
// is remembered only in a keyring.

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmPassword;
}

namespace vx {

class TfrmPassword final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmPassword(QWidget *parent = nullptr);
  ~TfrmPassword() override;

  // Names the login and the server in the question; `reason`, when given,
  // is said first: why the password the entry keeps cannot be used.
  void SetAccount(const QString &userName, const QString &address, const QString &reason = QString());
  // Asks for the passphrase of a key file instead (`again` after a wrong
  // one); it can be remembered only where a keyring runs.
  void SetKeyFile(const QString &keyFile, bool again, bool keyringRuns = false);
  QString Password() const;
  bool Remember() const;
  Ui::TfrmPassword &ui() { return *m_ui; }

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  std::unique_ptr<Ui::TfrmPassword> m_ui;
};

}  // namespace vx

#pragma once

// The password box an upload shows when its server entry has a login but no
// password: the box hides what is typed, and "Remember this password" keeps
// it (sealed) in the server list. The same box asks for the passphrase of a
// protected SSH key.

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

  // Names the login and the server in the question; `unopened`: the entry
  // has a password stored that cannot be opened here, which is said first.
  void SetAccount(const QString &userName, const QString &address, bool unopened = false);
  // Asks for the passphrase of a key file instead (`again` after a wrong
  // one); there is nothing to remember then.
  void SetKeyFile(const QString &keyFile, bool again);
  QString Password() const;
  bool Remember() const;
  Ui::TfrmPassword &ui() { return *m_ui; }

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  std::unique_ptr<Ui::TfrmPassword> m_ui;
};

}  // namespace vx

#pragma once

// "Files No Longer Used": the files on a server entry's site that none of
// the pages sent there uses any more, each with a tick box, none ticked.
// "Delete Ticked Files" deletes the ticked ones from the server in a
// session of its own (with Cancel while it runs); the rest stay, and are
// offered again after the next upload.

#include "publish/ServerList.h"

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class TfrmStaleFiles;
}

namespace vx {

class TUploadRun;

class TfrmStaleFiles final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmStaleFiles(QWidget *parent = nullptr);
  ~TfrmStaleFiles() override;

  // Filled by the caller before the dialog is shown: the entry (with the
  // password the upload used) and the files no page uses.
  tWWWServerType ServerEntry;
  QStringList StaleFiles;

  int ShowModal();
  // The files still on the server when the dialog closed.
  const QStringList &Remaining() const { return StaleFiles; }
  Ui::TfrmStaleFiles &ui() { return *m_ui; }

  void butDeleteClick();

 protected:
  void showEvent(QShowEvent *event) override;
  void reject() override;

 private:
  void fill();
  void updateButtons();
  QStringList ticked() const;
  void deleted(bool ok, const QStringList &names);

  std::unique_ptr<Ui::TfrmStaleFiles> m_ui;
  TUploadRun *m_run = nullptr;  // while a deletion runs
  QStringList m_failed;  // what could not be deleted, and why
};

}  // namespace vx

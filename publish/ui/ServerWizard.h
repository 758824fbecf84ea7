#pragma once

// "Edit WWW Server List Wizard": adds, changes, deletes and reorders the
// entries of the server list, optionally starting from an ISP preset. It
// works on a copy of the list; only Finish with Yes to the save question
// puts the copy in place and writes it to the settings store, the passwords
// to the desktop's keyring first (the wizard waits for that, buttons off,
// and closes once it is saved).

#include "publish/ServerList.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLineEdit;

namespace Ui {
class TfrmServerWizard;
}

namespace vx {

class TfrmServerWizard final : public QDialog {
  Q_OBJECT

 public:
  enum Mode { wmAdd = 0, wmModify = 1, wmDelete = 2 };

  // `servers` is the live list, changed only by Finish and Yes.
  explicit TfrmServerWizard(TServerList &servers, QWidget *parent = nullptr);
  ~TfrmServerWizard() override;

  int ShowModal() { return exec(); }
  Ui::TfrmServerWizard &ui() { return *m_ui; }

  // The wizard's state, for whoever checks it.
  const QList<tWWWServerType> &WorkingList() const { return m_working; }
  const tWWWServerType &CurrentServer() const;
  int WizardMode() const { return m_mode; }
  bool Changed() const { return m_changed; }
  // Finish is saving the list: the keyring has not answered yet.
  bool Saving() const { return m_saving; }
  // Something typed or changed that a close without Finish would lose.
  bool HasUnsavedWork() const;

  // The web address built from the boxes and the chosen provider.
  QString BuildURL() const;

  void NextButtClick();
  void BackButtClick();
  void FinishButtClick();
  void CancelButtClick();
  // Closing without Finish asks first when there is work to lose.
  void reject() override;

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  tWWWServerType &current();
  bool geoCitiesChosen() const;  // the choice's text in lower case is "geocities"
  bool presetChosen() const;     // a row other than "Common"
  const ISPDetails *chosenRowPreset() const;

  void showPage(QWidget *page);
  void ShowFinish();
  void ClearFields();
  void ClearServer();
  void LoadWWWList();
  void FillISPChoice();
  void ShowMyDetails();
  bool CheckFields();
  void CompleteGeoCities();
  int AskForSave();
  // Saves the working list, then closes the wizard (or says why not).
  void WriteServerInfo();
  void setButtonsEnabled(bool on);
  void RemoveWWWServer(int row);
  void leaveProviderPage();
  // The protocol choice and the port box from the entry being edited.
  void showProtocol();
  void updatePortBox();
  void cmbProtocolChange(int row);
  void spnPortChange(int port);
  void setBox(QLineEdit *box, const QString &text);

  void butAdvancedClick();
  void cmbServerTypeChange();
  void lstServersClick();
  void lstServersDblClick();
  void spbUpClick();
  void spbDownClick();
  void moveRow(int by);
  void butDeleteClick();
  void butHelpClick();
  void RadioButtonClick(Mode mode);

  std::unique_ptr<Ui::TfrmServerWizard> m_ui;
  TServerList &m_servers;
  QList<tWWWServerType> m_working;
  // The entry being edited: one of m_working, or m_new when -1.
  int m_current = -1;
  tWWWServerType m_new;
  std::optional<int> m_chosenISP;  // position in ISPList
  int m_mode = wmAdd;
  bool m_filling = false;
  bool m_changed = false;
  bool m_advancedShown = false;
  bool m_typed = false;  // the user typed or chose something
  bool m_saving = false;
};

}  // namespace vx

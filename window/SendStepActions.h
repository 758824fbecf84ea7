#pragma once

// What the send step does: the server choice with the remembered server,
// the server wizard, the list of files the upload will send (and those it
// will not, with the reason), the flashing page that starts the upload with
// its flight into the web, the upload dialog and the success dialog, turning
// the web, and the magnifier's pages that open in the browser.

#include "document/PageResources.h"
#include "publish/LiveCheck.h"
#include "publish/ServerList.h"

#include <QList>
#include <QObject>
#include <QString>

namespace vx {

class TfrmMain;
class TSendStep;

class TSendStepActions final : public QObject {
  Q_OBJECT

 public:
  static constexpr int MaxWebPosition = 4;

  explicit TSendStepActions(TfrmMain &window);

  // The server list, owned for the whole run.
  TServerList &Servers() { return m_servers; }
  // The files the page uses, as last gathered.
  const QList<ResourceDetail> &Resources() const { return m_resources; }

  // An upload succeeded during this run.
  bool PageUploaded = false;
  bool RotateLeft = false;
  int RotateFrame = 0;
  int UploadFrame = 0;

  void LoadServerList();
  // Fills the server choice and selects the remembered server.
  void ShowServers();
  void GatherResources();
  void UpdateFileList();
  // Runs the upload dialog for the chosen entry; its Succeeded.
  bool UploadFiles();
  void DisplayMagnifier();
  void MoveWebLeft();
  void MoveWebRight();

  // The address of the user's uploaded page under the chosen entry's URL;
  // empty when the entry has no URL.
  QString YourPageAddress() const;

  // What the last successful upload found: the page on the Web, and the
  // files on the server no page uses any more.
  const TLiveCheckResult &LiveCheck() const { return m_liveCheck; }
  const QStringList &StaleFiles() const { return m_stale; }
  // Takes what an upload found, and puts it in the description's place
  // (nothing to tell: the description stays).
  // `summary`: what went and what was there already.
  void SetPublishResult(const TLiveCheckResult &check, const QStringList &stale, const tWWWServerType &entry,
                        const QString &summary);
  void ShowPublishResult();
  // "Files No Longer Used", for the stale files.
  void ShowStaleFiles();
  void lblUpDescLinkActivated(const QString &link);

  // The handlers of the step's controls and timers.
  void cmbServersChange(int row);
  void spdEditWWWClick();
  void imgUploadClick();
  void timUploadTimer();
  void timFlashPageTimer();
  void imgUploadLeftClick();
  void imgUploadRightClick();
  void timWebAnTimer();
  void imgYourPageClick();
  void imgPartnerPage1Click();
  void imgPartnerPage2Click();
  void imgVantPageClick();

  // The partners' captions and addresses: the settings PartnerPage1Name,
  // PartnerPage1URL and so on in the section General, with their defaults.
  static QString PartnerName(int partner);
  static QString PartnerURL(int partner);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // The chosen row's entry in the server list; -1 when none is chosen.
  int chosenEntry() const;
  void startWebTurn(bool left);
  void drawFrame(const char *name, int x, int y);
  // A message for the user once no upload runs: a box opened in the middle
  // of one would open inside its network calls.
  void tellWhenIdle(const QString &text);

  TfrmMain &m_window;
  TSendStep &m_send;
  TServerList m_servers;
  QList<ResourceDetail> m_resources;
  bool m_flashOn = false;
  TLiveCheckResult m_liveCheck;
  QString m_summary;  // the files the last upload sent and left
  QStringList m_stale;
  // The entry as the last upload used it (with the password it was given),
  // for deleting stale files without asking again.
  tWWWServerType m_lastEntry;
  bool m_uploading = false;
  QStringList m_toTell;
};

}  // namespace vx

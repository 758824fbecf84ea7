#pragma once

// One upload of a page to a server entry: connect and log in, change into
// the entry's directory, make the folders the page's files need, send the
// page and then every file it uses. The upload dialog and the command line
// run this same code; it shows nothing itself but reports the status line,
// the progress, each file's outcome and the messages the user must see.
//
// Every file is tried; the upload succeeds only when every file was stored.
// A Cancel is seen in the middle of any network call (they wait while
// handling events); everything after it is quiet, and it never counts as
// success. The password is never part of any status or message.

#include "ftp/VantrelFtp.h"
#include "publish/ServerList.h"
#include "publish/UploadPlan.h"

#include <QObject>
#include <QString>

#include <functional>

namespace vx {

class TUploadRun {
 public:
  TUploadRun();
  ~TUploadRun();
  TUploadRun(const TUploadRun &) = delete;
  TUploadRun &operator=(const TUploadRun &) = delete;

  // Filled by the caller before the run.
  tWWWServerType ServerEntry;
  QString PageFile;  // the page's HTML file in HtmlFolder
  QList<ResourceDetail> Resources;
  QString HtmlFolder;  // HTMLFolder() unless set

  // The status line's text.
  std::function<void(const QString &text)> OnStatus;
  // A message the user must read before going on (a message box).
  std::function<void(const QString &text)> OnMessage;
  // `value` of `maximum`: one step of 100 per file, moving within a file.
  std::function<void(int value, int maximum)> OnProgress;
  // A file is done: `why` is empty when it was stored, else the reason.
  std::function<void(const TUploadItem &item, const QString &why)> OnFileDone;
  // The server's certificate is neither vouched for by the trust store nor
  // the one the entry trusts (`changed`: it trusted another): true when the
  // user trusts it now. The entry then keeps its fingerprint and the upload
  // connects again. Without a handler such a server is refused.
  std::function<bool(const TlsCertificate &certificate, bool changed)> OnCertificateQuestion;

  // Connects, then sends; true only when every file was stored. An entry in
  // auto mode that fell back to active mode is stored with "active"; one
  // that asks for TLS when offered and got it is stored as requiring it.
  bool RunUpload();
  bool ConnectToServer();
  bool SendFiles();
  // ASCII for HTML and text files, binary for everything else.
  void ChooseTransferMode(const QString &fileName);
  static TransferType TransferModeFor(const QString &fileName);
  // How an entry is secured: its TLS value, and implicit TLS for an address
  // given as "ftps://" or with port 990 (unless TLS is off).
  static TlsMode SecurityFor(const tWWWServerType &entry);
  // The question OnCertificateQuestion asks, for the server `host`.
  static QString CertificateQuestion(const QString &host, const TlsCertificate &certificate, bool changed);

  // The Cancel button: stops whatever runs, quietly.
  void Cancel();
  bool Cancelled() const { return m_cancelled; }
  // Closing by any path: the connection goes, any running call ends.
  void Close();

  TVantrelFTP &ftp() { return m_ftp; }
  // What was planned at the start of SendFiles.
  const TUploadPlan &plan() const { return m_plan; }

 private:
  void status(const QString &text);
  void message(const QString &text);
  void progress(int files, qint64 done = 0, qint64 total = 0);
  bool send(const TUploadItem &item, const QString &localFile, QString &why);
  QString failureReason() const;
  void rememberConnectionMode();
  bool connect();
  void rememberTls();

  TVantrelFTP m_ftp;
  TUploadPlan m_plan;
  bool m_cancelled = false;
  int m_filesDone = 0;
  qint64 m_blocks = 0;
  qint64 m_size = 0;
};

}  // namespace vx

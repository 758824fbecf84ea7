#pragma once

// TServerTest: what a server entry can do, tried step by step before a page
// is trusted to it: connect and log in, the TLS it met, the folder, each kind
// of data connection (FTP), and a small temporary file written, its size
// checked, renamed and deleted, so nothing is left on the server. Each step
// ends in one line in plain words; the test ends with what to change when
// something failed, and with what worked (the connection mode, TLS) written
// into Entry for the caller to keep. It changes nothing else of the entry:
// a certificate is kept only after the user's yes to its question, and the
// password never.
//
// Nothing here waits: Start() returns at once; line() follows each step and
// finished() the whole, from the event loop. The questions a connection
// puts come as signals, answered by the Answer...() calls, now or later.

#include "net/RemoteEntry.h"
#include "publish/ServerList.h"
#include "publish/UploadTransport.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QTemporaryFile;

namespace vx {

struct TTestLine {
  enum class Result { Worked, Failed, Found };  // Found: what was met, neither good nor bad
  // "connect", "TLS", "folder", "passive mode", "active mode", "write",
  // "size", "rename", "delete": a word scripts read, as it is in every
  // language (StepTitle() is the one a window shows).
  QString Step;
  QString Text;
  Result Outcome = Result::Found;
};

class TServerTest : public QObject {
  Q_OBJECT

 public:
  explicit TServerTest(QObject *owner = nullptr);
  ~TServerTest() override;

  // Before Start(): the entry, password included; SFTP: a key fingerprint
  // ("SHA256:...") to trust without asking; whether questions may be put
  // (else each is answered no).
  tWWWServerType Entry;
  QString TrustedHostKey;
  bool Ask = true;

  void Start();
  // Ends the test at once: finished(false) follows, and nothing is left on
  // the server that a later step would have removed is tried for.
  void Cancel();

  // After finished(): a publish to the entry would work.
  bool Works() const { return m_works; }
  const QList<TTestLine> &Lines() const { return m_lines; }
  // What to change, one sentence each.
  const QStringList &Advice() const { return m_advice; }
  // The values of Entry the test set from what worked ("Connection",
  // "TLS", "TLSData", "TrustedCertificate"), for the caller to keep.
  const QStringList &Learnt() const { return m_learnt; }
  // The folders of the login folder, when the test read them to suggest one.
  const QList<TRemoteEntry> &LoginFolders() const { return m_loginFolders; }

  void AnswerCertificate(bool trust);
  void AnswerHostKey(bool trust);
  void AnswerPassphrase(const std::optional<QString> &passphrase);
  void AnswerPassword(const std::optional<QString> &password);
  // The last connection's failure, for a caller's own hint (SFTP's key to
  // trust, say).
  TUploadTransport *Transport() const { return m_t.get(); }

  // A step's name for a window, in the user's language.
  static QString StepTitle(const QString &step);
  // The folder names providers use for the pages, in the order suggested.
  static const QStringList &UsualFolders();

 signals:
  void line(const TTestLine &line);
  void finished(bool works);
  void certificateQuestion(const TlsCertificate &certificate, bool changed);
  void hostKeyQuestion(const HostKeyQuestion &question);
  void passphraseQuestion(const QString &keyFile, bool again);
  void passwordQuestion();

 private:
  enum class Stage {
    Idle,
    Connect,
    Features,
    LoginFolder,
    Folder,
    Data,
    Put,
    Size,
    Rename,
    RenamedSize,
    Delete,
    Cleanup,
    SuggestBack,
    SuggestList,
    Done,
  };
  void connectSession(ConnectionMode mode);
  void transportDone(bool ok);
  void afterConnect(bool ok);
  void afterData(bool ok);
  void startWrite();
  void afterWrite(Stage stage, bool ok);
  void nextSessionOrEnd();
  void suggestFolders(const QString &why);
  void end();
  void say(const QString &step, const QString &text, TTestLine::Result outcome);
  void learn(const QString &value, QString &field, const QString &to);
  bool isFtp() const { return !IsSftpEntry(Entry); }
  QString folderShown() const;

  std::unique_ptr<TUploadTransport> m_t;
  std::unique_ptr<QTemporaryFile> m_file;
  Stage m_stage = Stage::Idle;
  ConnectionMode m_mode{};          // this session's data connections
  std::optional<bool> m_passive;    // FTP: passive data connections worked
  std::optional<bool> m_active;
  bool m_written = false;           // the write test has run
  bool m_writeWorked = false;
  bool m_tlsTold = false;
  QString m_loginFolder;
  QString m_testName, m_renamedName;
  qint64 m_testSize = 0;
  QString m_suggestWhy;
  QList<TRemoteEntry> m_loginFolders;
  bool m_works = false;
  bool m_folderWorked = false;
  QList<TTestLine> m_lines;
  QStringList m_advice, m_learnt;
};

}  // namespace vx

#pragma once

// What an upload asks of a server, whatever the protocol: the one seam
// between the upload's rules (temporary names, renames into place, sizes
// checked, nothing changed by a failure) and the component that speaks to
// the server. TFtpTransport puts the FTP component behind it (plain FTP or
// FTP over TLS), TSftpTransport the SFTP one. Another protocol that stores
// files one by one (WebDAV: MKCOL, PUT, MOVE, PROPFIND, DELETE, GET) is
// another transport; one that publishes otherwise (Git, a commit and a
// push) is another operation of the session in place of the files' own,
// under the same lock, questions, signals and Cancel; a look at a server
// (a connection test, a folder's listing) is a few of a transport's
// operations on their own.
//
// Nothing here waits. Each operation returns at once, and done() follows
// once, from the event loop (never inside the call that started it), true
// only when the server did what was asked; a refusal leaves the session
// usable (Connected() tells). One operation runs at a time. Its results are
// read after done(): Size(), Names(), Bytes(), RenameChecked(). A question
// the connection must put to the user (a certificate, a server key, a
// passphrase, a password) comes as a signal, and the connection goes on
// when its Answer...() comes, now or later. Abort() and Disconnect() end
// the running operation: its done(false) follows, and Cancelled() is true.

#include "net/RemoteEntry.h"
#include "net/Tls.h"
#include "publish/ServerList.h"
#include "sftp/SshSession.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vx {

class TVantrelFTP;
class SftpClient;
enum class ConnectionMode;
enum class TlsMode;

// Where to connect, as whom, and which questions may be put to the user
// (one that may not is answered "no" at once).
struct TConnectSettings {
  QString Host;
  quint16 Port = 0;
  QString UserName;
  QString Password;
  int IdleTimeOutMs = 0;
  // FTP: how data connections open, TLS (no higher than 1.2 where the
  // server wants it), and a certificate trusted though nothing vouches for
  // it.
  ConnectionMode Connection{};
  TlsMode Security{};
  bool LimitTls12 = false;
  QString TrustedCertificate;
  // SFTP: "SHA256:..." of a server key to trust without asking.
  QString TrustedHostKey;
  bool AskCertificate = false;
  bool AskHostKey = false;
  bool AskPassphrase = false;
  bool AskPassword = false;
};

// What a rename with its checks found (see RenameAndCheck): each size is
// nullopt when the server holds nothing of that name (or will not say).
struct TRenameCheck {
  bool Renamed = false;
  std::optional<qint64> SizeOfNew;  // of the new name, after the rename
  std::optional<qint64> SizeOfOld;  // of the old name, after the rename
};

class TUploadTransport : public QObject {
  Q_OBJECT

 public:
  ~TUploadTransport() override = default;

  // Before Connect().
  virtual void Configure(const TConnectSettings &settings) = 0;
  // Connects and logs in. `ask`: put questions to the user (as the settings
  // allow); a quiet connection only uses what is trusted.
  virtual void Connect(bool ask) = 0;
  virtual void MakeDir(const QString &dir) = 0;
  virtual void ChangeDir(const QString &dir) = 0;
  // Sends a local file under a remote name, as text (`asText`, where the
  // protocol has a text mode: SendsAsText() tells) or not; progress()
  // follows it.
  virtual void Put(const QString &localFile, const QString &remoteFile, bool asText) = 0;
  // As Put(), asking in the same go, before it, the size of `sizeOf` (the
  // file sent before): one round trip less a file where the protocol
  // allows (CanPutAfterSize() for a file of that kind, now). SizeAsked()
  // then holds the answer; nullopt when the server refused it or it was
  // not asked.
  virtual bool CanPutAfterSize(bool /*asText*/) const { return false; }
  virtual void PutAfterSize(const QString &localFile, const QString &remoteFile, bool asText, const QString &sizeOf) {
    Q_UNUSED(sizeOf);
    m_sizeAsked.reset();
    Put(localFile, remoteFile, asText);
  }
  const std::optional<qint64> &SizeAsked() const { return m_sizeAsked; }
  // Renames; whether it replaces an existing `to` depends on the server.
  virtual void Rename(const QString &from, const QString &to) = 0;
  // Renames and then asks the size of both names, in one go where the
  // protocol allows (one round trip instead of four): done(true) once all
  // three are answered, RenameChecked() says what they found; done(false)
  // when the connection failed. Only where SizeWorks().
  virtual void RenameAndCheck(const QString &from, const QString &to) = 0;
  // Whether Size() can be asked in this session: asked of the server once
  // (done(true) either way), SizeWorks() tells.
  virtual void AskFeatures() = 0;
  virtual bool SizeWorks() const = 0;
  // A stored file's size: Size().
  virtual void AskSize(const QString &name) = 0;
  // For a server that will not tell sizes: done(false), with the session
  // alive, when the listing of the file's folder shows no such file;
  // done(true) when it does, or when there is no listing to tell (Size() is
  // -1 then, and when the listing gives none).
  virtual void Listed(const QString &name) = 0;
  virtual void Delete(const QString &name) = 0;
  // Reading what is on the server: the names in the current folder
  // (Names()), and a file's bytes, at most `limit` (Bytes()).
  virtual void ListNames() = 0;
  virtual void Get(const QString &name, qint64 limit) = 0;
  // For choosing a folder and testing a server: the current folder's
  // entries (Listing()), as safe to show and send back as TRemoteListing
  // says (over FTP MLSD where the server has it, else LIST: after
  // AskFeatures()), and the current folder's path on the server
  // (CurrentFolder()). A protocol that cannot fails them.
  virtual void ListEntries() { finish(false, true); }
  virtual void AskCurrentFolder() { finish(false, true); }

  virtual void Abort() = 0;
  virtual void Disconnect() = 0;
  virtual bool Connected() const = 0;
  // Whether a file travels as text by its remote name, its line ends
  // changed on the way (FTP's ASCII mode): its size on the server may then
  // differ.
  virtual bool SendsAsText(const QString &remoteFile) const = 0;

  // The answers to the questions.
  virtual void AnswerCertificate(bool trust) = 0;
  virtual void AnswerHostKey(bool trust) = 0;
  virtual void AnswerPassphrase(const std::optional<QString> &passphrase) = 0;
  virtual void AnswerPassword(const std::optional<QString> &password) = 0;

  qint64 Size() const { return m_size; }
  const QStringList &Names() const { return m_names; }
  const QByteArray &Bytes() const { return m_bytes; }
  const TRenameCheck &RenameChecked() const { return m_check; }
  const TRemoteListing &Listing() const { return m_listing; }
  const QString &CurrentFolder() const { return m_folder; }

  // The last operation was ended by Abort() or Disconnect().
  virtual bool Cancelled() const = 0;
  // The last Connect() ended because the user said no to its question.
  bool Declined() const { return m_declined; }
  // What went wrong in the last operation, in plain words (empty: nothing
  // to add).
  virtual QString LastErrorString() const = 0;
  // The server's own words for its last refusal.
  virtual QString LastReply() const = 0;
  // The message the user sees when Connect() failed.
  virtual QString ConnectFailureText() const = 0;
  // The last Connect() failed because the server refused the login.
  virtual bool LoginRefused() const = 0;
  // After a connection or an upload: what was learnt about the server,
  // kept in the entry (and the store) for the next time.
  virtual void Remember(tWWWServerType &entry) = 0;

 signals:
  void done(bool ok);
  // Bytes of the file Put() sends, of `total`.
  void progress(qint64 done, qint64 total);
  // The questions (see Answer...()).
  void certificateQuestion(const TlsCertificate &certificate, bool changed);
  void hostKeyQuestion(const HostKeyQuestion &question);
  void passphraseQuestion(const QString &keyFile, bool again);
  void passwordQuestion();
  // Something the user should know that does not stop the upload.
  void notice(const QString &text);

 protected:
  // Ends the running operation: done(), now or (`later`) from the event
  // loop.
  void finish(bool ok, bool later = false);

  TConnectSettings m_settings;
  bool m_declined = false;
  qint64 m_size = -1;
  std::optional<qint64> m_sizeAsked;
  QStringList m_names;
  QByteArray m_bytes;
  TRenameCheck m_check;
  TRemoteListing m_listing;
  QString m_folder;
};

// How an FTP entry is secured: its TLS value, and implicit TLS for an
// address given as "ftps://" or with port 990 (unless TLS is off).
TlsMode EntrySecurity(const tWWWServerType &entry);

// The port an entry connects to: the one typed, else the protocol's own
// (22 for SFTP, 990 for implicit TLS, 21).
quint16 EntryPort(const tWWWServerType &entry);

// The host an entry names. An address that is no host name goes to the
// look-up as it is, which fails with the component's own explanation.
QString EntryHost(const tWWWServerType &entry);

// What a connection to an entry is given, the user's idle time-out among
// it.
TConnectSettings EntrySettings(const tWWWServerType &entry);

class TFtpTransport final : public TUploadTransport {
  Q_OBJECT

 public:
  TFtpTransport();
  ~TFtpTransport() override;
  TVantrelFTP &Component() { return *m_ftp; }

  void Configure(const TConnectSettings &settings) override;
  void Connect(bool ask) override;
  void MakeDir(const QString &dir) override;
  void ChangeDir(const QString &dir) override;
  void Put(const QString &localFile, const QString &remoteFile, bool asText) override;
  bool CanPutAfterSize(bool asText) const override;
  void PutAfterSize(const QString &localFile, const QString &remoteFile, bool asText, const QString &sizeOf) override;
  void Rename(const QString &from, const QString &to) override;
  void RenameAndCheck(const QString &from, const QString &to) override;
  void AskFeatures() override;
  bool SizeWorks() const override { return m_sizeWorks; }
  void AskSize(const QString &name) override;
  void Listed(const QString &name) override;
  void Delete(const QString &name) override;
  void ListNames() override;
  void Get(const QString &name, qint64 limit) override;
  void ListEntries() override;
  void AskCurrentFolder() override;
  void Abort() override;
  void Disconnect() override;
  bool Connected() const override;
  bool SendsAsText(const QString &remoteFile) const override;
  // What the session found: encrypted (and its data connections), over
  // which TLS ("TLSv1.3 TLS_AES_256_GCM_SHA384"), and how data connections
  // opened; see TVantrelFTP.
  bool TlsUsed() const;
  bool DataProtected() const;
  QString TlsDescription() const;
  ConnectionMode WorkingConnectionMode() const;
  bool TlsFellBack() const;
  void AnswerCertificate(bool trust) override;
  void AnswerHostKey(bool) override {}
  void AnswerPassphrase(const std::optional<QString> &) override {}
  void AnswerPassword(const std::optional<QString> &) override {}
  bool Cancelled() const override;
  QString LastErrorString() const override;
  QString LastReply() const override;
  QString ConnectFailureText() const override;
  bool LoginRefused() const override;
  void Remember(tWWWServerType &entry) override;

  // The certificate the user was last asked about.
  const TlsCertificate &Certificate() const;

 private:
  enum class Step {
    None,
    Connect,
    Reconnect,
    AskCertificate,
    Features,
    Size,
    Listed,
    RenameCheck,
    PutAfterSize,
    Get,
    Names,
    Entries,
    Folder,
    Plain
  };
  void start(Step step);
  void componentDone(bool ok);
  void endQuestion();

  std::unique_ptr<TVantrelFTP> m_ftp;
  Step m_step = Step::None;
  bool m_ask = false;
  bool m_sizeWorks = false;
  bool m_mlsd = false;  // FEAT lists MLST
  QString m_listedName;
  QString m_renameReply;
  qint64 m_fileSize = 0;
  qint64 m_blocks = 0;
};

class TSftpTransport final : public TUploadTransport {
  Q_OBJECT

 public:
  TSftpTransport();
  ~TSftpTransport() override;
  SftpClient &Component() { return *m_sftp; }

  void Configure(const TConnectSettings &settings) override;
  void Connect(bool ask) override;
  void MakeDir(const QString &dir) override;
  void ChangeDir(const QString &dir) override;
  void Put(const QString &localFile, const QString &remoteFile, bool asText) override;
  void Rename(const QString &from, const QString &to) override;
  void RenameAndCheck(const QString &from, const QString &to) override;
  // SFTP always tells sizes.
  void AskFeatures() override { finish(true, true); }
  bool SizeWorks() const override { return true; }
  void AskSize(const QString &name) override;
  void Listed(const QString &name) override;
  void Delete(const QString &name) override;
  void ListNames() override;
  void Get(const QString &name, qint64 limit) override;
  void ListEntries() override;
  void AskCurrentFolder() override;
  void Abort() override;
  void Disconnect() override;
  bool Connected() const override;
  bool SendsAsText(const QString &) const override { return false; }
  void AnswerCertificate(bool) override {}
  void AnswerHostKey(bool trust) override;
  void AnswerPassphrase(const std::optional<QString> &passphrase) override;
  void AnswerPassword(const std::optional<QString> &password) override;
  bool Cancelled() const override;
  QString LastErrorString() const override;
  QString LastReply() const override;
  QString ConnectFailureText() const override;
  bool LoginRefused() const override;
  void Remember(tWWWServerType &) override {}

 private:
  enum class Step { None, Plain, Size, RenameCheckRename, RenameCheckNew, RenameCheckOld, Names, Get, Entries };
  void start(Step step);
  void clientDone(bool ok);

  std::unique_ptr<SftpClient> m_sftp;
  Step m_step = Step::None;
  bool m_ask = false;
  QString m_checkFrom, m_checkTo;
  QString m_askedKey;  // the fingerprint of the key last asked about
};

}  // namespace vx

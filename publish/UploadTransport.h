#pragma once

// What an upload asks of a server, whatever the protocol: the one seam
// between the upload's rules (temporary names, renames into place, sizes
// checked, nothing changed by a failure) and the component that speaks to
// the server. TFtpTransport puts the FTP component behind it (plain FTP or
// FTP over TLS), TSftpTransport the SFTP one.
//
// Every call but the last four waits, handling events meanwhile, and is true
// only when the server did what was asked; a refusal leaves the session
// usable. Abort() and Disconnect() may be called from what runs during a
// wait: the waiting call then returns false and Cancelled() is true.

#include "ftp/VantrelFtp.h"
#include "net/Tls.h"
#include "publish/ServerList.h"
#include "sftp/SftpClient.h"

#include <QString>

#include <functional>
#include <optional>

namespace vx {

// The questions a connection may put to the user, and the answers a script
// gives instead.
struct TConnectQuestions {
  // A certificate neither the trust store nor the entry vouches for
  // (`changed`: the entry trusted another): true to trust it now.
  std::function<bool(const TlsCertificate &certificate, bool changed)> Certificate;
  // An SSH server not in the known hosts: true to trust its key (it is
  // then remembered there).
  std::function<bool(const HostKeyQuestion &question)> HostKey;
  // The passphrase of a protected key file; nullopt passes the key over.
  std::function<std::optional<QString>(const QString &keyFile, bool again)> Passphrase;
  // The login's password, for a server that wants one when the entry keeps
  // none (over SFTP, keys come first and may need none); nullopt: no
  // password.
  std::function<std::optional<QString>()> Password;
  // The fingerprint ("SHA256:...") of an SSH server key to trust without
  // asking, as scripts give it.
  QString TrustedHostKey;
  // Something the user should know that does not stop the upload.
  std::function<void(const QString &text)> Notice;
};

class TUploadTransport {
 public:
  virtual ~TUploadTransport() = default;

  // Before Connect(): where to, who, and the entry's other settings. The
  // entry is the run's own: what a connection learns is written to it.
  virtual void Configure(tWWWServerType &entry, const TConnectQuestions &questions) = 0;
  // Connects and logs in. `ask`: put questions to the user (a server's
  // certificate or key); a quiet connection only uses what is trusted.
  virtual bool Connect(bool ask) = 0;
  virtual bool MakeDir(const QString &dir) = 0;
  virtual bool ChangeDir(const QString &dir) = 0;
  // Sends a local file under a remote name, as text (`asText`, where the
  // protocol has a text mode: SendsAsText() tells) or not; OnProgress
  // follows it.
  virtual bool Put(const QString &localFile, const QString &remoteFile, bool asText) = 0;
  // Renames; whether it replaces an existing `to` depends on the server.
  virtual bool Rename(const QString &from, const QString &to) = 0;
  // Whether Size() can be asked in this session (asked of the server once).
  virtual bool CanTellSize() = 0;
  virtual bool Size(const QString &name, qint64 &size) = 0;
  // For a server that will not tell sizes: false, with the session alive,
  // when the listing of the file's folder shows no such file. True when it
  // does, or when there is no listing to tell (`size` is -1 then, and when
  // the listing gives none).
  virtual bool Listed(const QString &name, qint64 &size) = 0;
  virtual bool Delete(const QString &name) = 0;
  // Reading what is on the server: the names in the current folder, and a
  // file's bytes (at most `limit`). Over a protocol that cannot yet,
  // CanRead() is false and both fail.
  virtual bool CanRead() const = 0;
  virtual bool ListNames(QStringList &names) = 0;
  virtual bool Get(const QString &name, QByteArray &bytes, qint64 limit) = 0;

  virtual void Abort() = 0;
  virtual void Disconnect() = 0;
  virtual bool Connected() const = 0;
  // Whether a file travels as text by its remote name, its line ends
  // changed on the way (FTP's ASCII mode): its size on the server may then
  // differ.
  virtual bool SendsAsText(const QString &remoteFile) const = 0;

  // The last call was ended by Abort() or Disconnect().
  virtual bool Cancelled() const = 0;
  // The last Connect() ended because the user said no to its question.
  virtual bool Declined() const = 0;
  // What went wrong in the last call, in plain words (empty: nothing to add).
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

  // Bytes of the file Put() sends, of `total`.
  std::function<void(qint64 done, qint64 total)> OnProgress;
};

// How an FTP entry is secured: its TLS value, and implicit TLS for an
// address given as "ftps://" or with port 990 (unless TLS is off).
TlsMode EntrySecurity(const tWWWServerType &entry);

// The port an entry connects to: the one typed, else the protocol's own
// (22 for SFTP, 990 for implicit TLS, 21).
quint16 EntryPort(const tWWWServerType &entry);


class TFtpTransport final : public TUploadTransport {
 public:
  TFtpTransport();
  ~TFtpTransport() override;
  TVantrelFTP &Component() { return m_ftp; }

  void Configure(tWWWServerType &entry, const TConnectQuestions &questions) override;
  bool Connect(bool ask) override;
  bool MakeDir(const QString &dir) override { return m_ftp.MakeDir(dir); }
  bool ChangeDir(const QString &dir) override { return m_ftp.ChangeDir(dir); }
  bool Put(const QString &localFile, const QString &remoteFile, bool asText) override;
  bool Rename(const QString &from, const QString &to) override { return m_ftp.Rename(from, to); }
  bool CanTellSize() override;
  bool Size(const QString &name, qint64 &size) override { return m_ftp.Size(name, size); }
  bool Listed(const QString &name, qint64 &size) override;
  bool Delete(const QString &name) override { return m_ftp.Delete(name); }
  bool CanRead() const override { return true; }
  bool ListNames(QStringList &names) override { return m_ftp.ListNames(QString(), names); }
  bool Get(const QString &name, QByteArray &bytes, qint64 limit) override { return m_ftp.Get(name, bytes, limit); }
  void Abort() override { m_ftp.Abort(); }
  void Disconnect() override { m_ftp.Disconnect(); }
  bool Connected() const override { return m_ftp.Connected(); }
  bool SendsAsText(const QString &remoteFile) const override;
  bool Cancelled() const override { return m_ftp.LastError() == errCanceled; }
  bool Declined() const override { return m_declined; }
  QString LastErrorString() const override { return m_ftp.LastErrorString(); }
  QString LastReply() const override { return m_ftp.LastReply(); }
  QString ConnectFailureText() const override;
  bool LoginRefused() const override;
  void Remember(tWWWServerType &entry) override;

 private:
  TVantrelFTP m_ftp;
  tWWWServerType *m_entry = nullptr;
  TConnectQuestions m_questions;
  bool m_declined = false;
  qint64 m_size = 0;
  qint64 m_blocks = 0;
};

class TSftpTransport final : public TUploadTransport {
 public:
  TSftpTransport();
  ~TSftpTransport() override;
  SftpClient &Component() { return m_sftp; }

  void Configure(tWWWServerType &entry, const TConnectQuestions &questions) override;
  bool Connect(bool ask) override;
  bool MakeDir(const QString &dir) override { return m_sftp.MakeDir(dir); }
  bool ChangeDir(const QString &dir) override { return m_sftp.ChangeDir(dir); }
  bool Put(const QString &localFile, const QString &remoteFile, bool) override {
    return m_sftp.Put(localFile, remoteFile);
  }
  bool Rename(const QString &from, const QString &to) override { return m_sftp.Rename(from, to); }
  bool CanTellSize() override { return true; }
  bool Size(const QString &name, qint64 &size) override { return m_sftp.Size(name, size); }
  // SFTP always tells sizes.
  bool Listed(const QString &name, qint64 &size) override { return m_sftp.Size(name, size); }
  bool Delete(const QString &name) override { return m_sftp.Delete(name); }
  // The SFTP client has no folder listing nor download yet.
  bool CanRead() const override { return false; }
  bool ListNames(QStringList &) override { return false; }
  bool Get(const QString &, QByteArray &, qint64) override { return false; }
  void Abort() override { m_sftp.Abort(); }
  void Disconnect() override { m_sftp.Disconnect(); }
  bool Connected() const override { return m_sftp.Connected(); }
  bool SendsAsText(const QString &) const override { return false; }
  bool Cancelled() const override { return m_sftp.LastError() == SshError::Cancelled; }
  bool Declined() const override { return m_declined; }
  QString LastErrorString() const override { return m_sftp.LastErrorString(); }
  QString LastReply() const override { return m_sftp.LastServerMessage(); }
  QString ConnectFailureText() const override;
  bool LoginRefused() const override { return m_sftp.LastError() == SshError::LoginRefused; }
  void Remember(tWWWServerType &) override {}

 private:
  SftpClient m_sftp;
  tWWWServerType *m_entry = nullptr;
  TConnectQuestions m_questions;
  bool m_declined = false;
  bool m_asking = false;
};

}  // namespace vx

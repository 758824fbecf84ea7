#pragma once

// SftpClient: file transfer over SSH, over an SshSession. Nothing here
// waits: each operation sends its requests and returns, the replies are
// taken as the session says they have come, and done() follows once, from
// the event loop, true only when the server did what was asked. One
// operation runs at a time; one started while another runs is refused at
// once (done(false)). The session's questions (a server key, a passphrase,
// a password) are its own signals, answered through its Answer...() calls.
//
// The SFTP protocol (version 3, which every server speaks) is spoken here on
// the session's channel rather than through the library's own SFTP layer,
// which waits for every answer, and for three reasons more: renames use the
// server's "posix-rename@openssh.com" extension where it has one, which
// replaces a live page in one step (the plain rename of version 3 refuses
// to overwrite); a file's writes are sent many at a time, so a long round
// trip does not slow an upload down; and a refusal carries the server's own
// words.
//
// Remote names are relative to the current folder, which starts as the
// login folder; ChangeDir() moves it. A name holding a NUL is refused
// without a word to the server.

#include "net/RemoteEntry.h"
#include "sftp/SshSession.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace vx {

class SftpClient : public QObject {
  Q_OBJECT

 public:
  explicit SftpClient(QObject *owner = nullptr);
  ~SftpClient() override;

  // Settings and questions: see SshSession.
  SshSession &Session() { return m_ssh; }
  void SetServer(const QString &host) { m_ssh.Host = host; }
  void SetPort(quint16 port) { m_ssh.Port = port; }
  void SetUserName(const QString &name) { m_ssh.UserName = name; }
  void SetUserPassword(const QString &password) { m_ssh.Password = password; }
  void SetIdleTimeOut(int milliseconds) { m_ssh.IdleTimeOutMs = qMax(0, milliseconds); }

  // Operations; done() tells how each ended.
  void Connect();
  void MakeDir(const QString &dir);
  void ChangeDir(const QString &dir);
  // Sends a local file, replacing a remote file of that name; true once the
  // server has written all of it and closed it. progress() follows it.
  void Put(const QString &localFile, const QString &remoteFile);
  // Replaces `to` when it exists where the server has posix-rename (in one
  // step, so nobody sees it missing); elsewhere the server decides, and
  // most refuse.
  void Rename(const QString &from, const QString &to);
  // A stored file's size: FileSize().
  void Size(const QString &name);
  void Delete(const QString &name);
  // The names in a folder (empty: the current one), without "." and "..":
  // Names().
  void ListNames(const QString &folder);
  // A stored file's bytes, at most `limit` of them: Received(). Refused
  // when the file is larger.
  void Get(const QString &name, qint64 limit);
  qint64 FileSize() const { return m_size; }
  const QStringList &Names() const { return m_names; }
  // The same listing as entries, for choosing a folder: only the names fit
  // to show and send back (see TakeListedName), with their kind, size and
  // time.
  const TRemoteListing &Entries() const { return m_entries; }
  const QByteArray &Received() const { return m_received; }

  // Immediate calls: a running operation ends with done(false).
  void Abort();
  void Disconnect();
  bool Connected() const { return m_ssh.IsOpen() && m_ready; }
  bool Running() const { return m_running; }

  SshError LastError() const { return m_ssh.Error(); }
  // The server's own words for its last refusal (empty when it gave none).
  const QString &LastServerMessage() const { return m_serverMessage; }
  QString LastErrorString() const { return m_ssh.ErrorText(); }
  // The folder names are relative to ("/home/alice/public_html").
  const QString &CurrentDirectory() const { return m_cwd; }
  bool HasExtension(const QString &name) const { return m_extensions.contains(name); }
  // The remote path a name stands for.
  QString RemotePath(const QString &name) const;

 signals:
  void done(bool ok);
  // Bytes of the file in Put() the server has written, of `total`.
  void progress(qint64 done, qint64 total);

 private:
  using Handler = std::function<void(const QByteArray &reply)>;

  // An operation starts: the idle time-out watches what it awaits. False
  // (done(false) posted) when another runs or a name cannot be sent.
  bool begin(const QString &activity, const QStringList &names = {});
  // The running operation is over: done() follows.
  void finish(bool ok);
  quint32 nextId() { return ++m_lastId; }
  // Puts a request in line to be sent; `handler` takes its reply.
  void request(quint32 id, const QByteArray &packet, Handler handler);
  void send(QByteArray packet);
  // Sends what the session takes and hands each reply that has come to its
  // handler; as long as handlers put new requests in line.
  void pump();
  bool writeOut();
  bool readIn();
  // The session has ended: nothing sent or half received counts any more.
  void dropState();
  void sessionEnded();
  // Whether a STATUS reply says "ok"; else a refusal in plain words:
  // `what` is "create the folder x".
  bool statusOk(const QByteArray &reply, const QString &what, quint32 *code = nullptr);
  void protocolError(const QString &what);
  void negotiate();
  void versionReceived();
  // Put's writes: as many as may be in flight, then the CLOSE.
  void fillWrites();
  void writeAcknowledged(const QByteArray &reply, qint64 bytes);
  bool opened(const QByteArray &reply);
  bool readEnded(const QByteArray &reply);
  void readDirectory();
  void readFile();
  void closeHandle(bool ok);

  SshSession m_ssh;
  bool m_running = false;
  quint32 m_opSerial = 0;
  bool m_ready = false;
  quint32 m_lastId = 0;
  std::deque<QByteArray> m_out;  // to send, in order
  qsizetype m_outPos = 0;        // of the first, sent already
  QByteArray m_in;
  QByteArray m_readBuffer;
  QHash<quint32, Handler> m_pending;  // requests sent, replies not yet in
  bool m_pumping = false;
  bool m_pumpAgain = false;
  bool m_awaitingVersion = false;
  QByteArray m_version;  // the VERSION reply, which has no request id
  QString m_cwd;
  QString m_serverMessage;
  QStringList m_extensions;
  quint32 m_writeChunk = 32 * 1024;

  // The running operation's state.
  QString m_what;         // "store index.html", for refusals
  QByteArray m_handle;    // of the file or folder open on the server
  QFile m_file;           // Put's local file
  QString m_localName;
  qint64 m_total = 0, m_offset = 0, m_inFlight = 0, m_written = 0;
  bool m_atEnd = false, m_refused = false, m_readFailed = false, m_closing = false;
  int m_writes = 0;       // in flight
  qint64 m_limit = 0;
  qint64 m_size = -1;
  QStringList m_names;
  TRemoteListing m_entries;
  QByteArray m_received;
};

}  // namespace vx

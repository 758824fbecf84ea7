#pragma once

// SftpClient: file transfer over SSH, with the same waiting calls as the
// FTP component (each returns true only when the server did what was
// asked), over an SshSession. The session itself never waits; the waiting
// is done here, in one place (waitForNews), which also puts the session's
// questions to the handlers below, outside the session's own steps.
//
// The SFTP protocol (version 3, which every server speaks) is spoken here on
// the session's channel rather than through the library's own SFTP layer,
// which waits for every answer, and for three reasons more: renames use the server's "posix-rename@openssh.com"
// extension where it has one, which replaces a live page in one step (the
// plain rename of version 3 refuses to overwrite); a file's writes are sent
// many at a time, so a long round trip does not slow an upload down; and a
// refusal carries the server's own words.
//
// Remote names are relative to the current folder, which starts as the
// login folder; ChangeDir() moves it. A name holding a NUL is refused
// without a word to the server.

#include "sftp/SshSession.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QElapsedTimer>

#include <deque>
#include <utility>
#include <functional>
#include <optional>

namespace vx {

class SftpClient final : public QObject {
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

  // Bytes of the file in Put() the server has written, of `total`.
  std::function<void(qint64 done, qint64 total)> OnProgress;

  // The session's questions, asked during Connect(). The server is not
  // known: trust its key (it is then written to known_hosts) or refuse it;
  // without a handler it is refused.
  std::function<HostKeyAnswer(const HostKeyQuestion &question)> OnUnknownHostKey;
  // The passphrase of a protected key file; `again` after a wrong one.
  // nullopt passes the key over.
  std::function<std::optional<QString>(const QString &keyFile, bool again)> OnNeedPassphrase;
  // No password was given, no key was taken, and the server would take a
  // password: the one to try (kept as the password), or nullopt for none.
  std::function<std::optional<QString>()> OnNeedPassword;
  // Something the user should know that does not stop the connection.
  std::function<void(const QString &text)> OnNotice;

  // Waiting calls.
  bool Connect();
  bool MakeDir(const QString &dir);
  bool ChangeDir(const QString &dir);
  // Sends a local file, replacing a remote file of that name; true once the
  // server has written all of it and closed it.
  bool Put(const QString &localFile, const QString &remoteFile);
  // Replaces `to` when it exists where the server has posix-rename (in one
  // step, so nobody sees it missing); elsewhere the server decides, and
  // most refuse.
  bool Rename(const QString &from, const QString &to);
  bool Size(const QString &name, qint64 &size);
  bool Delete(const QString &name);

  // Immediate calls: a waiting call returns false.
  void Abort();
  void Disconnect();
  bool Connected() const { return m_ssh.IsOpen() && m_ready; }
  bool Busy() const { return m_depth > 0; }

  SshError LastError() const { return m_ssh.Error(); }
  // The server's own words for its last refusal (empty when it gave none).
  const QString &LastServerMessage() const { return m_serverMessage; }
  QString LastErrorString() const { return m_ssh.ErrorText(); }
  // The folder names are relative to ("/home/alice/public_html").
  const QString &CurrentDirectory() const { return m_cwd; }
  bool HasExtension(const QString &name) const { return m_extensions.contains(name); }
  // The remote path a name stands for.
  QString RemotePath(const QString &name) const;

 private:
  class Call;
  quint32 nextId() { return ++m_lastId; }
  // Puts a request in line to be sent; its reply is expected.
  void queue(quint32 id, const QByteArray &packet);
  void send(QByteArray packet);
  // Connected, and every name fit to send; else the failure is set.
  bool usable(const QStringList &names);
  // The session has ended: nothing sent or half received counts any more.
  void dropState();
  // Sends what it can and takes in what has come; false when the session
  // has failed. Sets m_moved when anything went either way.
  bool pump();
  // Pumps, then waits or breathes, until `id` has its reply.
  bool await(quint32 id, QByteArray &reply);
  // Sleeps in the event loop until the session has news; false when it is
  // over.
  bool waitForNews();
  // Runs pending events now and then while a long transfer never has to
  // wait, so the window still paints.
  void breathe();
  // Puts what the session asked to its handler and gives it the answer.
  void answerQuestion();
  // Whether a STATUS reply says "ok"; else a refusal in plain words:
  // `what` is "create the folder x".
  bool statusOk(const QByteArray &reply, const QString &what, quint32 *code = nullptr);
  bool protocolError(const QString &what);
  bool negotiate();

  enum class Question { None, HostKey, Passphrase, Password };

  SshSession m_ssh;
  int m_depth = 0;  // waiting calls running
  bool m_news = false;
  QElapsedTimer m_sinceBreath;
  Question m_question = Question::None;
  HostKeyQuestion m_hostKeyQuestion;
  QString m_keyFile;
  bool m_again = false;
  QStringList m_notices;
  bool m_ready = false;
  quint32 m_lastId = 0;
  std::deque<QByteArray> m_out;  // to send, in order
  qsizetype m_outPos = 0;        // of the first, sent already
  QByteArray m_in;
  QByteArray m_readBuffer;
  QSet<quint32> m_pending;  // requests sent, replies not yet in
  QHash<quint32, QByteArray> m_replies;
  QByteArray m_version;  // the VERSION reply, which has no request id
  bool m_moved = false;
  QString m_cwd;
  QString m_serverMessage;
  QStringList m_extensions;
  quint32 m_writeChunk = 32 * 1024;
};

}  // namespace vx

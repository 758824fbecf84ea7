#pragma once

// A client of web folders (WebDAV): the files of one folder on a web server,
// reached over http or https, stored with PUT, moved into place with MOVE
// (over what is there: "Overwrite: T"), folders made with MKCOL, files
// deleted with DELETE, and sizes and folder listings asked with PROPFIND.
//
// Every remote name is relative to the folder Base names ("graphics/a.jpg"),
// as an FTP name is after a change into the entry's directory. One operation
// runs at a time: it starts, and done() follows (never from within the
// call); Ok() and the rest then tell how it ended. Abort() ends it at once
// and signals nothing. Nothing waits.
//
// The connection keeps the program's rules (HttpExchange): the server's
// certificate is checked as FTP over TLS checks it, or must be the one the
// user trusted; the login is Digest where the server offers it, and Basic
// (the password in the clear) over plain http only once the user has said
// yes to it. Both questions are put by signal while the operation waits;
// the answer lets it go on, now or later. A question nobody listens to is
// answered no.

#include "net/HttpExchange.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

namespace vx {

struct WebDavEntry {
  QString name;      // within the folder listed
  qint64 size = -1;  // -1: not told (a folder, or a server that does not say)
  bool folder = false;
};

class WebDavClient final : public QObject {
  Q_OBJECT

 public:
  explicit WebDavClient(QObject *parent = nullptr);
  ~WebDavClient() override;

  // The folder, as "https://host[:port]/path/" (a "/" is added to a path
  // that lacks one); and how to log in. Set before Connect().
  QUrl Base;
  QString UserName;
  QString Password;
  // Basic over plain http: the user said yes once (the answer to
  // plainPasswordWanted() sets it).
  bool PlainPasswordAllowed = false;
  // "AB:CD:..." of a certificate the user trusts though the trust store
  // does not (the answer to certificateUnknown() sets it).
  QString TrustedCertificate;
  int IdleTimeOutMs = 30000;

  // Whether Base can be used: an http or https address of a folder.
  static bool IsFolderAddress(const QUrl &url);

  // Asks for Base itself: the server is reached, takes the login and
  // speaks WebDAV. A missing folder is Ok() with FolderMissing() true.
  void Connect();
  // Makes a folder; one that is there already counts as made.
  void MakeFolder(const QString &path);
  // Sends a local file (it is read from `localFile`, e.g. a /proc/self/fd
  // path of a file opened once) under a remote name.
  void Put(const QString &localFile, const QString &remote);
  // Moves a file over whatever `to` names. A server that will not replace
  // an existing file refuses (Status() 412, or 403, 409...).
  void Move(const QString &from, const QString &to);
  void Delete(const QString &path);
  // A file's size (Size()); Status() 404 when it is not there.
  void Stat(const QString &path);
  // What a folder holds (Entries()); "" is Base.
  void List(const QString &folder);
  // A file's bytes (Bytes()), at most `limit`.
  void Get(const QString &path, qint64 limit);
  void Abort();
  bool Busy() const { return m_op != Op::None; }

  // The answers to the questions.
  void AnswerCertificate(bool trust);
  void AnswerPlainPassword(bool allow);

  // How the last operation ended.
  bool Ok() const { return m_ok; }
  // The connection or the login failed (HttpError::None when the server
  // answered: then Status() tells what it said).
  HttpError NetError() const { return m_netError; }
  int Status() const { return m_status; }
  // The user said no to the operation's question.
  bool Declined() const { return m_declined; }
  bool Cancelled() const { return m_netError == HttpError::Cancelled; }
  // In plain words, with the server's status where it gave one.
  const QString &ErrorText() const { return m_errorText; }
  // The server's status line for its last refusal ("403 Forbidden").
  const QString &ServerText() const { return m_serverText; }
  const TlsCertificate &Certificate() const { return m_certificate; }

  bool FolderMissing() const { return m_folderMissing; }
  qint64 Size() const { return m_size; }
  bool IsFolder() const { return m_isFolder; }
  const QList<WebDavEntry> &Entries() const { return m_entries; }
  const QByteArray &Bytes() const { return m_bytes; }

  // The session's connections and login (for tests and for an owner that
  // needs a plain GET under the same rules).
  HttpSession &Session() { return m_session; }

 signals:
  // Questions; answer with AnswerCertificate() or AnswerPlainPassword().
  void certificateUnknown(const TlsCertificate &certificate, bool changed);
  void plainPasswordWanted();
  // Bytes of the file Put() sends, of `total`.
  void progress(qint64 done, qint64 total);
  void done();

 private:
  enum class Op { None, Connect, MakeFolder, Put, Move, Delete, Stat, List, Get };

  void begin(Op op, const QString &path);
  void send();
  void onFinished();
  void finish(bool ok);
  void finishLater(bool ok);
  void refused(const QString &what);
  bool readMultistatus(const QByteArray &xml, const QString &folderPath);
  QUrl urlOf(const QString &path, bool folder = false) const;
  QString activity() const;
  void applySettings();

  HttpSession m_session;
  std::unique_ptr<HttpExchange> m_exchange;
  Op m_op = Op::None;
  QString m_path;
  QString m_target;     // Move's
  QString m_localFile;  // Put's
  quint64 m_generation = 0;  // of the operation running
  qint64 m_limit = 0;
  bool m_asking = false;

  bool m_ok = false;
  HttpError m_netError = HttpError::None;
  int m_status = 0;
  bool m_declined = false;
  QString m_errorText;
  QString m_serverText;
  TlsCertificate m_certificate;
  bool m_folderMissing = false;
  qint64 m_size = -1;
  bool m_isFolder = false;
  QList<WebDavEntry> m_entries;
  QByteArray m_bytes;
};

}  // namespace vx

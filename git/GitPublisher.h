#pragma once

// Publishing into a branch of a Git repository (the way GitHub, GitLab and
// Codeberg Pages take a site): a clone of the repository's branch is kept in
// the user's data folder; the page and its files go into the entry's folder
// of that branch ("docs/", or the root) and nowhere else; one commit holds
// what changed, and nothing else; it is pushed, never forced. A push refused
// because the branch moved meanwhile fetches it and makes the commit again
// on top, a few times at most.
//
// libgit2 does the Git work, on a thread of its own: its calls wait. It
// reaches the server only through this program's own connections, run on
// the caller's thread like every other: SSH sessions (SshSession, with
// ssh's keys, agent and known_hosts rules and its questions) running
// git-upload-pack or git-receive-pack, and HTTP exchanges (HttpExchange,
// with the certificate and login rules of web folders); a repository in a
// folder of this computer is libgit2's own business. So the questions come
// by signal as for SFTP, the idle time-out holds, and Abort() ends whatever
// waits on the server at once.
//
// One operation runs at a time: it starts, done() follows (never from
// within the call), and Ok() and the rest tell how it ended. Abort() ends
// it now and signals nothing; a push the server had already taken stays
// taken (the branch then holds the new commit, whole: never half of one).
//
// The clone is bare: nothing is checked out, so nothing a stray edit or an
// earlier run left in a working folder can get into a commit. Files go
// straight into its object store as they are put.

#include "net/HttpExchange.h"
#include "sftp/SshSession.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <memory>
#include <optional>

namespace vx {

enum class GitError {
  None,
  Cancelled,     // Abort()
  Declined,      // the user said no to a question (a key, a certificate)
  Address,       // the repository's address cannot be used
  Connection,    // the server could not be reached, or stopped answering
  LoginRefused,  // the server did not take the login (keys, password, token)
  Trust,         // the server's key or certificate is not trusted
  NotFound,      // no repository there (or none this login may see)
  Refused,       // the server refused the push (its words are told)
  Moved,         // the branch kept moving under every try
  Local,         // the clone could not be made, read or written
  Protocol,      // the server's answer was no Git
};

struct GitEntry {
  QString name;      // within the folder listed
  qint64 size = -1;  // -1 for a folder
  bool folder = false;
};

class GitPublisher final : public QObject {
  Q_OBJECT

 public:
  explicit GitPublisher(QObject *parent = nullptr);
  ~GitPublisher() override;

  // Before Open().
  QString Repository;  // see GitAddress.h
  // The branch published to; empty: the repository's default branch (or
  // "main" in an empty repository).
  QString Branch;
  // The folder of the branch that holds the site; empty: its root.
  QString Folder;
  // For https: the login name and the token (or password); for ssh: the
  // login when the address names none, and a password should keys fail.
  QString UserName;
  QString Password;
  // The commit's author; empty: git's own configuration, else this account.
  QString AuthorName;
  QString AuthorEmail;
  // The clone; empty: CloneFolderFor(Repository, Branch).
  QString CloneFolder;
  // As for SFTP and web folders.
  QString SshFolder;
  QString TrustedHostKey;      // "SHA256:..."
  QString TrustedCertificate;  // "AB:CD:..."
  bool PlainPasswordAllowed = false;
  int IdleTimeOutMs = 30000;

  // The clone's folder for a repository and branch, in the user's data
  // folder (XDG_DATA_HOME).
  static QString CloneFolderFor(const QString &repository, const QString &branch);
  // Whether text names a repository this program can reach.
  static bool IsRepositoryAddress(const QString &text);

  // Makes the clone, or brings it up to the branch as the server has it.
  void Open();
  // Takes a local file into the next commit, under Folder/`path`; the file
  // is read now (`localFile` may be a /proc/self/fd path of a file opened
  // once).
  void Put(const QString &localFile, const QString &path);
  // Takes a file of Folder out of the next commit.
  void Delete(const QString &path);
  // A file's bytes (Bytes()) as the next commit would hold it, at most
  // `limit`.
  void Get(const QString &path, qint64 limit);
  // Commits what changed with this message and pushes it (nothing at all
  // when nothing changed: NothingToPublish()).
  void Publish(const QString &message);
  void Abort();
  bool Busy() const { return m_op != Op::None; }

  // The answers to the questions; each lets the operation go on.
  void AnswerHostKey(HostKeyAnswer answer);
  void AnswerPassphrase(const std::optional<QString> &passphrase);
  void AnswerPassword(const std::optional<QString> &password);
  void AnswerCertificate(bool trust);
  void AnswerPlainPassword(bool allow);

  // After Open(), with what was put or deleted since: Folder's files.
  bool Exists(const QString &path, qint64 *size = nullptr) const;
  QList<GitEntry> List(const QString &folder) const;
  // The server has no such branch yet (the first publish makes it).
  bool BranchMissing() const { return m_branchMissing; }
  // The branch published to (Branch, or the one found).
  const QString &BranchName() const { return m_branch; }

  // How the last operation ended.
  bool Ok() const { return m_error == GitError::None; }
  GitError Error() const { return m_error; }
  bool Cancelled() const { return m_error == GitError::Cancelled; }
  const QString &ErrorText() const { return m_errorText; }
  const QByteArray &Bytes() const { return m_bytes; }
  // After Publish(): the commit pushed, the files it changed (paths in the
  // repository), how many pushes it took; or that nothing had changed.
  const QString &Commit() const { return m_commit; }
  const QStringList &Changed() const { return m_changed; }
  bool NothingToPublish() const { return m_nothing; }
  int Pushes() const { return m_pushes; }

  // What the worker asks of this thread; not for callers.
  struct Pipe;
  struct Channel;
  void openChannel(const std::shared_ptr<Pipe> &pipe, const Channel &channel);
  void pipeChanged(const std::shared_ptr<Pipe> &pipe);
  void closeChannel(const std::shared_ptr<Pipe> &pipe);
  struct Result;
  void workDone(quint64 generation, const Result &result);
  void workProgress(quint64 generation, qint64 done, qint64 total);

 signals:
  void hostKeyUnknown(const HostKeyQuestion &question);
  void passphraseWanted(const QString &keyFile, bool again);
  void passwordWanted();
  void certificateUnknown(const TlsCertificate &certificate, bool changed);
  void plainPasswordWanted();
  void notice(const QString &text);
  // Objects fetched or sent, of `total`.
  void progress(qint64 done, qint64 total);
  void done();

 private:
  enum class Op { None, Open, Put, Delete, Get, Publish };
  class SshEnd;
  class HttpEnd;
  class Worker;
  friend class SshEnd;
  friend class HttpEnd;

  void start(Op op);
  template <typename Job>
  void post(Job job);
  void finish(GitError error, const QString &text);
  void finishLater(GitError error, const QString &text);
  void cancelChannels();
  template <typename Signal>
  bool listens(Signal signal) const;
  // A question an end puts; nobody listening answers it no.
  void askHostKey(SshEnd *end, const HostKeyQuestion &question);
  void askPassphrase(SshEnd *end, const QString &keyFile, bool again);
  void askPassword(SshEnd *end);
  bool askCertificate(HttpEnd *end, const TlsCertificate &certificate, bool changed);
  bool askPlainPassword(HttpEnd *end);
  bool askHttpPassword(HttpEnd *end);

  QThread m_thread;
  Worker *m_worker = nullptr;  // lives in m_thread
  HttpSession m_http;
  QHash<Pipe *, QObject *> m_ends;
  QPointer<SshEnd> m_askingSsh;
  QPointer<HttpEnd> m_askingHttp;
  enum class Asking { None, HostKey, Passphrase, Password, Certificate, PlainPassword, HttpPassword };
  Asking m_asking = Asking::None;
  TlsCertificate m_askedCertificate;

  Op m_op = Op::None;
  quint64 m_generation = 0;
  std::shared_ptr<std::atomic<bool>> m_cancel;
  GitError m_error = GitError::None;
  QString m_errorText;
  QByteArray m_bytes;
  QString m_commit;
  QStringList m_changed;
  bool m_nothing = false;
  int m_pushes = 0;
  bool m_branchMissing = false;
  QString m_branch;
  QHash<QString, qint64> m_files;  // Folder's, path within it -> size
  QString m_pendingPath;           // of the Put or Delete running
  qint64 m_pendingSize = -1;
};

QString GitErrorText(GitError error);

}  // namespace vx

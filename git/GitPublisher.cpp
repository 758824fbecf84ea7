/*
 * Keeps a bare clone of one branch of a Git repository, stages file puts and deletes in it, and
 * pushes them as one commit without forcing. An operation goes through start() and post() to a
 * worker object on its own thread, where libgit2 may block; its result comes back as a queued call
 * to workDone(), and finish() emits done(). Over SSH and HTTP, libgit2 reads and writes a Pipe
 * shared under its mutex with a session or exchange on the publisher's thread. Opening comes
 * first, since it makes the clone and finds the tip that the other operations use. A generation
 * number and a cancel flag keep abandoned operations from reporting.
 */
#include "git/GitPublisher.h"

#include "git/GitAddress.h"
#include "net/ServerText.h"
#include "platform/FileLock.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <git2.h>
#include <git2/sys/transport.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace vx {

// ---- What the worker and this thread share ----

// One connection's bytes between libgit2's stream (the worker) and its end
// here (an SSH session or an HTTP exchange).
struct GitPublisher::Pipe {
  // Guards the fields below, which both threads touch. The generation is the exception: it is
  // written before the pipe is handed over and only read afterwards.
  std::mutex mutex;
  // The worker sleeps on this in waitOn(); the publisher's thread signals it after it has changed
  // something the worker may be waiting for.
  std::condition_variable wake;
  QByteArray in;   // from the server, not yet read
  QByteArray out;  // for the server, not yet taken
  // The server's orderly end. Bytes still in `in` are read first; after them streamRead() reports
  // zero bytes, which libgit2 takes as the end of the stream.
  bool ended = false;
  bool failed = false;
  GitError error = GitError::None;
  QString errorText;
  // Goes before everything else in streamRead() and streamWrite(): once it is set, bytes still
  // held are not handed out any more.
  bool cancelled = false;
  bool waiting = false;       // the worker waits for the server
  bool bodyComplete = false;  // http: the worker has written the whole request
  // Lets SshEnd::ended() tell a command that was turned down from one that did its work and then
  // ended.
  bool answered = false;      // the server sent a first byte
  QString redirectedBase;     // http: the repository's address after a redirect
  // The operation this pipe belongs to. openChannel() compares it with the publisher's current one
  // and cancels a pipe that arrives too late.
  quint64 generation = 0;

  // The first verdict stays: a later failure, or one after the orderly end, changes nothing. It
  // takes the mutex itself, so a caller that already holds it would lock up.
  void fail(GitError e, const QString &text) {
    std::lock_guard l(mutex);
    if (failed || ended) return;
    failed = true;
    error = e;
    errorText = text;
    wake.notify_all();
  }
};

// What the publisher's thread needs to make a connection. It is copied into the queued call in
// newStream(), so neither thread reads the other's copy and no lock is needed.
struct GitPublisher::Channel {
  enum class Kind { Ssh, HttpGet, HttpPost };
  Kind kind = Kind::Ssh;
  QString command;  // ssh
  QString host;
  // Zero leaves the SSH session at its own default port.
  quint16 port = 0;
  QString user;
  QUrl url;  // http
  QByteArray contentType;
  QByteArray accept;
  QString service;  // "git-upload-pack", "git-receive-pack"
};

// One type for the results of all jobs; each job fills only the fields that concern it and
// workDone() copies them out. It crosses the threads by value, so it must not point into the
// worker's libgit2 objects.
struct GitPublisher::Result {
  GitError error = GitError::None;
  QString text;
  QByteArray bytes;
  QString commit;
  QStringList changed;
  // Set when the staged changes are already what the branch holds, so that no commit was made by
  // the last attempt.
  bool nothing = false;
  int pushes = 0;
  bool branchMissing = false;
  QString branch;
  // Tells an empty listing from no listing: workDone() replaces the known files only when this is
  // set, so a Put or Get leaves them alone.
  bool filesGiven = false;
  QHash<QString, qint64> files;
  qint64 size = -1;
};

// The general words for an error, used by finish() when a failure brings no text of its own. There
// is no default case, so a compiler can warn about a new error without words; the return after the
// switch serves values outside the enum.
QString GitErrorText(GitError error) {
  switch (error) {
    case GitError::None: return {};
    case GitError::Cancelled: return QStringLiteral("Cancelled.");
    case GitError::Declined: return QStringLiteral("Not trusted.");
    case GitError::Address: return QStringLiteral("The repository's address cannot be used.");
    case GitError::Connection: return QStringLiteral("The server could not be reached.");
    case GitError::LoginRefused: return QStringLiteral("The server did not accept the login.");
    case GitError::Trust: return QStringLiteral("The server is not trusted.");
    case GitError::NotFound: return QStringLiteral("There is no repository at that address.");
    case GitError::Refused: return QStringLiteral("The server refused the push.");
    case GitError::Moved: return QStringLiteral("The branch kept changing on the server.");
    case GitError::Local: return QStringLiteral("The copy of the repository on this computer could not be used.");
    case GitError::Protocol: return QStringLiteral("The server's answer was not Git's.");
  }
  return {};
}

namespace {

// Checked after a write has been appended, so a single write can carry the buffer past this size
// before the worker waits. It holds for SSH only; an HTTP request's body is collected whole.
constexpr qsizetype kOutLimit = 1 << 20;  // bytes for the server held at most
// Counts the first push too: five pushes in all, which leaves four made on top of a newly fetched
// tip.
constexpr int kMaxPushes = 5;

// libgit2 keeps its last error per thread, so this has to run on the thread of the failed call,
// and before another libgit2 call replaces the message.
QString lastGitError() {
  const git_error *e = git_error_last();
  return e && e->message ? QString::fromUtf8(e->message) : QString();
}

QString oidText(const git_oid &oid) {
  // One more than the hex digits, for the terminating zero that git_oid_tostr() writes.
  char hex[GIT_OID_HEXSZ + 1];
  git_oid_tostr(hex, sizeof hex, &oid);
  return QString::fromLatin1(hex);
}

// Joins with exactly one slash: "/site/" and "/css/a.css" give "site/css/a.css", and an empty
// folder gives "css/a.css". Slashes inside either part stay as they are. Staged changes and
// lookups both use this form, so the same file has the same key.
QString joinPath(const QString &folder, const QString &path) {
  QString f = folder;
  while (f.endsWith(QLatin1Char('/'))) f.chop(1);
  while (f.startsWith(QLatin1Char('/'))) f.remove(0, 1);
  QString p = path;
  while (p.startsWith(QLatin1Char('/'))) p.remove(0, 1);
  // An empty path leaves the slash on the end: "site" gives "site/". listFiles() asks for its
  // folder that way, and libgit2's lookup by path accepts one trailing slash after a folder.
  return f.isEmpty() ? p : f + QLatin1Char('/') + p;
}

// A path that stays within the folder: no "..", ".", empty part, or ".git".
bool safePath(const QString &path) {
  if (path.isEmpty()) return false;
  // The split keeps empty parts, so "/a", "a//b" and "a/" each contain one and are refused.
  for (const QString &part : path.split(QLatin1Char('/'))) {
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") ||
        part.compare(QLatin1String(".git"), Qt::CaseInsensitive) == 0)
      return false;
    // Control characters and backslashes are refused in every part; a backslash would separate
    // folders in a checkout on Windows.
    for (const QChar c : part)
      if (c.unicode() < 0x20 || c == u'\\') return false;
  }
  return true;
}

// Owns one libgit2 object and frees it with the function named in the type. Copying is deleted
// because two owners would free the same object twice.
template <typename T, void (*Free)(T *)>
struct Owned {
  T *p = nullptr;
  Owned() = default;
  Owned(const Owned &) = delete;
  Owned &operator=(const Owned &) = delete;
  ~Owned() { reset(); }
  void reset() {
    if (p) Free(p);
    p = nullptr;
  }
  // Frees what is held before libgit2 writes the new pointer, so one owner can be filled
  // repeatedly without a leak. Anything borrowed from the old object is invalid from this call on.
  T **out() {
    reset();
    return &p;
  }
  // Lends the pointer without giving it up: it is good only as long as the owner lives. It is null
  // while nothing is held, which callers test for, as with the missing tree of a new branch.
  operator T *() const { return p; }
};
using RepositoryPtr = Owned<git_repository, git_repository_free>;
using RemotePtr = Owned<git_remote, git_remote_free>;
using CommitPtr = Owned<git_commit, git_commit_free>;
using TreePtr = Owned<git_tree, git_tree_free>;
using TreeEntryPtr = Owned<git_tree_entry, git_tree_entry_free>;
using BlobPtr = Owned<git_blob, git_blob_free>;
using SignaturePtr = Owned<git_signature, git_signature_free>;
using ReferencePtr = Owned<git_reference, git_reference_free>;
using ConfigPtr = Owned<git_config, git_config_free>;
using OdbPtr = Owned<git_odb, git_odb_free>;

}  // namespace

// ---- The worker's side of the connections: libgit2's smart transport ----

namespace {

// What one libgit2 operation carries to its callbacks.
struct Operation {
  // Tested inside the queued calls, on the publisher's own thread, where the object cannot
  // disappear between the test and the use.
  QPointer<GitPublisher> publisher;
  quint64 generation = 0;
  // Set by the publisher's thread and read by the worker without a lock, hence atomic. It is
  // shared because either side may let go of the operation first.
  std::shared_ptr<std::atomic<bool>> cancel;
  GitAddress address;
  // libgit2 is given this by address, and its param points back to the Operation. The Operation
  // therefore must not move, and must outlive the remote that uses it.
  git_smart_subtransport_definition definition{};
  // Kept after libgit2 has freed the streams, so that failFromOperation() can still read why a
  // connection failed.
  std::vector<std::shared_ptr<GitPublisher::Pipe>> pipes;
  std::shared_ptr<GitPublisher::Pipe> lastList;  // the advertisement's, for its redirect
  QStringList rejected;  // refs the server would not update, with its reason
  QElapsedTimer sinceProgress;

  bool cancelled() const { return cancel && cancel->load(); }
  template <typename F>
  void post(F &&f) {
    QMetaObject::invokeMethod(publisher, std::forward<F>(f), Qt::QueuedConnection);
  }
  // Reports at most every 100 ms, apart from the last count, which always goes through. With 40 of
  // 100 done 30 ms after the last report nothing is posted; 100 of 100 is posted at once. The
  // first call passes because the timer is not yet valid.
  void progress(qint64 done, qint64 total) {
    if (sinceProgress.isValid() && sinceProgress.elapsed() < 100 && done < total) return;
    sinceProgress.restart();
    // The queued call takes copies, not `this`: the Operation lives on the worker's stack and may
    // be gone when the call runs.
    QPointer<GitPublisher> p = publisher;
    const quint64 g = generation;
    post([p, g, done, total] {
      if (p) p->workProgress(g, done, total);
    });
  }
};

struct Subtransport;

// One open connection as libgit2 sees it. The base has to stay the first member, because the
// callbacks receive a pointer to it and cast that back to the whole Stream.
struct Stream {
  git_smart_subtransport_stream base{};
  std::shared_ptr<GitPublisher::Pipe> pipe;
  Operation *op = nullptr;
  Subtransport *owner = nullptr;
  bool http = false;
};

// Made once per transport by subCreate(). As in Stream, the base comes first for the cast back.
struct Subtransport {
  git_smart_subtransport base{};
  Operation *op = nullptr;
  // Borrowed, not owned: libgit2 frees the stream, and streamFree() clears this pointer so that a
  // later service does not find a dead connection.
  Stream *current = nullptr;  // ssh: the one connection of a service
};

// Waits until `ready`, or until the operation is cancelled: a Cancel may
// come before this thread's end of the pipe exists, so nobody would wake
// the wait; it is looked at every tenth of a second.
template <typename Ready>
void waitOn(std::unique_lock<std::mutex> &l, GitPublisher::Pipe &pipe, const Operation *op, Ready ready) {
  // The caller holds the pipe's mutex through `l`; the wait gives it up while sleeping and has it
  // again on return. A cancelled wait returns without `ready` being true, so callers test
  // `cancelled` before anything else.
  while (!ready() && !pipe.cancelled) {
    if (op->cancelled()) {
      // The operation's cancellation is copied to the pipe, so the caller has one flag to test,
      // and later reads and writes stop at once.
      pipe.cancelled = true;
      break;
    }
    pipe.wake.wait_for(l, std::chrono::milliseconds(100));
  }
}

// Tells the publisher's thread to look at the pipe again. The queued call holds its own share of
// the pipe, which may by then have lost its stream.
void notifyPipe(Operation *op, const std::shared_ptr<GitPublisher::Pipe> &pipe) {
  QPointer<GitPublisher> p = op->publisher;
  op->post([p, pipe] {
    if (p) p->pipeChanged(pipe);
  });
}

// Gives libgit2 what has arrived, or blocks until there is something. The order of the tests
// matters: cancellation first, then held bytes, then failure, then the end. So bytes that came
// before a failure, such as a server's last words, still reach libgit2.
int streamRead(git_smart_subtransport_stream *s, char *buffer, size_t size, size_t *bytesRead) {
  auto *stream = reinterpret_cast<Stream *>(s);
  GitPublisher::Pipe &pipe = *stream->pipe;
  *bytesRead = 0;
  std::unique_lock l(pipe.mutex);
  if (stream->http && !pipe.bodyComplete) {
    // The request is whole once libgit2 reads its answer: it goes now.
    pipe.bodyComplete = true;
    l.unlock();
    notifyPipe(stream->op, stream->pipe);
    l.lock();
  }
  // For SSH, `waiting` is set before the notice goes out, because watch() reads it there to decide
  // whether the idle time-out should run. The lock is given up meanwhile, so the state is tested
  // again inside waitOn().
  if (pipe.in.isEmpty() && !pipe.ended && !pipe.failed && !pipe.cancelled) {
    pipe.waiting = true;
    l.unlock();
    notifyPipe(stream->op, stream->pipe);
    l.lock();
    waitOn(l, pipe, stream->op, [&] { return !pipe.in.isEmpty() || pipe.ended || pipe.failed; });
    pipe.waiting = false;
  }
  if (pipe.cancelled) {
    // libgit2 reports an error by code and message, so the text is set before returning.
    // failFromOperation() sees the cancel flag first and does not use this text.
    git_error_set_str(GIT_ERROR_NET, "cancelled");
    return GIT_EUSER;
  }
  if (!pipe.in.isEmpty()) {
    // Gives out no more than there is room for: with room for 65536 bytes and 70000 held, 65536 go
    // now and 4464 stay for the next read.
    const size_t n = std::min(size, static_cast<size_t>(pipe.in.size()));
    memcpy(buffer, pipe.in.constData(), n);
    pipe.in.remove(0, static_cast<qsizetype>(n));
    *bytesRead = n;
    return 0;
  }
  if (pipe.failed) {
    git_error_set_str(GIT_ERROR_NET, pipe.errorText.toUtf8().constData());
    return -1;
  }
  return 0;  // the end
}

// For SSH the bytes are passed on at once and the worker may be held back; for HTTP they only
// gather in the pipe until streamRead() marks the request as whole.
int streamWrite(git_smart_subtransport_stream *s, const char *buffer, size_t length) {
  auto *stream = reinterpret_cast<Stream *>(s);
  GitPublisher::Pipe &pipe = *stream->pipe;
  std::unique_lock l(pipe.mutex);
  if (pipe.cancelled) {
    git_error_set_str(GIT_ERROR_NET, "cancelled");
    return GIT_EUSER;
  }
  if (pipe.failed) {
    git_error_set_str(GIT_ERROR_NET, pipe.errorText.toUtf8().constData());
    return -1;
  }
  pipe.out.append(buffer, static_cast<qsizetype>(length));
  if (stream->http) return 0;  // the request's body, sent once whole
  l.unlock();
  notifyPipe(stream->op, stream->pipe);
  // The lock was free while the notice went out and is given up again during the wait, so
  // cancellation and failure are tested once more below.
  l.lock();
  // Held bytes stay few: the worker waits while the session sends them.
  waitOn(l, pipe, stream->op, [&] { return pipe.out.size() < kOutLimit || pipe.failed; });
  if (pipe.cancelled) {
    git_error_set_str(GIT_ERROR_NET, "cancelled");
    return GIT_EUSER;
  }
  if (pipe.failed) {
    git_error_set_str(GIT_ERROR_NET, pipe.errorText.toUtf8().constData());
    return -1;
  }
  return 0;
}

void streamFree(git_smart_subtransport_stream *s) {
  auto *stream = reinterpret_cast<Stream *>(s);
  // Only the stream that is still the current one clears the pointer; a newer connection stays in
  // place.
  if (stream->owner && stream->owner->current == stream) stream->owner->current = nullptr;
  // Copied out before the delete, since the queued call runs after the stream is gone. It is
  // queued behind the openChannel() call for the same pipe, so the connection's end has been made,
  // or refused, by then.
  QPointer<GitPublisher> p = stream->op->publisher;
  std::shared_ptr<GitPublisher::Pipe> pipe = stream->pipe;
  stream->op->post([p, pipe] {
    if (p) p->closeChannel(pipe);
  });
  delete stream;
}

// Makes the worker's half of a connection and returns before the other half exists. Bytes written
// in the meantime stay in the pipe until the publisher's thread has opened its end.
Stream *newStream(Operation *op, Subtransport *owner, bool http, const GitPublisher::Channel &channel) {
  auto *stream = new Stream;
  stream->base.read = streamRead;
  stream->base.write = streamWrite;
  stream->base.free = streamFree;
  stream->base.subtransport = &owner->base;
  stream->op = op;
  stream->owner = owner;
  stream->http = http;
  stream->pipe = std::make_shared<GitPublisher::Pipe>();
  stream->pipe->generation = op->generation;
  {
    // A Cancel that came before this connection is seen by it too.
    std::lock_guard l(stream->pipe->mutex);
    stream->pipe->cancelled = op->cancelled();
  }
  // Recorded before the connection is asked for, so that a failure at any later moment can be
  // found by failFromOperation().
  op->pipes.push_back(stream->pipe);
  QPointer<GitPublisher> p = op->publisher;
  std::shared_ptr<GitPublisher::Pipe> pipe = stream->pipe;
  op->post([p, pipe, channel] {
    if (p) p->openChannel(pipe, channel);
  });
  return stream;
}

// Called by libgit2 for each step of the conversation. Over SSH the branch list opens a session,
// and the service that follows goes on in that same session; over HTTP each step is a request of
// its own with a pipe of its own.
int subAction(git_smart_subtransport_stream **out, git_smart_subtransport *s, const char *, git_smart_service_t service) {
  auto *sub = reinterpret_cast<Subtransport *>(s);
  Operation *op = sub->op;
  if (op->cancelled()) {
    git_error_set_str(GIT_ERROR_NET, "cancelled");
    return GIT_EUSER;
  }
  // The two "LS" services ask for the server's list of branches; the other two carry the objects
  // themselves.
  const bool list = service == GIT_SERVICE_UPLOADPACK_LS || service == GIT_SERVICE_RECEIVEPACK_LS;
  const bool upload = service == GIT_SERVICE_UPLOADPACK_LS || service == GIT_SERVICE_UPLOADPACK;
  const QString name = upload ? QStringLiteral("git-upload-pack") : QStringLiteral("git-receive-pack");
  GitPublisher::Channel channel;
  channel.service = name;
  const GitAddress &a = op->address;
  if (a.kind == GitAddress::Kind::Ssh) {
    if (!list) {
      // The service can only go on in the session that the list opened; without one there is
      // nothing to continue.
      if (!sub->current) {
        git_error_set_str(GIT_ERROR_NET, "no connection for the service");
        return -1;
      }
      *out = &sub->current->base;
      return 0;
    }
    channel.kind = GitPublisher::Channel::Kind::Ssh;
    channel.command = GitSshCommand(name, a.path);
    channel.host = a.host;
    channel.port = a.port;
    channel.user = a.user;
    sub->current = newStream(op, sub, false, channel);
    *out = &sub->current->base;
    return 0;
  }
  QString base = a.text;
  // A service's request goes where the list was found. The lock is needed because the publisher's
  // thread writes the redirected address.
  if (!list && op->lastList) {
    std::lock_guard l(op->lastList->mutex);
    if (!op->lastList->redirectedBase.isEmpty()) base = op->lastList->redirectedBase;
  }
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  if (list) {
    channel.kind = GitPublisher::Channel::Kind::HttpGet;
    // For a repository at "host/site", a fetch asks for
    // "host/site/info/refs?service=git-upload-pack" and then posts to "host/site/git-upload-pack".
    // Slashes at the end were cut above so that none is doubled.
    channel.url = QUrl(base + QStringLiteral("/info/refs?service=") + name);
  } else {
    channel.kind = GitPublisher::Channel::Kind::HttpPost;
    channel.url = QUrl(base + QLatin1Char('/') + name);
    channel.contentType = "application/x-" + name.toLatin1() + "-request";
    channel.accept = "application/x-" + name.toLatin1() + "-result";
  }
  Stream *stream = newStream(op, sub, true, channel);
  // Remembered for the redirect it may get, which the next service on this operation reads.
  if (list) op->lastList = stream->pipe;
  *out = &stream->base;
  return 0;
}

// Nothing is held at this level: a connection ends when its stream is freed.
int subClose(git_smart_subtransport *) { return 0; }

void subFree(git_smart_subtransport *s) { delete reinterpret_cast<Subtransport *>(s); }

// `param` is the Operation that setCallbacks() put in the definition. The new object belongs to
// libgit2, which gives it back through subFree().
int subCreate(git_smart_subtransport **out, git_transport *, void *param) {
  auto *sub = new Subtransport;
  sub->base.action = subAction;
  sub->base.close = subClose;
  sub->base.free = subFree;
  sub->op = static_cast<Operation *>(param);
  *out = &sub->base;
  return 0;
}

int makeTransport(git_transport **out, git_remote *owner, void *payload) {
  auto *op = static_cast<Operation *>(payload);
  return git_transport_smart(out, owner, &op->definition);
}

// Any value other than zero makes libgit2 give up the transfer, so this is also where a cancelled
// fetch stops while objects are arriving. failFromOperation() then reports it as cancelled.
int onTransfer(const git_indexer_progress *stats, void *payload) {
  auto *op = static_cast<Operation *>(payload);
  if (op->cancelled()) return -1;
  op->progress(stats->received_objects, stats->total_objects);
  return 0;
}

int onPushTransfer(unsigned int current, unsigned int total, size_t, void *payload) {
  auto *op = static_cast<Operation *>(payload);
  if (op->cancelled()) return -1;
  op->progress(current, total);
  return 0;
}

// Nothing is shown while objects are being packed, but without this callback a cancellation would
// go unnoticed during that time.
int onPack(int, uint32_t, uint32_t, void *payload) { return static_cast<Operation *>(payload)->cancelled() ? -1 : 0; }

int onSideband(const char *, int, void *payload) { return static_cast<Operation *>(payload)->cancelled() ? -1 : 0; }

// A null status means the server updated the branch. git_remote_push() can return success although
// a branch was refused, so publish() has to look at this list as well as at the return code.
int onReference(const char *refname, const char *status, void *payload) {
  if (status)
    static_cast<Operation *>(payload)->rejected.append(QString::fromUtf8(refname) + QStringLiteral(": ") +
                                                      QString::fromUtf8(status));
  return 0;
}

// Stores the address of `op` in the callbacks and in its own definition, so `op` must stay in
// place until the remote is freed.
void setCallbacks(git_remote_callbacks &callbacks, Operation &op) {
  callbacks.payload = &op;
  callbacks.transfer_progress = onTransfer;
  callbacks.push_transfer_progress = onPushTransfer;
  callbacks.pack_progress = onPack;
  callbacks.sideband_progress = onSideband;
  callbacks.push_update_reference = onReference;
  // A folder of this computer is libgit2's; every network connection ours.
  if (op.address.kind != GitAddress::Kind::Local) {
    callbacks.transport = makeTransport;
    op.definition.callback = subCreate;
    // Zero for SSH, where one connection carries the whole conversation; one for HTTP, where
    // libgit2 has to treat every step as a separate request.
    op.definition.rpc = op.address.kind == GitAddress::Kind::Ssh ? 0 : 1;
    op.definition.param = &op;
  }
}

// The account's name, for an author nobody named.
QString accountName() {
  if (const passwd *p = ::getpwuid(::getuid())) {
    // The full name is the part before the first comma: "Site Admin,Room 5" gives "Site Admin".
    // When that is empty the login name stands in.
    const QString full = QString::fromLocal8Bit(p->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
    return full.isEmpty() ? QString::fromLocal8Bit(p->pw_name) : full;
  }
  return QStringLiteral("Vornix Express");
}

// The login name, used for SSH when neither the address nor the publisher names a user, and for
// the e-mail address made up in signature().
QString accountLogin() {
  if (const passwd *p = ::getpwuid(::getuid())) return QString::fromLocal8Bit(p->pw_name);
  return QStringLiteral("user");
}

}  // namespace

// ---- The worker: libgit2 on its own thread ----

struct WorkSettings {
  GitAddress address;
  QString branch;
  // The folder in the repository that all given paths are relative to; joinPath() puts it in
  // front.
  QString folder;
  QString clone;
  QString authorName;
  QString authorEmail;
  quint64 generation = 0;
  // This operation's own flag. A later operation gets a new one, so setting this one cannot stop
  // the wrong job.
  std::shared_ptr<std::atomic<bool>> cancel;
};

// Does the blocking work. Its methods are run through post() on the git thread, one after the
// other, so its members need no lock. The open clone, the tip and the staged changes stay between
// calls, which is how several puts end up in one commit.
class GitPublisher::Worker final : public QObject {
 public:
  explicit Worker(GitPublisher *publisher) : m_publisher(publisher) {}
  // Members are destroyed in reverse order, which would let go of the lock before the repository
  // is closed. Closing it here keeps the clone locked until it is no longer in use.
  ~Worker() override { m_repo.reset(); }

  Result open(const WorkSettings &s);
  Result put(const WorkSettings &s, const QString &localFile, const QString &path);
  Result remove(const WorkSettings &s, const QString &path);
  Result get(const WorkSettings &s, const QString &path, qint64 limit);
  Result publish(const WorkSettings &s, const QString &message);

 private:
  // One change waiting for publish(). For a put, the id names a blob that is already stored in the
  // clone; for a delete, it stays zero and is not looked up.
  struct Staged {
    bool remove = false;
    git_oid id{};
    qint64 size = 0;
  };

  Result fail(GitError error, const QString &text) {
    Result r;
    r.error = error;
    r.text = text;
    return r;
  }
  Result failFromOperation(const Operation &op, GitError fallback, const QString &what);
  bool openRepository(const WorkSettings &s, Result &r);
  bool fetch(const WorkSettings &s, Result &r);
  std::optional<git_oid> tip() const;
  bool tipTree(TreePtr &tree, Result &r);
  void listFiles(const WorkSettings &s, Result &r);
  bool signature(const WorkSettings &s, SignaturePtr &sig, Result &r);

  QPointer<GitPublisher> m_publisher;
  RepositoryPtr m_repo;
  // Which clone is open: the same path is used again as it is, another one closes it first.
  QString m_repoPath;
  // Held as long as the clone is open, not just during a call, because staged changes refer to it
  // between calls.
  std::unique_ptr<FileLock> m_lock;
  QString m_branch;
  // The reference in the clone that records the server's last known commit. It is empty until a
  // fetch has settled on a branch, which is how publish() knows that nothing was opened.
  QString m_tipRef;
  // A later put or delete of the same path replaces the earlier one, so each path is changed at
  // most once in a commit.
  std::map<QString, Staged> m_staged;  // by path in the repository
};

// Picks the most telling reason in a fixed order: the user's cancellation, then a connection's own
// failure, then libgit2's message in brackets after `what`. It has to run before another libgit2
// call overwrites that message.
GitPublisher::Result GitPublisher::Worker::failFromOperation(const Operation &op, GitError fallback, const QString &what) {
  if (op.cancelled()) return fail(GitError::Cancelled, GitErrorText(GitError::Cancelled));
  // What a connection of ours knew is told in its words; libgit2's text then
  // only repeats it.
  for (const auto &pipe : op.pipes) {
    std::lock_guard l(pipe->mutex);
    if (pipe->failed) return fail(pipe->error, pipe->errorText);
  }
  const QString why = lastGitError();
  return fail(fallback, why.isEmpty() ? what : what + QStringLiteral(" (") + why + QStringLiteral(")."));
}

bool GitPublisher::Worker::openRepository(const WorkSettings &s, Result &r) {
  if (m_repo && m_repoPath == s.clone) return true;
  // The repository is closed before its lock is given up, and the staged changes go with it: their
  // ids name blobs in the old clone that a new one would not have.
  m_repo.reset();
  m_lock.reset();
  m_staged.clear();
  // The folder above the clone has to exist before the lock file can be made beside it.
  QDir().mkpath(QFileInfo(s.clone).absolutePath());
  // Two entries of one repository and branch share the clone: one at a
  // time.
  auto lock = std::make_unique<FileLock>(s.clone + QStringLiteral(".lock"), FileLock::Wait::No);
  if (!lock->ok()) {
    r = fail(GitError::Local, lock->busy() ? QStringLiteral("Another publish to this repository is under way.")
                                           : QStringLiteral("The copy of the repository could not be locked."));
    return false;
  }
  // libgit2 takes the path as bytes, so it is encoded the way Qt names files on this system.
  const QByteArray path = QFile::encodeName(s.clone);
  // A clone that does not exist yet skips this block, and one moved aside leaves m_repo null; both
  // then reach the init below.
  if (QFileInfo::exists(s.clone) && git_repository_open_bare(m_repo.out(), path.constData()) != 0) {
    // Only this program writes there: a copy it cannot open is made anew,
    // the damaged one kept aside.
    const QString aside = s.clone + QStringLiteral(".damaged-") +
                          QString::number(QDateTime::currentSecsSinceEpoch());
    if (!QDir().rename(s.clone, aside)) {
      r = fail(GitError::Local, QStringLiteral("The copy of the repository in %1 is damaged.").arg(s.clone));
      return false;
    }
  }
  if (!m_repo && git_repository_init(m_repo.out(), path.constData(), 1) != 0) {
    r = fail(GitError::Local, QStringLiteral("The copy of the repository could not be made in %1 (%2).")
                                  .arg(s.clone, lastGitError()));
    return false;
  }
  // Kept only now that everything has worked. On the earlier returns the local lock is released as
  // it goes out of scope.
  m_repoPath = s.clone;
  m_lock = std::move(lock);
  return true;
}

// The commit the next one goes on, or nothing, both before the first fetch and when the server has
// no such branch.
std::optional<git_oid> GitPublisher::Worker::tip() const {
  git_oid oid;
  if (m_tipRef.isEmpty() || git_reference_name_to_id(&oid, m_repo, m_tipRef.toUtf8().constData()) != 0)
    return std::nullopt;
  return oid;
}

// The branch as the server has it now: its commit (fetched when not here
// yet) becomes the tip the next commit goes on.
bool GitPublisher::Worker::fetch(const WorkSettings &s, Result &r) {
  // Must be declared before the remote: locals are destroyed in reverse order, and freeing the
  // remote frees its streams, whose streamFree() still uses `op`.
  Operation op;
  op.publisher = m_publisher;
  op.generation = s.generation;
  op.cancel = s.cancel;
  op.address = s.address;
  RemotePtr remote;
  const QByteArray url = (s.address.kind == GitAddress::Kind::Local ? s.address.path : s.address.text).toUtf8();
  // An anonymous remote lives in memory only, so the address is not written to the clone's
  // configuration.
  if (git_remote_create_anonymous(remote.out(), m_repo, url.constData()) != 0) {
    r = fail(GitError::Address, QStringLiteral("The repository's address cannot be used (%1).").arg(lastGitError()));
    return false;
  }
  git_remote_connect_options connect = GIT_REMOTE_CONNECT_OPTIONS_INIT;
  setCallbacks(connect.callbacks, op);
  if (git_remote_connect_ext(remote, GIT_DIRECTION_FETCH, &connect) != 0) {
    r = failFromOperation(op, s.address.kind == GitAddress::Kind::Local ? GitError::NotFound : GitError::Connection,
                          QStringLiteral("The repository could not be reached"));
    return false;
  }
  // The list belongs to the remote and is not freed here; the id that is needed is copied into
  // `found`.
  const git_remote_head **heads = nullptr;
  size_t count = 0;
  if (git_remote_ls(&heads, &count, remote) != 0) {
    r = failFromOperation(op, GitError::Protocol, QStringLiteral("The repository's branches could not be read"));
    return false;
  }
  QString branch = s.branch;
  // With no branch named, the one the server's HEAD points to is taken: "refs/heads/trunk" gives
  // "trunk". When the server does not say, as an empty repository may not, it is "main".
  if (branch.isEmpty()) {
    for (size_t i = 0; i < count; ++i)
      if (qstrcmp(heads[i]->name, "HEAD") == 0 && heads[i]->symref_target)
        branch = QString::fromUtf8(heads[i]->symref_target).remove(QStringLiteral("refs/heads/"));
    if (branch.isEmpty()) branch = QStringLiteral("main");
  }
  const QString ref = QStringLiteral("refs/heads/") + branch;
  int valid = 0;
  // Tested before the members change, so a name Git does not allow, such as "a..b", leaves the
  // earlier branch and tip as they were.
  if (git_reference_name_is_valid(&valid, ref.toUtf8().constData()) != 0 || !valid) {
    r = fail(GitError::Address, QStringLiteral("\"%1\" cannot be the name of a branch.").arg(branch));
    return false;
  }
  m_branch = branch;
  m_tipRef = QStringLiteral("refs/remotes/origin/") + branch;
  r.branch = branch;
  std::optional<git_oid> found;
  // The full names are compared, so "refs/heads/main" does not match "refs/heads/main2".
  for (size_t i = 0; i < count; ++i)
    if (ref == QString::fromUtf8(heads[i]->name)) found = heads[i]->oid;
  if (found) {
    OdbPtr odb;
    git_repository_odb(odb.out(), m_repo);
    // After a push from here the commit is already in the clone and nothing needs downloading;
    // only the reference is set again.
    if (!git_odb_exists(odb, &*found)) {
      const QByteArray spec = ref.toUtf8();
      char *specs[] = {const_cast<char *>(spec.constData())};
      const git_strarray refspecs{specs, 1};
      git_fetch_options options = GIT_FETCH_OPTIONS_INIT;
      options.download_tags = GIT_REMOTE_DOWNLOAD_TAGS_NONE;
      setCallbacks(options.callbacks, op);
      // This brings the objects only. The reference that tip() reads is moved by the call further
      // down, after the objects are here.
      if (git_remote_download(remote, &refspecs, &options) != 0) {
        r = failFromOperation(op, GitError::Protocol, QStringLiteral("The branch %1 could not be fetched").arg(branch));
        return false;
      }
    }
    ReferencePtr created;
    // The 1 allows overwriting: the tip follows the server even when its history was rewritten and
    // the new commit does not descend from the old one.
    if (git_reference_create(created.out(), m_repo, m_tipRef.toUtf8().constData(), &*found, 1, "fetched") != 0) {
      r = fail(GitError::Local, QStringLiteral("The fetched branch could not be kept (%1).").arg(lastGitError()));
      return false;
    }
  } else {
    // Not (or no longer) on the server: the first publish makes it.
    ReferencePtr old;
    // Without this, tip() would still give the old commit and publish() would build on a branch
    // that the server no longer has.
    if (git_reference_lookup(old.out(), m_repo, m_tipRef.toUtf8().constData()) == 0) git_reference_delete(old);
  }
  r.branchMissing = !found;
  git_remote_disconnect(remote);
  return true;
}

// Has three outcomes: false with the failure in `r`; true with a tree; and true with `tree` left
// null, when the branch has no commit yet. Callers have to test the tree as well as the return
// value.
bool GitPublisher::Worker::tipTree(TreePtr &tree, Result &r) {
  const std::optional<git_oid> t = tip();
  if (!t) return true;  // no tree: the branch is new
  CommitPtr commit;
  if (git_commit_lookup(commit.out(), m_repo, &*t) != 0 || git_commit_tree(tree.out(), commit) != 0) {
    r = fail(GitError::Local, QStringLiteral("The branch's last commit could not be read (%1).").arg(lastGitError()));
    return false;
  }
  return true;
}

// Lists the branch's files with paths relative to the folder. The flag is set first, so a new
// branch or a missing folder gives an empty listing that replaces the old one. If the tip cannot
// be read, `r` becomes the failure and carries no listing.
void GitPublisher::Worker::listFiles(const WorkSettings &s, Result &r) {
  r.filesGiven = true;
  TreePtr tree;
  if (!tipTree(tree, r) || !tree) return;
  const QString folder = joinPath(s.folder, {});
  git_tree *start = tree;
  TreePtr sub;
  if (!folder.isEmpty()) {
    TreeEntryPtr entry;
    if (git_tree_entry_bypath(entry.out(), tree, folder.toUtf8().constData()) != 0 ||
        git_tree_entry_type(entry) != GIT_OBJECT_TREE || git_tree_lookup(sub.out(), m_repo, git_tree_entry_id(entry)) != 0)
      return;
    start = sub;
  }
  struct Walk {
    git_repository *repo;
    QHash<QString, qint64> *files;
  } walk{m_repo, &r.files};
  // The walk comes to a folder before its contents, and `root` already ends in a slash: "css/" and
  // "a.css" give "css/a.css". Returning 0 for a folder lets the walk go down into it.
  git_tree_walk(
      start, GIT_TREEWALK_PRE,
      [](const char *root, const git_tree_entry *entry, void *payload) -> int {
        auto *w = static_cast<Walk *>(payload);
        // Folders and submodules are not files and are left out of the listing.
        if (git_tree_entry_type(entry) != GIT_OBJECT_BLOB) return 0;
        size_t size = 0;
        git_object_t type;
        OdbPtr odb;
        // Asks for the object's header, since only the size is wanted. The size stays 0 when the
        // header cannot be read.
        if (git_repository_odb(odb.out(), w->repo) == 0) git_odb_read_header(&size, &type, odb, git_tree_entry_id(entry));
        w->files->insert(QString::fromUtf8(root) + QString::fromUtf8(git_tree_entry_name(entry)),
                         static_cast<qint64>(size));
        return 0;
      },
      &walk);
}

// Starts afresh: changes staged before are dropped even when the same clone is still open. The
// listing comes last because it reads the tip that fetch() sets.
GitPublisher::Result GitPublisher::Worker::open(const WorkSettings &s) {
  Result r;
  if (!openRepository(s, r)) return r;
  m_staged.clear();
  if (!fetch(s, r)) return r;
  listFiles(s, r);
  return r;
}

// Stores the file's contents in the clone at once, so later changes to the local file do not reach
// the commit. Nothing goes to the server before publish().
GitPublisher::Result GitPublisher::Worker::put(const WorkSettings &s, const QString &localFile, const QString &path) {
  if (!m_repo) return fail(GitError::Local, QStringLiteral("Nothing was opened to put files into."));
  if (!safePath(path)) return fail(GitError::Address, QStringLiteral("%1 cannot be the name of a file there.").arg(path));
  QFile file(localFile);
  if (!file.open(QIODevice::ReadOnly))
    return fail(GitError::Local, QStringLiteral("%1 could not be read (%2).").arg(path, file.errorString()));
  const QByteArray bytes = file.readAll();
  // readAll() returns what it got before an error, so without this test a file cut short would be
  // staged as if it were whole.
  if (file.error() != QFileDevice::NoError)
    return fail(GitError::Local, QStringLiteral("%1 could not be read (%2).").arg(path, file.errorString()));
  Staged staged;
  if (git_blob_create_from_buffer(&staged.id, m_repo, bytes.constData(), static_cast<size_t>(bytes.size())) != 0)
    return fail(GitError::Local, QStringLiteral("%1 could not be stored (%2).").arg(path, lastGitError()));
  staged.size = bytes.size();
  m_staged[joinPath(s.folder, path)] = staged;
  Result r;
  r.size = staged.size;
  return r;
}

// Does not look whether the file exists: publish() leaves out a delete that has nothing to remove.
GitPublisher::Result GitPublisher::Worker::remove(const WorkSettings &s, const QString &path) {
  if (!m_repo) return fail(GitError::Local, QStringLiteral("Nothing was opened to delete files from."));
  if (!safePath(path)) return fail(GitError::Address, QStringLiteral("%1 cannot be the name of a file there.").arg(path));
  Staged staged;
  staged.remove = true;
  m_staged[joinPath(s.folder, path)] = staged;
  return {};
}

// Shows the branch as it would be after publishing: a staged put is read back from its blob, a
// staged delete is not found, and other paths come from the tip's tree.
GitPublisher::Result GitPublisher::Worker::get(const WorkSettings &s, const QString &path, qint64 limit) {
  if (!m_repo) return fail(GitError::Local, QStringLiteral("Nothing was opened to read files from."));
  const QString full = joinPath(s.folder, path);
  git_oid id;
  const auto staged = m_staged.find(full);
  Result r;
  if (staged != m_staged.end()) {
    if (staged->second.remove) return fail(GitError::NotFound, QStringLiteral("%1 is not there.").arg(path));
    id = staged->second.id;
  } else {
    TreePtr tree;
    if (!tipTree(tree, r)) return r;
    TreeEntryPtr entry;
    if (!tree || git_tree_entry_bypath(entry.out(), tree, full.toUtf8().constData()) != 0 ||
        git_tree_entry_type(entry) != GIT_OBJECT_BLOB)
      return fail(GitError::NotFound, QStringLiteral("%1 is not there.").arg(path));
    // Copied, because the entry that holds the id is freed at the end of this block.
    git_oid_cpy(&id, git_tree_entry_id(entry));
  }
  BlobPtr blob;
  if (git_blob_lookup(blob.out(), m_repo, &id) != 0)
    return fail(GitError::Local, QStringLiteral("%1 could not be read (%2).").arg(path, lastGitError()));
  // Tested before the contents are copied. A file of exactly `limit` bytes is still given.
  if (static_cast<qint64>(git_blob_rawsize(blob)) > limit)
    return fail(GitError::Local, QStringLiteral("%1 is larger than can be read.").arg(path));
  // A deep copy, since the blob's memory goes when this method returns.
  r.bytes = QByteArray(static_cast<const char *>(git_blob_rawcontent(blob)), static_cast<qsizetype>(git_blob_rawsize(blob)));
  return r;
}

// Name and e-mail address are filled in separately, each from the first source that has it: the
// settings, then Git's configuration, then the computer's account.
bool GitPublisher::Worker::signature(const WorkSettings &s, SignaturePtr &sig, Result &r) {
  QString name = s.authorName.trimmed();
  QString email = s.authorEmail.trimmed();
  if (name.isEmpty() || email.isEmpty()) {
    // git's own configuration, the user's and the system's.
    ConfigPtr config;
    if (git_config_open_default(config.out()) == 0) {
      git_buf buf = GIT_BUF_INIT;
      // The text is copied into a QString before the buffer is disposed of, and disposing leaves
      // the buffer ready for the second question.
      if (name.isEmpty() && git_config_get_string_buf(&buf, config, "user.name") == 0) name = QString::fromUtf8(buf.ptr);
      git_buf_dispose(&buf);
      if (email.isEmpty() && git_config_get_string_buf(&buf, config, "user.email") == 0)
        email = QString::fromUtf8(buf.ptr);
      git_buf_dispose(&buf);
    }
  }
  if (name.isEmpty()) name = accountName();
  if (email.isEmpty()) email = accountLogin() + QLatin1Char('@') + QHostInfo::localHostName();
  // libgit2 does not accept angle brackets in either part, as they delimit the address in a
  // commit.
  if (git_signature_now(sig.out(), name.toUtf8().constData(), email.toUtf8().constData()) != 0) {
    r = fail(GitError::Address, QStringLiteral("\"%1 <%2>\" cannot be the author of a commit.").arg(name, email));
    return false;
  }
  return true;
}

// Each attempt builds a new commit from the staged changes on the tip known at that moment, pushes
// it, and fetches again if the branch has moved. The staged changes are dropped only after a
// successful push, so a failed publish can be repeated without putting the files again.
GitPublisher::Result GitPublisher::Worker::publish(const WorkSettings &s, const QString &message) {
  Result r;
  if (!m_repo || m_tipRef.isEmpty()) return fail(GitError::Local, QStringLiteral("Nothing was opened to publish."));
  r.branch = m_branch;
  // Made once, before the loop, so every attempt carries the same author and time.
  SignaturePtr sig;
  if (!signature(s, sig, r)) return r;
  const QString branchRef = QStringLiteral("refs/heads/") + m_branch;
  for (int attempt = 1; attempt <= kMaxPushes; ++attempt) {
    if (s.cancel->load()) return fail(GitError::Cancelled, GitErrorText(GitError::Cancelled));
    TreePtr base;
    if (!tipTree(base, r)) return r;
    // What to change: a file already there byte for byte is no change, and
    // a file to delete that is not there neither.
    std::vector<git_tree_update> updates;
    // An update holds only a pointer to its path, so these bytes have to live until
    // git_tree_create_updated() has run.
    std::vector<QByteArray> paths;
    QStringList changed;
    paths.reserve(m_staged.size());
    for (const auto &[path, staged] : m_staged) {
      TreeEntryPtr entry;
      const QByteArray p = path.toUtf8();
      const bool present = base && git_tree_entry_bypath(entry.out(), base, p.constData()) == 0;
      // A blob's id is the hash of its contents, so equal ids mean equal files and no reading is
      // needed. If a folder has the file's name, the put still counts as a change.
      if (staged.remove ? !present
                        : present && git_tree_entry_type(entry) == GIT_OBJECT_BLOB &&
                              git_oid_equal(git_tree_entry_id(entry), &staged.id))
        continue;
      paths.push_back(p);
      git_tree_update u{};
      u.action = staged.remove ? GIT_TREE_UPDATE_REMOVE : GIT_TREE_UPDATE_UPSERT;
      u.id = staged.id;
      // A file put here is stored as an ordinary one, not executable.
      u.filemode = GIT_FILEMODE_BLOB;
      u.path = paths.back().constData();
      updates.push_back(u);
      changed.append(path);
    }
    // Also reached after a retry, when the newly fetched tip already holds the same changes. On
    // attempt 3 that means 2 pushes were made; on attempt 1, none.
    if (updates.empty()) {
      r.nothing = true;
      r.pushes = attempt - 1;
      listFiles(s, r);
      return r;
    }
    // The update below starts from a tree, so a branch without commits gets an empty one written
    // for it.
    TreePtr empty;
    if (!base) {
      git_treebuilder *builder = nullptr;
      git_oid emptyId;
      if (git_treebuilder_new(&builder, m_repo, nullptr) != 0 || git_treebuilder_write(&emptyId, builder) != 0 ||
          git_tree_lookup(empty.out(), m_repo, &emptyId) != 0) {
        git_treebuilder_free(builder);
        return fail(GitError::Local, QStringLiteral("The first commit could not be made (%1).").arg(lastGitError()));
      }
      git_treebuilder_free(builder);
    }
    git_oid treeId;
    TreePtr tree;
    // Only the named paths change; everything else in the tree, including files outside the
    // folder, is carried over as it was.
    if (git_tree_create_updated(&treeId, m_repo, base ? base : empty, updates.size(), updates.data()) != 0 ||
        git_tree_lookup(tree.out(), m_repo, &treeId) != 0)
      return fail(GitError::Local, QStringLiteral("The commit's files could not be written (%1).").arg(lastGitError()));
    const std::optional<git_oid> parentId = tip();
    CommitPtr parent;
    if (parentId && git_commit_lookup(parent.out(), m_repo, &*parentId) != 0)
      return fail(GitError::Local, QStringLiteral("The branch's last commit could not be read (%1).").arg(lastGitError()));
    // With no tip there are no parents, and the commit becomes the first of its branch.
    const git_commit *parents[] = {parent};
    git_oid commitId;
    // The null in place of a reference means that this only stores the commit. The branch is moved
    // by the next call, which may overwrite it.
    if (git_commit_create(&commitId, m_repo, nullptr, sig, sig, "UTF-8", message.toUtf8().constData(), tree,
                          parent ? 1 : 0, parents) != 0)
      return fail(GitError::Local, QStringLiteral("The commit could not be made (%1).").arg(lastGitError()));
    ReferencePtr local;
    // On a retry the branch still points to the commit the server turned down, which is not an
    // ancestor of the new one; the 1 lets it be replaced.
    if (git_reference_create(local.out(), m_repo, branchRef.toUtf8().constData(), &commitId, 1, "publish") != 0)
      return fail(GitError::Local, QStringLiteral("The commit could not be kept (%1).").arg(lastGitError()));

    // New for each attempt, so that refusals and failed pipes from an earlier push do not count
    // against this one. As in fetch(), it comes before the remote that uses it.
    Operation op;
    op.publisher = m_publisher;
    op.generation = s.generation;
    op.cancel = s.cancel;
    op.address = s.address;
    RemotePtr remote;
    const QByteArray url = (s.address.kind == GitAddress::Kind::Local ? s.address.path : s.address.text).toUtf8();
    if (git_remote_create_anonymous(remote.out(), m_repo, url.constData()) != 0)
      return fail(GitError::Address, QStringLiteral("The repository's address cannot be used (%1).").arg(lastGitError()));
    // The branch, never forced: no "+" in front.
    const QByteArray spec = (branchRef + QLatin1Char(':') + branchRef).toUtf8();
    char *specs[] = {const_cast<char *>(spec.constData())};
    const git_strarray refspecs{specs, 1};
    git_push_options options = GIT_PUSH_OPTIONS_INIT;
    setCallbacks(options.callbacks, op);
    const int rc = git_remote_push(remote, &refspecs, &options);
    r.pushes = attempt;
    // A moved branch shows in two ways: libgit2 sees it itself before sending, or the push goes
    // through and the server refuses the branch. A refusal such as "refs/heads/main:
    // non-fast-forward" matches the first word looked for and leads to another attempt.
    const bool moved = rc == GIT_ENONFASTFORWARD ||
                       (rc == 0 && !op.rejected.isEmpty() &&
                        std::any_of(op.rejected.cbegin(), op.rejected.cend(), [](const QString &why) {
                          return why.contains(QLatin1String("fast-forward")) || why.contains(QLatin1String("fetch first")) ||
                                 why.contains(QLatin1String("stale")) || why.contains(QLatin1String("lock"));
                        }));
    if (rc == 0 && op.rejected.isEmpty()) {
      // Pushed: the tip is the new commit.
      ReferencePtr t;
      // The tip is moved without a fetch, so the listing below and the next publish start from the
      // commit just pushed.
      git_reference_create(t.out(), m_repo, m_tipRef.toUtf8().constData(), &commitId, 1, "pushed");
      r.commit = oidText(commitId);
      r.changed = changed;
      m_staged.clear();
      listFiles(s, r);
      return r;
    }
    if (!moved) {
      // Here libgit2 was content and the server said no, so the server's own reasons are given,
      // with control characters taken out because they come from outside.
      if (rc == 0)
        return fail(GitError::Refused, QStringLiteral("The server refused the push (%1).")
                                           .arg(DropControls(op.rejected.join(QStringLiteral("; ")))));
      return failFromOperation(op, GitError::Refused, QStringLiteral("The push failed"));
    }
    // The branch moved since it was fetched: fetch it, and go again on top.
    if (!fetch(s, r)) return r;
  }
  return fail(GitError::Moved, QStringLiteral("The branch %1 kept changing on the server; %2 tries made, none "
                                              "forced. Publish again in a moment.")
                                   .arg(m_branch)
                                   .arg(kMaxPushes));
}

// ---- This thread's ends of the connections ----

// An SSH session running a Git service for one pipe.
class GitPublisher::SshEnd final : public QObject {
 public:
  // Belongs to the publisher and runs on its thread. The signals are connected before Open(), so
  // that none of them is missed.
  SshEnd(GitPublisher &publisher, std::shared_ptr<Pipe> pipe, const Channel &c)
      : QObject(&publisher), m_publisher(publisher), m_pipe(std::move(pipe)) {
    m_activity = c.service == QLatin1String("git-receive-pack") ? QStringLiteral("while receiving the commit")
                                                                : QStringLiteral("while sending the branch");
    m_session.Host = c.host;
    if (c.port) m_session.Port = c.port;
    // A user in the address goes before the publisher's setting, and the account's login name
    // comes last.
    m_session.UserName = !c.user.isEmpty() ? c.user : publisher.UserName;
    if (m_session.UserName.isEmpty()) m_session.UserName = accountLogin();
    // Read when the connection is made, so a password given for the first connection of a publish
    // serves the next one too.
    m_session.Password = publisher.Password;
    m_session.IdleTimeOutMs = publisher.IdleTimeOutMs;
    m_session.SshFolder = publisher.SshFolder;
    m_session.TrustedFingerprint = publisher.TrustedHostKey;
    m_session.Command = c.command;
    connect(&m_session, &SshSession::opened, this, [this] { move(); });
    connect(&m_session, &SshSession::readyRead, this, [this] { move(); });
    connect(&m_session, &SshSession::readyWrite, this, [this] { move(); });
    connect(&m_session, &SshSession::failed, this, [this] { failed(); });
    connect(&m_session, &SshSession::hostKeyUnknown, this,
            [this](const HostKeyQuestion &q) { m_publisher.askHostKey(this, q); });
    connect(&m_session, &SshSession::passphraseWanted, this,
            [this](const QString &file, bool again) { m_publisher.askPassphrase(this, file, again); });
    connect(&m_session, &SshSession::passwordWanted, this, [this] { m_publisher.askPassword(this); });
    connect(&m_session, &SshSession::notice, &publisher, &GitPublisher::notice);
    m_session.Open();
  }

  SshSession &session() { return m_session; }
  void close() { m_session.Close(); }

  // Bytes both ways, as far as the session takes and gives them.
  void move() {
    // Before the session is open, bytes simply stay in the pipe; the opened signal calls this
    // again and sends them.
    if (!m_session.IsOpen()) return;
    Pipe &p = *m_pipe;
    bool changed = false;
    {
      std::lock_guard l(p.mutex);
      while (!p.out.isEmpty()) {
        // The session may take only a part: of 100000 bytes held it may take 32768, and the loop
        // offers the other 67232. When it takes none, readyWrite brings us back here.
        const qint64 n = m_session.Write(p.out.constData(), p.out.size());
        if (n <= 0) break;
        p.out.remove(0, static_cast<qsizetype>(n));
        changed = true;
      }
    }
    char buffer[65536];
    // Reads until the session has nothing more. Zero means nothing for now; a negative count means
    // the end or a failure, and Ended() tells which.
    for (;;) {
      const qint64 n = m_session.Read(buffer, sizeof buffer);
      if (n > 0) {
        std::lock_guard l(p.mutex);
        p.in.append(buffer, static_cast<qsizetype>(n));
        p.answered = true;
        changed = true;
        continue;
      }
      if (n < 0 && m_session.Ended()) ended();
      else if (n < 0) failed();
      break;
    }
    // One wake serves both directions: room for a worker that waits to write, and bytes for one
    // that waits to read.
    if (changed) {
      std::lock_guard l(p.mutex);
      p.wake.notify_all();
    }
    watch();
  }

  // The idle time-out watches while the worker waits for the server, or
  // while bytes wait for the server to take them; not while libgit2 packs.
  void watch() {
    if (!m_session.IsOpen()) return;
    bool awaited;
    {
      std::lock_guard l(m_pipe->mutex);
      awaited = m_pipe->waiting || !m_pipe->out.isEmpty();
    }
    if (awaited)
      m_session.Expect(m_activity);
    else
      m_session.ExpectNothing();
  }

 private:
  // A command that has answered simply ends the stream, whatever it wrote as error text. One that
  // never answered is a failure, and its error text decides which kind.
  void ended() {
    Pipe &p = *m_pipe;
    const QString said = DropControls(QString::fromUtf8(m_session.CommandErrorText())).left(300);
    bool answered;
    {
      // Held only for the copy: fail() below takes the same mutex.
      std::lock_guard l(p.mutex);
      answered = p.answered;
    }
    // A command that said nothing and ended: the server's error text says
    // why ("does not appear to be a git repository").
    if (!answered) {
      const bool missing = said.contains(QLatin1String("not appear to be a git repository")) ||
                           said.contains(QLatin1String("No such file")) || said.contains(QLatin1String("not found"));
      p.fail(missing ? GitError::NotFound : GitError::Refused,
             said.isEmpty() ? QStringLiteral("The server ended the connection without a word.")
                            : QStringLiteral("The server said: %1").arg(said));
      return;
    }
    std::lock_guard l(p.mutex);
    p.ended = true;
    p.wake.notify_all();
  }

  // Turns the session's error into the publisher's; what is not listed counts as a connection
  // failure.
  void failed() {
    GitError kind = GitError::Connection;
    switch (m_session.Error()) {
      case SshError::Cancelled: kind = GitError::Cancelled; break;
      case SshError::LoginRefused: kind = GitError::LoginRefused; break;
      case SshError::HostKeyUnknown:
        // An unknown key that the user refused is Declined; one that nobody was there to judge is
        // a matter of trust.
        kind = m_declined ? GitError::Declined : GitError::Trust;
        break;
      case SshError::HostKeyChanged:
      case SshError::HostKeyRevoked: kind = GitError::Trust; break;
      case SshError::NoSftp: kind = GitError::Refused; break;
      case SshError::NotSsh:
      case SshError::Handshake:
      case SshError::ProtocolError: kind = GitError::Protocol; break;
      default: break;
    }
    // The refused login is only the result of the user giving no password, so it is reported as
    // the user's decision.
    if (m_passwordDeclined && kind == GitError::LoginRefused) kind = GitError::Declined;
    QString text = m_session.ErrorText();
    if (text.isEmpty()) text = SshErrorText(m_session.Error());
    m_pipe->fail(kind, text);
  }

 public:
  bool m_declined = false;          // the user said no to the server's key
  bool m_passwordDeclined = false;  // and to giving a password

 private:
  GitPublisher &m_publisher;
  // Shared with the worker's stream, so the pipe stays valid for whichever side lasts longer.
  std::shared_ptr<Pipe> m_pipe;
  SshSession m_session;
  QString m_activity;
};

// One HTTP request of Git's smart protocol for one pipe: the branches'
// advertisement (GET), or a service's request and answer (POST).
class GitPublisher::HttpEnd final : public QObject {
 public:
  HttpEnd(GitPublisher &publisher, std::shared_ptr<Pipe> pipe, const Channel &c)
      : QObject(&publisher), m_publisher(publisher), m_pipe(std::move(pipe)), m_channel(c) {
    m_activity = c.service == QLatin1String("git-receive-pack") ? QStringLiteral("while receiving the commit")
                                                                : QStringLiteral("while sending the branch");
    // The branch list has no body and goes at once; a POST waits for bodyComplete().
    if (c.kind == Channel::Kind::HttpGet) send();
  }

  // The worker has written the whole request (POST): it goes.
  void bodyComplete() {
    // streamRead() can notify twice for one request, once for the whole body and once because it
    // waits. Without this test the POST would be sent twice.
    if (m_sent) return;
    send();
  }
  void close() {
    if (m_exchange) m_exchange->Abort();
  }
  // Sends the same request again after a question was answered. The worker notices nothing, since
  // its pipe has neither ended nor failed.
  void again() { send(); }

 private:
  void send() {
    m_sent = true;
    // Not deleted at once, because this may run inside a signal of that very exchange, as when
    // finished() follows a redirect.
    if (m_exchange) m_exchange.release()->deleteLater();
    const QByteArray method = m_channel.kind == Channel::Kind::HttpGet ? "GET" : "POST";
    m_exchange = std::make_unique<HttpExchange>(m_publisher.m_http, method, m_url.isEmpty() ? m_channel.url : m_url);
    m_exchange->SetActivity(m_activity);
    m_exchange->SetBodyLimit(0);
    m_exchange->SetHeader("User-Agent", "git/2.0 (Vornix Express)");
    // Git's servers tell a smart client by this header.
    m_exchange->SetHeader("Git-Protocol", "version=0");
    if (method == "POST") {
      std::lock_guard l(m_pipe->mutex);
      m_exchange->SetHeader("Content-Type", m_channel.contentType);
      m_exchange->SetHeader("Accept", m_channel.accept);
      // The body stays in the pipe, so again() can send it a second time.
      m_exchange->SetBody(m_pipe->out);
    }
    connect(m_exchange.get(), &HttpExchange::readyRead, this, [this] { take(); });
    connect(m_exchange.get(), &HttpExchange::finished, this, [this] { finished(); });
    m_exchange->Start();
  }

  // Whether the answer's head says it is Git's; false (and the pipe failed)
  // when not.
  bool judge() {
    // The head is judged once; later pieces of the same answer pass straight through.
    if (m_judged) return true;
    const int status = m_exchange->Status();
    const QString where = m_publisher.Repository;
    if (status >= 300 && status < 400) return false;  // finished() follows
    if (status != 200) {
      const QString said = DropControls(m_exchange->StatusText());
      if (status == 404)
        m_pipe->fail(GitError::NotFound, QStringLiteral("There is no repository at %1 (%2).").arg(where, said));
      else if (status == 403)
        m_pipe->fail(GitError::LoginRefused, QStringLiteral("The server refused this login the repository (%1).").arg(said));
      else
        m_pipe->fail(GitError::Refused, QStringLiteral("The server refused the request (%1).").arg(said));
      return false;
    }
    // Parameters after the semicolon do not count: "application/x-git-upload-pack-advertisement;
    // charset=utf-8" is compared without its charset. A web page sent with status 200 is caught
    // here, before libgit2 sees any of it.
    const QByteArray type = m_exchange->Header("Content-Type").split(';').value(0).trimmed();
    const QByteArray wanted = m_channel.kind == Channel::Kind::HttpGet
                                  ? "application/x-" + m_channel.service.toLatin1() + "-advertisement"
                                  : m_channel.accept;
    if (type != wanted) {
      m_pipe->fail(GitError::Protocol,
                   QStringLiteral("The server at %1 does not speak Git's protocol there.").arg(where));
      return false;
    }
    m_judged = true;
    return true;
  }

  // Passes the answer on piece by piece, so the worker can read the beginning while the rest is
  // still arriving.
  void take() {
    if (!judge()) {
      m_exchange->Abort();
      return;
    }
    const QByteArray bytes = m_exchange->TakeBody();
    if (bytes.isEmpty()) return;
    std::lock_guard l(m_pipe->mutex);
    m_pipe->in += bytes;
    m_pipe->answered = true;
    m_pipe->wake.notify_all();
  }

  // Either settles the pipe or starts something that will. When a question is put to the user, it
  // returns with the pipe neither ended nor failed; the worker goes on waiting until the answer
  // calls again() or finish().
  void finished() {
    HttpExchange &x = *m_exchange;
    switch (x.Error()) {
      case HttpError::None: break;
      case HttpError::Cancelled: return;
      case HttpError::Certificate:
        if (m_publisher.askCertificate(this, x.Certificate(), x.CertificateChanged())) return;
        m_pipe->fail(m_declinedTrust ? GitError::Declined : GitError::Trust, x.ErrorText());
        return;
      case HttpError::PlainPassword:
        if (m_publisher.askPlainPassword(this)) return;
        m_pipe->fail(m_declinedPlain ? GitError::Declined : GitError::LoginRefused, x.ErrorText());
        return;
      case HttpError::LoginRefused:
        // The user is asked only when no password was set, and once per request; a password that
        // was given and refused is a failure.
        if (m_publisher.Password.isEmpty() && !m_askedPassword && m_publisher.askHttpPassword(this)) {
          m_askedPassword = true;
          return;
        }
        m_pipe->fail(m_declinedPassword ? GitError::Declined : GitError::LoginRefused, x.ErrorText());
        return;
      case HttpError::HostNotFound:
      case HttpError::ConnectionRefused:
      case HttpError::ConnectTimedOut:
      case HttpError::TimedOut:
      case HttpError::ConnectionLost:
      case HttpError::TlsFailed:
      case HttpError::Network:
      case HttpError::TooLarge:
      case HttpError::LocalFile: m_pipe->fail(GitError::Connection, x.ErrorText()); return;
    }
    const int status = x.Status();
    // Only the branch list is followed to another address. A redirect for a POST, or one that
    // followRedirect() turns down, fails the pipe below.
    if (status >= 300 && status < 400 && m_channel.kind == Channel::Kind::HttpGet && followRedirect()) return;
    if (status >= 300 && status < 400) {
      m_pipe->fail(GitError::NotFound, QStringLiteral("The repository's address leads elsewhere (%1).")
                                           .arg(DropControls(x.StatusText())));
      return;
    }
    // The last bytes have to be in the pipe before it is marked as ended, or the worker could take
    // a cut answer for a whole one.
    take();
    std::lock_guard l(m_pipe->mutex);
    // This may also be set after take() has failed the pipe. streamRead() tests the failure before
    // the end, so the failure is what libgit2 gets.
    m_pipe->ended = true;
    m_pipe->wake.notify_all();
  }

  // The advertisement may be somewhere else on the same server ("site"
  // without ".git"): followed there, over the same or a safer scheme, and
  // the service's request goes there too. Another server is not followed:
  // the login would go with it.
  bool followRedirect() {
    // Five redirects are followed and the sixth is not, so addresses that lead to each other come
    // to an end.
    if (++m_redirects > 5) return false;
    const QUrl from = m_url.isEmpty() ? m_channel.url : m_url;
    // Location may be relative, so it is resolved against the address that was asked last.
    const QUrl to = from.resolved(QUrl(QString::fromUtf8(m_exchange->Header("Location"))));
    const bool sameServer = to.host() == from.host() && (to.scheme() == from.scheme() ||
                                                         (from.scheme() == QLatin1String("http") &&
                                                          to.scheme() == QLatin1String("https")));
    const QString suffix = QStringLiteral("/info/refs");
    if (!sameServer || !to.path().endsWith(suffix)) return false;
    m_url = to;
    QUrl base = to;
    base.setQuery(QString());
    // Cuts the request back to the repository: the path "/site.git/info/refs" becomes "/site.git",
    // with the query removed. subAction() builds the address of the POST from this.
    base.setPath(to.path().chopped(suffix.size()));
    {
      std::lock_guard l(m_pipe->mutex);
      m_pipe->redirectedBase = base.toString();
    }
    send();
    return true;
  }

 public:
  bool m_declinedTrust = false;
  bool m_declinedPlain = false;
  bool m_declinedPassword = false;

 private:
  GitPublisher &m_publisher;
  std::shared_ptr<Pipe> m_pipe;
  Channel m_channel;
  // Empty until a redirect; from then on it replaces the channel's address, also when the request
  // is sent again.
  QUrl m_url;
  QString m_activity;
  std::unique_ptr<HttpExchange> m_exchange;
  bool m_sent = false;
  bool m_judged = false;
  bool m_askedPassword = false;
  int m_redirects = 0;
};

// ---- The publisher ----

GitPublisher::GitPublisher(QObject *parent) : QObject(parent) {
  // libgit2 counts these calls; the destructor makes the matching one.
  git_libgit2_init();
  // Made without a parent, because Qt does not move an object that has one to another thread.
  m_worker = new Worker(this);
  m_worker->moveToThread(&m_thread);
  // The worker is deleted as its thread finishes, so its clone is closed and unlocked by the time
  // the destructor's wait is over.
  connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
  m_thread.setObjectName(QStringLiteral("git"));
  m_thread.start();
}

GitPublisher::~GitPublisher() {
  // Comes first: it cancels the pipes a blocked worker may be waiting on, and without that the
  // wait below could last as long as the server stays silent. When nothing is running it does
  // nothing, as finish() has already set the cancel flag.
  Abort();
  m_thread.quit();
  // The worker ends its call once the connections it waits on are gone.
  m_thread.wait();
  // Last, after the worker has freed its libgit2 objects.
  git_libgit2_shutdown();
}

QString GitPublisher::CloneFolderFor(const QString &repository, const QString &branch) {
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
  // Readable, and one folder per repository and branch.
  QString stem = ParseGitAddress(repository).path.section(QLatin1Char('/'), -1);
  if (stem.endsWith(QLatin1String(".git"))) stem.chop(4);
  stem.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
  // Keeps the folder from being nameless or hidden: an address that ends in "/.git" leaves an
  // empty stem and gives "site", and ".x" gives "site.x".
  if (stem.isEmpty() || stem.startsWith(QLatin1Char('.'))) stem.prepend(QStringLiteral("site"));
  // The hash of both texts tells clones apart whose readable stems are equal: "my site.git"
  // becomes "my_site", a dash, 16 hex digits and ".git". The texts count as they were typed, so an
  // empty branch and "main" get different folders even when the server's HEAD is main.
  const QByteArray key = (repository.trimmed() + QLatin1Char('\n') + branch.trimmed()).toUtf8();
  return QDir::cleanPath(data + QStringLiteral("/Vantrel/Vornix Express/Repositories/") + stem.left(40) +
                         QLatin1Char('-') +
                         QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16)) +
                         QStringLiteral(".git"));
}

bool GitPublisher::IsRepositoryAddress(const QString &text) { return ParseGitAddress(text).valid(); }

// Whether anyone is connected to a signal. Questions nobody listens to are turned down at once,
// since the worker would otherwise wait for an answer that cannot come.
template <typename Signal>
bool GitPublisher::listens(Signal signal) const {
  return isSignalConnected(QMetaMethod::fromSignal(signal));
}

// Ends whatever is running, without a done() for it, and clears the last result. Every operation
// has to begin here, before post() takes its copy of the generation and the flag.
void GitPublisher::start(Op op) {
  Abort();
  ++m_generation;
  m_op = op;
  // A new flag instead of the old one reset: an abandoned job may still be running on the worker
  // and has to go on seeing its own flag as set.
  m_cancel = std::make_shared<std::atomic<bool>>(false);
  m_error = GitError::None;
  m_errorText.clear();
  m_bytes.clear();
  m_commit.clear();
  m_changed.clear();
  m_nothing = false;
  m_pushes = 0;
  m_asking = Asking::None;
  // Copied at the start, so a change to these settings during an operation reaches HTTP with the
  // next one; the answers to questions set both places themselves.
  m_http.UserName = UserName;
  m_http.Password = Password;
  m_http.PlainPasswordAllowed = PlainPasswordAllowed;
  m_http.TrustedCertificate = TrustedCertificate;
  m_http.IdleTimeOutMs = IdleTimeOutMs;
}

void GitPublisher::Open() {
  start(Op::Open);
  if (!ParseGitAddress(Repository).valid()) {
    // Reported through the event loop, so done() comes after Open() has returned, as it does for
    // work on the other thread.
    finishLater(GitError::Address, QStringLiteral("\"%1\" is not the address of a Git repository.").arg(Repository));
    return;
  }
  post([](Worker &w, const WorkSettings &s) { return w.open(s); });
}

// Runs `job` on the worker's thread with the settings as they are now; its
// result comes back to workDone().
template <typename Job>
void GitPublisher::post(Job job) {
  // A copy taken on this thread, so the worker does not read the publisher's properties while they
  // may be changing.
  const WorkSettings s{ParseGitAddress(Repository), Branch.trimmed(), Folder,
                       CloneFolder.isEmpty() ? CloneFolderFor(Repository, Branch) : CloneFolder,
                       AuthorName, AuthorEmail, m_generation, m_cancel};
  QPointer<GitPublisher> self(this);
  Worker *worker = m_worker;
  // Jobs queue up on the worker: one started after an Abort() waits until the abandoned one has
  // noticed its flag and returned.
  QMetaObject::invokeMethod(
      worker,
      [self, worker, s, job] {
        const Result r = job(*worker, s);
        QMetaObject::invokeMethod(
            self, [self, g = s.generation, r] {
              if (self) self->workDone(g, r);
            },
            Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

void GitPublisher::Put(const QString &localFile, const QString &path) {
  start(Op::Put);
  // Kept for workDone(), which enters the file in the known listing without asking the worker for
  // a new one.
  m_pendingPath = path;
  post([localFile, path](Worker &w, const WorkSettings &s) { return w.put(s, localFile, path); });
}

void GitPublisher::Delete(const QString &path) {
  start(Op::Delete);
  m_pendingPath = path;
  post([path](Worker &w, const WorkSettings &s) { return w.remove(s, path); });
}

void GitPublisher::Get(const QString &path, qint64 limit) {
  start(Op::Get);
  post([path, limit](Worker &w, const WorkSettings &s) { return w.get(s, path, limit); });
}

void GitPublisher::Publish(const QString &message) {
  start(Op::Publish);
  post([message](Worker &w, const WorkSettings &s) { return w.publish(s, message); });
}

// Reports still queued from an abandoned operation carry an older generation and are dropped.
void GitPublisher::workProgress(quint64 generation, qint64 done, qint64 total) {
  if (generation == m_generation && m_op != Op::None) emit progress(done, total);
}

void GitPublisher::workDone(quint64 generation, const Result &r) {
  if (generation != m_generation || m_op == Op::None) return;  // Aborted meanwhile
  const Op op = m_op;
  if (r.filesGiven) m_files = r.files;
  if (!r.branch.isEmpty()) m_branch = r.branch;
  if (op == Op::Open && r.error == GitError::None) m_branchMissing = r.branchMissing;
  if (op == Op::Publish && r.error == GitError::None && !r.nothing) m_branchMissing = false;
  if (r.error == GitError::None) {
    // The listing shows staged changes before they are published, so Exists() and List() agree
    // with what Get() would read.
    if (op == Op::Put) m_files.insert(m_pendingPath, r.size);
    if (op == Op::Delete) m_files.remove(m_pendingPath);
  }
  m_bytes = r.bytes;
  m_commit = r.commit;
  m_changed = r.changed;
  m_nothing = r.nothing;
  m_pushes = r.pushes;
  finish(r.error, r.text);
}

// Ends the running operation with its result. All state is settled before the signal goes out.
void GitPublisher::finish(GitError error, const QString &text) {
  // Over, for this thread: whatever the worker still does of it stops.
  if (m_cancel) m_cancel->store(true);
  m_error = error;
  m_errorText = error == GitError::None ? QString() : (text.isEmpty() ? GitErrorText(error) : text);
  m_op = Op::None;
  m_asking = Asking::None;
  cancelChannels();
  // Last, because a slot may start the next operation right here, and anything after it would then
  // disturb that one.
  emit done();
}

void GitPublisher::finishLater(GitError error, const QString &text) {
  const quint64 g = m_generation;
  QMetaObject::invokeMethod(
      this,
      [this, g, error, text] {
        // If the operation was aborted or another one started in the meantime, this result belongs
        // to nobody and is dropped.
        if (g == m_generation && m_op != Op::None) finish(error, text);
      },
      Qt::QueuedConnection);
}

// Ends the running operation without emitting done(); the raised generation makes its late result
// and progress fall away. When nothing is running, the last result stays as it is.
void GitPublisher::Abort() {
  if (m_op == Op::None) return;
  ++m_generation;
  if (m_cancel) m_cancel->store(true);
  m_op = Op::None;
  m_asking = Asking::None;
  m_error = GitError::Cancelled;
  m_errorText = GitErrorText(GitError::Cancelled);
  cancelChannels();
}

// Every connection still open ends, and a worker waiting on one goes on.
void GitPublisher::cancelChannels() {
  // Copied and emptied first, so that anything set off by closing an end no longer finds it in the
  // table.
  const auto ends = m_ends;
  m_ends.clear();
  for (auto it = ends.cbegin(); it != ends.cend(); ++it) {
    {
      std::lock_guard l(it.key()->mutex);
      it.key()->cancelled = true;
      it.key()->wake.notify_all();
    }
    QObject *end = it.value();
    if (auto *s = dynamic_cast<SshEnd *>(end)) s->close();
    if (auto *h = dynamic_cast<HttpEnd *>(end)) h->close();
    // Deleted later, because this may be running inside one of the end's own signals. Until then
    // the end's share of the pipe keeps the key of the table valid.
    end->deleteLater();
  }
}

void GitPublisher::openChannel(const std::shared_ptr<Pipe> &pipe, const Channel &channel) {
  // The operation was given up while this request was in the queue. The pipe is cancelled here so
  // that the worker does not wait for a connection nobody will make.
  if (pipe->generation != m_generation || m_op == Op::None) {
    std::lock_guard l(pipe->mutex);
    pipe->cancelled = true;
    pipe->wake.notify_all();
    return;
  }
  QObject *end = nullptr;
  if (channel.kind == Channel::Kind::Ssh)
    end = new SshEnd(*this, pipe, channel);
  else
    end = new HttpEnd(*this, pipe, channel);
  // The raw pointer is a good key because the end holds a share of the pipe for as long as it
  // exists.
  m_ends.insert(pipe.get(), end);
}

void GitPublisher::pipeChanged(const std::shared_ptr<Pipe> &pipe) {
  // A pipe whose end is already closed gives null, both casts fail, and the late notice has no
  // effect.
  QObject *end = m_ends.value(pipe.get());
  if (auto *s = dynamic_cast<SshEnd *>(end)) {
    s->move();
    s->watch();
  } else if (auto *h = dynamic_cast<HttpEnd *>(end)) {
    // Copied out under the lock, since bodyComplete() goes on to send(), which takes the same
    // mutex.
    bool complete;
    {
      std::lock_guard l(pipe->mutex);
      complete = pipe->bodyComplete;
    }
    if (complete) h->bodyComplete();
  }
}

void GitPublisher::closeChannel(const std::shared_ptr<Pipe> &pipe) {
  // Taken out of the table, so cancelChannels() does not close the end a second time. It is null
  // when a cancellation was quicker.
  QObject *end = m_ends.take(pipe.get());
  if (!end) return;
  if (auto *s = dynamic_cast<SshEnd *>(end)) s->close();
  if (auto *h = dynamic_cast<HttpEnd *>(end)) h->close();
  end->deleteLater();
}

// ---- Questions ----

void GitPublisher::askHostKey(SshEnd *end, const HostKeyQuestion &question) {
  if (!listens(&GitPublisher::hostKeyUnknown)) {
    end->session().AnswerHostKey(HostKeyAnswer::Refuse);
    return;
  }
  m_askingSsh = end;
  // Set before the signal, so that a slot may answer straight away, while the signal is still
  // being emitted.
  m_asking = Asking::HostKey;
  emit hostKeyUnknown(question);
}

void GitPublisher::askPassphrase(SshEnd *end, const QString &keyFile, bool again) {
  if (!listens(&GitPublisher::passphraseWanted)) {
    // No value stands for "no passphrase given" and lets the session go on without one.
    end->session().AnswerPassphrase(std::nullopt);
    return;
  }
  m_askingSsh = end;
  m_asking = Asking::Passphrase;
  emit passphraseWanted(keyFile, again);
}

void GitPublisher::askPassword(SshEnd *end) {
  if (!listens(&GitPublisher::passwordWanted)) {
    end->session().AnswerPassword(std::nullopt);
    return;
  }
  m_askingSsh = end;
  m_asking = Asking::Password;
  emit passwordWanted();
}

// Returns false when nobody can be asked, and the caller then fails the pipe. True means the
// question is open and the pipe stays as it is until AnswerCertificate().
bool GitPublisher::askCertificate(HttpEnd *end, const TlsCertificate &certificate, bool changed) {
  if (!listens(&GitPublisher::certificateUnknown)) return false;
  m_askingHttp = end;
  m_asking = Asking::Certificate;
  // Kept so that the answer applies to the certificate that was shown.
  m_askedCertificate = certificate;
  emit certificateUnknown(certificate, changed);
  return true;
}

bool GitPublisher::askPlainPassword(HttpEnd *end) {
  if (!listens(&GitPublisher::plainPasswordWanted)) return false;
  m_askingHttp = end;
  m_asking = Asking::PlainPassword;
  emit plainPasswordWanted();
  return true;
}

bool GitPublisher::askHttpPassword(HttpEnd *end) {
  if (!listens(&GitPublisher::passwordWanted)) return false;
  m_askingHttp = end;
  m_asking = Asking::HttpPassword;
  emit passwordWanted();
  return true;
}

void GitPublisher::AnswerHostKey(HostKeyAnswer answer) {
  // An answer without an open question of this kind, such as a second click, does nothing. The
  // other answers are guarded in the same way.
  if (m_asking != Asking::HostKey || !m_askingSsh) return;
  m_asking = Asking::None;
  // A trusted key is written to known_hosts by the session, so the next
  // connection of this publish knows it.
  if (answer == HostKeyAnswer::Refuse) m_askingSsh->m_declined = true;
  // The refusal is noted before this call, because failed() reads it when the session gives up as
  // a result.
  m_askingSsh->session().AnswerHostKey(answer);
}

void GitPublisher::AnswerPassphrase(const std::optional<QString> &passphrase) {
  if (m_asking != Asking::Passphrase || !m_askingSsh) return;
  m_asking = Asking::None;
  // Passed on and not kept here, unlike a password, so another connection may ask for it again.
  m_askingSsh->session().AnswerPassphrase(passphrase);
}

// Serves both kinds of connection, and m_asking tells which of them asked. For SSH the waiting
// session goes on with the answer; for HTTP the request is sent again.
void GitPublisher::AnswerPassword(const std::optional<QString> &password) {
  if (m_asking == Asking::Password && m_askingSsh) {
    m_asking = Asking::None;
    if (password) Password = *password;  // a second connection of this publish asks no more
    else m_askingSsh->m_passwordDeclined = true;
    m_askingSsh->session().AnswerPassword(password);
    return;
  }
  if (m_asking != Asking::HttpPassword || !m_askingHttp) return;
  m_asking = Asking::None;
  if (!password) {
    m_askingHttp->m_declinedPassword = true;
    m_askingHttp->close();
    // Not sent again: the pipe fails as refused.
    finish(GitError::Declined, QStringLiteral("No password was given."));
    return;
  }
  // Kept in both places: the HTTP settings serve the request about to be repeated, and the
  // property serves the operations after this one.
  Password = *password;
  m_http.Password = *password;
  m_http.Reset();
  m_askingHttp->again();
}

void GitPublisher::AnswerCertificate(bool trust) {
  if (m_asking != Asking::Certificate || !m_askingHttp) return;
  m_asking = Asking::None;
  if (!trust) {
    m_askingHttp->close();
    finish(GitError::Declined, QStringLiteral("The server's certificate was not trusted."));
    return;
  }
  // The fingerprint is stored rather than a general permission, so another certificate would raise
  // the question again.
  TrustedCertificate = m_askedCertificate.Fingerprint;
  m_http.TrustedCertificate = TrustedCertificate;
  m_askingHttp->again();
}

void GitPublisher::AnswerPlainPassword(bool allow) {
  if (m_asking != Asking::PlainPassword || !m_askingHttp) return;
  m_asking = Asking::None;
  if (!allow) {
    m_askingHttp->close();
    finish(GitError::Declined, HttpErrorText(HttpError::PlainPassword));
    return;
  }
  // Stays allowed for later operations too, since start() copies this property into the HTTP
  // settings.
  PlainPasswordAllowed = true;
  m_http.PlainPasswordAllowed = true;
  m_askingHttp->again();
}

// ---- What the branch holds ----

bool GitPublisher::Exists(const QString &path, qint64 *size) const {
  const auto it = m_files.constFind(path);
  if (it == m_files.cend()) return false;
  // Written only when the file is there; otherwise the caller's value is left as it was.
  if (size) *size = *it;
  return true;
}

// Lists one level of the folder. Git stores no folders of their own, so they are derived from the
// files' paths: with "css/a.css", "css/img/b.png" and "css/img/c.png", listing "css" gives "a.css"
// and a single "img" of size -1. An empty folder name lists the top level, and the order is not
// sorted.
QList<GitEntry> GitPublisher::List(const QString &folder) const {
  QString prefix = folder;
  while (prefix.endsWith(QLatin1Char('/'))) prefix.chop(1);
  // The slash keeps "css" from matching "css2/a.css" too.
  if (!prefix.isEmpty()) prefix += QLatin1Char('/');
  QList<GitEntry> out;
  QSet<QString> folders;
  for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
    if (!it.key().startsWith(prefix)) continue;
    const QString rest = it.key().mid(prefix.size());
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash < 0) {
      out.append({rest, it.value(), false});
    } else if (!folders.contains(rest.left(slash))) {
      folders.insert(rest.left(slash));
      out.append({rest.left(slash), -1, true});
    }
  }
  return out;
}

}  // namespace vx

#pragma once

// The operations of a publishing session (TUploadRun), for its own sources
// only. Each is one thing the session does (take the entry's lock, log in,
// send the files, put one in place, ...); the session keeps them on a
// stack, the one on top running. Send() starts the operation's current
// step: it asks the transport for something, or starts an operation of its
// own (TUploadRun::push) and waits for it. Reply() takes that step's
// outcome. Both say what comes next.

#include "publish/OpenedFile.h"
#include "publish/UploadRun.h"

#include <QElapsedTimer>

#include <memory>

namespace vx {

class TUploadRun::Op {
 public:
  enum class Next {
    Wait,    // for the transport, a timer, an answer, or the operation started
    Again,   // Send() once more, for the next step
    Done,    // over, as it should be
    Failed,  // over, not as it should be
  };
  explicit Op(TUploadRun &run) : r(run) {}
  virtual ~Op() = default;
  Op(const Op &) = delete;
  Op &operator=(const Op &) = delete;

  virtual Next Send() = 0;
  // What Send() waited for has ended, well (`ok`) or not.
  virtual Next Reply(bool ok) = 0;

 protected:
  TUploadRun &r;
  TUploadTransport &t() { return *r.m_t; }
  int step = 0;
};

// Start() and RunUpload's steps: the entry's lock, the session, the files,
// the live check.
class TUploadRun::UploadOp final : public Op {
 public:
  using Op::Op;
  Next Send() override;
  Next Reply(bool ok) override;

 private:
  Next afterSending(bool sent);
  bool m_sent = false;
};

// The entry's lock, waiting for another upload to end when told to.
class TUploadRun::LockOp final : public Op {
 public:
  using Op::Op;
  Next Send() override;
  Next Reply(bool ok) override;
};

// Logs in and changes into the entry's directory. Quiet: for removing what
// a failed upload left, after a Cancel too; no message, no folder made, no
// question.
class TUploadRun::OpenOp final : public Op {
 public:
  OpenOp(TUploadRun &run, bool quiet);
  Next Send() override;
  Next Reply(bool ok) override;

 private:
  bool stopped() const;
  Next connect();
  bool m_quiet;
  bool m_cleaning;
  bool m_unopened = false;
};

// The files: plan, what an earlier run left, folders, every file to its
// temporary name and checked, then into place, then the stale files.
class TUploadRun::SendFilesOp final : public Op {
 public:
  using Op::Op;
  Next Send() override;
  Next Reply(bool ok) override;

 private:
  Next prepare();
  Next nextFolder();
  Next nextFile();
  Next afterSent();
  Next check(qsizetype file);
  QString temporaryProblem(const Pending &p, qint64 size) const;
  Next sendingFailed();
  Next nextPlace();
  Next afterPlacing();
  Next fail(const QString &text) { return r.finishRun(false, text) ? Next::Done : Next::Failed; }

  QList<Pending> m_sending;
  QString m_page;
  QStringList m_folders;
  qsizetype m_folder = 0;
  qsizetype m_index = 0;
  qsizetype m_failed = -1;
  qsizetype m_started = 0;
  qsizetype m_unchecked = -1;  // sent, its size asked with the next file's sending
  qsizetype m_checking = -1;   // its size asked now
  QString m_why;
  qint64 m_size = 0;
  std::unique_ptr<TOpenedFile> m_file;
};

// What the server holds under `name`: SIZE where it tells sizes, else a
// listing of that one name. `result` gets the size; kAbsent: nothing
// there; -1: the listing does not say. Failed: the connection failed.
class TUploadRun::StoredSizeOp final : public Op {
 public:
  static constexpr qint64 kAbsent = -2;
  StoredSizeOp(TUploadRun &run, const QString &name, qint64 &result) : Op(run), m_name(name), m_result(result) {}
  Next Send() override;
  Next Reply(bool ok) override;

 private:
  QString m_name;
  qint64 &m_result;
  bool m_sizeRefused = false;
};

// One file from its temporary name into place, and checked there: the
// name must hold the new file and the temporary name be gone. `why` says
// what failed.
class TUploadRun::PlaceOp final : public Op {
 public:
  PlaceOp(TUploadRun &run, const Pending &p, QString &why) : Op(run), m_p(p), m_why(why) {}
  Next Send() override;
  Next Reply(bool ok) override;

 private:
  Next refused();
  Next stepAside();
  Next checkName();
  const Pending &m_p;
  QString &m_why;
  QString m_reply;
  QString m_aside;
  qint64 m_size = 0;
};

// Removes temporary files an upload left (logging in again, quietly, when
// the connection has gone), and forgets them in the journal.
class TUploadRun::CleanupOp final : public Op {
 public:
  CleanupOp(TUploadRun &run, const QStringList &names) : Op(run), m_names(names) {}
  Next Send() override;
  Next Reply(bool ok) override;

 private:
  Next nextDelete();
  QStringList m_names;
  qsizetype m_index = 0;
  Phase m_was = Phase::Idle;
  QElapsedTimer m_tried;
};

// Deletes stale files no page on the server names: the pages in the
// entry's folder are read there first.
class TUploadRun::PruneOp final : public Op {
 public:
  PruneOp(TUploadRun &run, const QStringList &names) : Op(run), m_names(names) {}
  Next Send() override;
  Next Reply(bool ok) override;

 private:
  Next nextPage();
  Next unread(const QString &why);
  Next decide();
  Next nextDelete();
  Next deleted(const QString &why);
  QStringList m_names;
  QStringList m_pages;
  qsizetype m_page = 0;
  bool m_read = false;
  QString m_unread;
  QHash<QString, QString> m_namedBy;
  QList<std::pair<QString, QByteArray>> m_deleting;  // and its digest
  qsizetype m_index = 0;
  bool m_all = true;
};

// The page on the Web, and the files it names that this upload did not
// send.
class TUploadRun::CheckOp final : public Op {
 public:
  using Op::Op;
  Next Send() override;
  Next Reply(bool ok) override;

 private:
  Next end();
  QString m_address;
};

// StartDeleting's steps: the lock, the journal, the session, the deletion.
class TUploadRun::DeleteOp final : public Op {
 public:
  DeleteOp(TUploadRun &run, const QStringList &names) : Op(run), m_names(names) {}
  Next Send() override;
  Next Reply(bool ok) override;

 private:
  QStringList m_names;
};

}  // namespace vx

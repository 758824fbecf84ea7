#pragma once

// One entry of a server's folder, as a listing tells it, whatever the
// protocol: what the folder chooser shows and what is sent back to open it.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace vx {

struct TRemoteEntry {
  enum class Kind { File, Folder, Link, Other };
  QString Name;
  Kind Type = Kind::File;
  qint64 Size = -1;    // bytes; -1 when not told
  QDateTime Modified;  // invalid when not told
  QString LinkTarget;  // a link's target, when the listing tells it

  bool operator==(const TRemoteEntry &) const = default;
};

// What a listing gave: the entries fit to show and to send back, and how
// many lines or names were refused (a name that holds CR, LF, NUL or "/",
// is not UTF-8, or is "." or ".."; a line that is no entry at all).
struct TRemoteListing {
  QList<TRemoteEntry> Entries;
  int Refused = 0;
};

// The name as text when it may be shown and named in a command: not empty,
// not "." or "..", valid UTF-8, without CR, LF, NUL or "/". A name that
// fails would either act as more than a name when sent back (a second
// command, another folder) or not be the name the server knows.
bool TakeListedName(const QByteArray &bytes, QString &name);

// The folders among the entries (links too, which may lead to one), by name
// in the order a person reads them (case ignored, then as is).
QList<TRemoteEntry> FoldersOf(const QList<TRemoteEntry> &entries);

}  // namespace vx

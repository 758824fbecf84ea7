#pragma once

// Reading what an FTP server lists of a folder: MLSD, whose lines are facts
// and a name in a form fixed for machines, and LIST, whose lines are
// whatever the server's "ls" or its Windows counterpart prints. Both are
// read from the bytes as they came, never trusting them: a line that is no
// entry, and a name that could act as more than a name (see
// TakeListedName), are counted and left out.
//
// Lines end with CR LF. Where a listing has CR LF at all, a lone LF is part
// of a name (which is then refused), so a name holding a line end cannot
// pass for an entry of its own; a listing without a single CR LF is split
// at LF, as servers that write "ls" output unchanged send it. A line that
// is no entry, right after an entry, makes that entry doubtful too (its
// name may have held a line end the server sent as one of its own), and
// both are refused.

#include "net/RemoteEntry.h"

#include <QByteArray>
#include <QDateTime>

namespace vx {

TRemoteListing ParseMlsd(const QByteArray &listing);

// `now` dates the entries that "ls" gives without a year: the latest such
// date not more than a day after it.
TRemoteListing ParseList(const QByteArray &listing, const QDateTime &now = QDateTime::currentDateTimeUtc());

}  // namespace vx

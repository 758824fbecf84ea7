#pragma once

// What a file holds, for telling whether the server already has it: its
// size, modification time and SHA-256, and for text files the line ends the
// sizes a server may report depend on. Each file is read once; the same
// file (the same inode) read again unchanged (the same size, modification
// and change times) is not read again.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <utility>

namespace vx {

struct TFileDigest {
  bool Ok = false;  // the file could be read whole
  qint64 Size = 0;
  QDateTime Modified;
  QByteArray Sha256;  // 64 lower-case hexadecimal digits
  // Line feeds, and how many of them follow a carriage return (counted for
  // text files only).
  qint64 LineFeeds = 0;
  qint64 CrLfs = 0;

  // The sizes a server may give for a file sent as text: every line end
  // CR LF (its size in transit) or LF alone (what a Unix server keeps).
  qint64 CrLfSize() const { return Size + LineFeeds - CrLfs; }
  qint64 LfSize() const { return Size - CrLfs; }
};

// `text`: count line ends too.
TFileDigest DigestFile(const QString &path, bool text);
// The same for many files (path, text), read side by side on a few threads:
// a site's pictures are most of what a repeat upload reads.
QList<TFileDigest> DigestFiles(const QList<std::pair<QString, bool>> &files);
// The same of a file open for reading, read from its start (the file
// offset of `fd` is left alone).
TFileDigest DigestOpenFile(int fd, bool text);
TFileDigest DigestBytes(const QByteArray &bytes, const QDateTime &modified, bool text);
// Forgets what was read, so the next digest of each file reads it again (as
// a program started afresh does).
void ForgetFileDigests();

}  // namespace vx

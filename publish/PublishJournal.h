#pragma once

// What the program last stored on one server entry's site: for every remote
// file, the size, the local file's modification time and the SHA-256 of the
// bytes sent, and the pages that use it. A repeat upload sends only what
// differs from it, and the files no page uses any more are offered for
// deletion.
//
// One journal per entry, in the user's data folder (never in the settings
// file: it grows with the site), written atomically (compact JSON) by the
// upload whenever what it says must hold should the run be killed, and
// otherwise in batches (see TUploadRun). A journal that is missing, damaged,
// or written for another server, login or directory is ignored, so
// everything is sent, and rewritten.
//
// It also remembers the temporary files of an upload until they are gone,
// so a run that was killed half-way has them removed by the next one.

#include "publish/ServerList.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

namespace vx {

struct TJournalFile {
  qint64 Size = 0;
  QDateTime Modified;  // of the local file when it was sent (UTC)
  // Of the bytes sent, 64 hexadecimal digits; empty while an upload puts
  // another version in its place (the server may then hold either).
  QByteArray Sha256;
  QStringList Pages;   // the remote names of the pages that use it

  bool operator==(const TJournalFile &) const = default;
};

class TPublishJournal {
 public:
  enum class LoadResult { Loaded, Missing, Damaged, Foreign };

  // The journal of `entry`: its file, and the site it describes.
  explicit TPublishJournal(const tWWWServerType &entry);

  // Reads the file; anything but Loaded leaves the journal empty.
  LoadResult Load();
  // Writes it atomically (a private file); false when it could not be
  // written, the old one then staying as it was. What the file already
  // holds, as this journal read or wrote it, is not written again.
  bool Save();

  // By remote name (relative to the entry's directory).
  QMap<QString, TJournalFile> Files;
  // Temporary names an upload may have left on the server.
  QStringList Temporary;

  const QString &FileName() const { return m_fileName; }
  const QString &Site() const { return m_site; }

  // The folder of the journals: $XDG_DATA_HOME/Vantrel/Vornix Express/Journals.
  static QString Folder();
  // The file of the entry named `entryName` in that folder.
  static QString FileNameFor(const QString &entryName);
  // "ftp://user@host:port/directory" ("sftp://" for SFTP entries): what a
  // journal must have been written
  // for to be used.
  static QString SiteOf(const tWWWServerType &entry);
  // A name an upload of ours gives its temporary files ("folder/.vxexpress-"
  // and 16 hexadecimal digits): only such names are ever deleted as
  // left-overs.
  static bool IsTemporaryName(const QString &remoteName);
  // A new temporary name beside `remoteName`.
  static QString TemporaryNameFor(const QString &remoteName);

 private:
  QString m_fileName;
  QString m_site;
  QByteArray m_onDisk;  // the file as last read or written here
};

}  // namespace vx

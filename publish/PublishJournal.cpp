/*
 * Keeps the record of an entry's uploaded files as one JSON file, named after the entry and
 * stamped with the site it describes. Load checks the whole file before it fills Files and
 * Temporary, so a caller gets either all of a journal or an empty one. The upload then changes
 * those two members directly, and Save writes them out unless the bytes equal those last read or
 * written. The static helpers make the file name, the site text and the temporary names, and Load
 * relies on the last two to refuse what does not belong.
 */
#include "publish/PublishJournal.h"

#include "sftp/SshSession.h"

#include "platform/SafeFile.h"
#include "publish/ServerAddress.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

namespace vx {

namespace {

const char kFormat[] = "Vornix Express publish journal";
// Load takes this number only and calls any other journal Damaged, so a change of layout that old
// readers would misread needs a new number.
constexpr int kVersion = 1;
// Far more than any site of pages needs; a bigger file is not ours.
constexpr qint64 kMaxJournalBytes = 32 << 20;
// Longer entry names are cut and told apart by a digest.
constexpr qsizetype kMaxFileNameStem = 160;

const QString &temporaryPrefix() {
  // IsTemporaryName spells the same prefix in its pattern, so the two must change together.
  // Otherwise Load would call a journal holding new temporary names Damaged.
  static const QString prefix = QStringLiteral(".vxexpress-");
  return prefix;
}

bool isHexDigest(const QString &text) {
  static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
  return hex.match(text).hasMatch();
}

// A file entry as written by Save; false for anything else.
bool readFile(const QJsonValue &value, TJournalFile &file) {
  if (!value.isObject()) return false;
  const QJsonObject o = value.toObject();
  const QJsonValue size = o.value(QLatin1String("size"));
  const QJsonValue sha = o.value(QLatin1String("sha256"));
  const QJsonValue modified = o.value(QLatin1String("modified"));
  const QJsonValue pages = o.value(QLatin1String("pages"));
  // A missing key gives an undefined value, which fails these tests just as a wrong type does.
  if (!size.isDouble() || !sha.isString() || !modified.isString() || !pages.isArray()) return false;
  const double bytes = size.toDouble();
  // JSON numbers are doubles, exact for whole numbers up to this limit (2 to the 53rd). The range
  // is tested before the cast, which is undefined for values qint64 cannot hold; the last test
  // refuses fractions, as 12.5 comes back as 12.
  if (bytes < 0 || bytes > 9007199254740992.0 || bytes != static_cast<double>(static_cast<qint64>(bytes)))
    return false;
  if (!sha.toString().isEmpty() && !isHexDigest(sha.toString())) return false;
  file.Size = static_cast<qint64>(bytes);
  file.Sha256 = sha.toString().toLatin1();
  // An empty text gives an invalid date, which is how Save writes one, so a file without a date
  // survives the round trip.
  file.Modified = QDateTime::fromString(modified.toString(), Qt::ISODateWithMs);
  for (const QJsonValue &p : pages.toArray()) {
    // By now `file` is partly filled; Load drops it together with everything else it has read.
    if (!p.isString() || p.toString().isEmpty()) return false;
    file.Pages.append(p.toString());
  }
  return true;
}

}  // namespace

TPublishJournal::TPublishJournal(const tWWWServerType &entry)
    : m_fileName(FileNameFor(entry.Name)), m_site(SiteOf(entry)) {}

QString TPublishJournal::Folder() {
  // A variable that is unset and one that is set but empty both read as empty, and both lead to
  // the default folder.
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
  return QDir::cleanPath(data + QStringLiteral("/Vantrel/Vornix Express/Journals"));
}

QString TPublishJournal::FileNameFor(const QString &entryName) {
  // Readable where it can be: letters, digits, blanks and a few marks stay.
  QString stem = QString::fromLatin1(QUrl::toPercentEncoding(entryName, " "));
  if (stem.size() > kMaxFileNameStem || stem.startsWith(QLatin1Char('.')))
    stem = stem.left(kMaxFileNameStem / 2) + QLatin1Char('-') +
           QString::fromLatin1(QCryptographicHash::hash(entryName.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
  return Folder() + QLatin1Char('/') + stem + QStringLiteral(".json");
}

QString TPublishJournal::SiteOf(const tWWWServerType &entry) {
  const TServerAddress address = ParseServerAddress(entry.Address);
  QString host = address.Valid ? address.Host.toLower() : entry.Address.trimmed().toLower();
  // Brackets keep the colons of an IPv6 host apart from the one before the port.
  if (host.contains(QLatin1Char(':'))) host = QLatin1Char('[') + host + QLatin1Char(']');
  QString directory = entry.Directory.trimmed();
  while (directory.size() > 1 && directory.endsWith(QLatin1Char('/'))) directory.chop(1);
  // The same host and folder over SFTP is another site: the login and the
  // folder it starts in are not FTP's.
  const bool sftp = IsSftpEntry(entry);
  // An address that cannot be parsed gets the FTP default whatever the protocol. A valid SFTP
  // address without a port of its own gets the SFTP default, not the port the parser filled in.
  const quint16 port = !address.Valid ? kDefaultFtpPort
                       : sftp && !address.PortGiven ? kDefaultSftpPort
                                                    : address.Port;
  // An "@" in the login becomes "%40" and so cannot pass for the separator. The slash before the
  // directory is always added: "www" ends in "/www" and "/www" in "//www", which keeps a relative
  // and an absolute folder apart.
  return QLatin1String(sftp ? "sftp://" : "ftp://") + QString::fromLatin1(QUrl::toPercentEncoding(entry.UserName)) +
         QLatin1Char('@') + host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + directory;
}

bool TPublishJournal::IsTemporaryName(const QString &remoteName) {
  // Only in the entry's directory or below it: no folder may be "." or "..".
  static const QRegularExpression name(QStringLiteral("^((?!\\.\\.?/)[^/]+/)*\\.vxexpress-[0-9a-f]{16}$"));
  // The name may stand alone or below folders such as "img/", but a leading slash, an empty folder
  // name or a "../" anywhere makes it fail.
  return name.match(remoteName).hasMatch();
}

QString TPublishJournal::TemporaryNameFor(const QString &remoteName) {
  const qsizetype slash = remoteName.lastIndexOf(QLatin1Char('/'));
  // Keeps the slash: "img/a.gif" gives "img/", and a name without a folder gives nothing.
  const QString folder = slash < 0 ? QString() : remoteName.left(slash + 1);
  const quint64 random = QRandomGenerator::system()->generate64();
  // Padded with zeros to 16 digits, as 255 becomes "00000000000000ff"; a shorter number would fail
  // IsTemporaryName.
  return folder + temporaryPrefix() + QStringLiteral("%1").arg(random, 16, 16, QLatin1Char('0'));
}

TPublishJournal::LoadResult TPublishJournal::Load() {
  // Emptied first, so every early return below leaves no trace of an earlier Load.
  Files.clear();
  Temporary.clear();
  m_onDisk.clear();
  const FileContents contents = ReadRegularFile(m_fileName);
  if (contents.status == FileContents::Status::Missing) return LoadResult::Missing;
  if (!contents.ok() || contents.bytes.size() > kMaxJournalBytes) return LoadResult::Damaged;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(contents.bytes, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return LoadResult::Damaged;
  const QJsonObject top = doc.object();
  if (top.value(QLatin1String("format")).toString() != QLatin1String(kFormat) ||
      top.value(QLatin1String("version")).toInt(-1) != kVersion || !top.value(QLatin1String("site")).isString() ||
      !top.value(QLatin1String("files")).isObject() || !top.value(QLatin1String("temporary")).isArray())
    return LoadResult::Damaged;

  // Collected aside and moved into the members only at the very end, so a bad entry half-way
  // cannot leave part of a journal behind.
  QMap<QString, TJournalFile> files;
  const QJsonObject list = top.value(QLatin1String("files")).toObject();
  for (auto it = list.begin(); it != list.end(); ++it) {
    TJournalFile file;
    if (it.key().isEmpty() || !readFile(it.value(), file)) return LoadResult::Damaged;
    files.insert(it.key(), file);
  }
  QStringList temporary;
  for (const QJsonValue &t : top.value(QLatin1String("temporary")).toArray()) {
    // These names are meant for deletion on the server, so a single one of another form discards
    // the whole journal.
    if (!t.isString() || !IsTemporaryName(t.toString())) return LoadResult::Damaged;
    temporary.append(t.toString());
  }
  // Another server, login or directory: what it says is not about this site.
  if (top.value(QLatin1String("site")).toString() != m_site) return LoadResult::Foreign;
  Files = std::move(files);
  Temporary = std::move(temporary);
  // Kept byte for byte for Save to compare with. After any other result it stays empty, and the
  // next Save writes the file.
  m_onDisk = contents.bytes;
  return LoadResult::Loaded;
}

bool TPublishJournal::Save() {
  QJsonObject files;
  // QMap goes through its keys in order and QJsonObject keeps its own sorted, so the same content
  // gives the same bytes, which the comparison below depends on.
  for (auto it = Files.cbegin(); it != Files.cend(); ++it) {
    QJsonObject f;
    f.insert(QLatin1String("size"), static_cast<double>(it->Size));
    f.insert(QLatin1String("sha256"), QString::fromLatin1(it->Sha256));
    f.insert(QLatin1String("modified"),
             it->Modified.isValid() ? it->Modified.toUTC().toString(Qt::ISODateWithMs) : QString());
    f.insert(QLatin1String("pages"), QJsonArray::fromStringList(it->Pages));
    files.insert(it.key(), f);
  }
  QJsonObject top;
  top.insert(QLatin1String("format"), QLatin1String(kFormat));
  top.insert(QLatin1String("version"), kVersion);
  top.insert(QLatin1String("site"), m_site);
  top.insert(QLatin1String("files"), files);
  top.insert(QLatin1String("temporary"), QJsonArray::fromStringList(Temporary));
  // Compact: nobody reads it but the program, and a site of many files
  // makes it long.
  QByteArray bytes = QJsonDocument(top).toJson(QJsonDocument::Compact);
  if (!m_onDisk.isEmpty() && bytes == m_onDisk) return true;
  // The folder must exist before the file can be written. Both are open to the user alone.
  if (!MakeFolderPath(Folder(), 0700) || !WriteFileAtomically(m_fileName, bytes, 0600)) return false;
  // Only after a successful write: had it been set before a failed one, the next Save would take
  // the journal as stored and skip it.
  m_onDisk = std::move(bytes);
  return true;
}

}  // namespace vx

/*
 * Reads known_hosts lines into entries, judges a server's key against them, and appends lines for
 * newly accepted hosts. Text goes through addText, which keeps only lines whose key decodes; check
 * and knownTypes then turn host and port into one lookup name and walk the entries in the order
 * they were added. Appending writes the same lookup name, hashed, so that a later read matches it.
 * It touches the file alone: entries already loaded do not include the new line until the file is
 * read again.
 */
#include "sftp/KnownHosts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx {

namespace {

// A known_hosts file larger than this is not one (a user's holds a few
// hundred lines at most); reading it whole would only waste memory.
constexpr qint64 kMaxKnownHostsBytes = 16 * 1024 * 1024;

// The first string of an SSH wire-format buffer.
QByteArray firstString(const QByteArray &blob) {
  // The size test comes first, so the subtraction below cannot wrap. A blob starting 00 00 00 0b
  // gives n = 11, the length of "ssh-ed25519"; a length of 0, above 64 or past the end of the blob
  // gives an empty name.
  if (blob.size() < 4) return {};
  const auto *p = reinterpret_cast<const uchar *>(blob.constData());
  const quint32 n = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
  if (n == 0 || n > 64 || n > quint32(blob.size() - 4)) return {};
  return blob.mid(4, n);
}

// A stray character anywhere makes the whole result empty, which callers take as unreadable,
// rather than being skipped over.
QByteArray strictBase64(const QByteArray &text) {
  const auto r = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
  return r ? *r : QByteArray();
}

// Glob matching with "*" and "?", as OpenSSH matches host patterns.
bool globMatches(QStringView pattern, QStringView text) {
  // Only the latest "*" is ever retried: on a mismatch the text goes back to just after what that
  // star had swallowed, and the star takes one character more. With "*.b" and "a.b.b" the first
  // ".b" matches too early, so the star grows until it holds "a.b".
  qsizetype p = 0, t = 0, star = -1, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
      star = p++;
      mark = t;
    } else if (star >= 0) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == QLatin1Char('*')) ++p;
  // Pattern left over means the text ended too soon: "ab?" does not match "ab".
  return p == pattern.size();
}

}  // namespace

QString SshPublicKey::type() const { return QString::fromLatin1(firstString(blob)); }

QString SshPublicKey::typeLabel() const {
  const QString t = type();
  if (t == QLatin1String("ssh-ed25519")) return QStringLiteral("ED25519");
  if (t.startsWith(QLatin1String("ecdsa-"))) return QStringLiteral("ECDSA");
  if (t == QLatin1String("ssh-rsa")) return QStringLiteral("RSA");
  if (t == QLatin1String("ssh-dss")) return QStringLiteral("DSA");
  return t.toUpper();
}

QString SshPublicKey::fingerprint() const {
  // The 32 bytes of the hash make 43 base64 characters once the padding is dropped, the count
  // IsFingerprint insists on.
  QByteArray b64 = QCryptographicHash::hash(blob, QCryptographicHash::Sha256).toBase64(QByteArray::OmitTrailingEquals);
  return QStringLiteral("SHA256:") + QString::fromLatin1(b64);
}

bool SshPublicKey::IsFingerprint(const QString &text) {
  static const QRegularExpression form(QStringLiteral("^SHA256:[A-Za-z0-9+/]{43}$"));
  return form.match(text).hasMatch();
}

QString SshPublicKey::line() const { return type() + QLatin1Char(' ') + QString::fromLatin1(blob.toBase64()); }

SshPublicKey SshPublicKey::fromLine(const QByteArray &line) {
  const QList<QByteArray> fields = line.simplified().split(' ');
  if (fields.size() < 2) return {};
  SshPublicKey key{strictBase64(fields[1])};
  // The named type and the blob's own must agree, or the line is not a key.
  if (key.blob.isEmpty() || key.type().toLatin1() != fields[0]) return {};
  return key;
}

QString KnownHosts::lookupName(const QString &host, quint16 port) {
  QString h = host.trimmed().toLower();
  // Brackets already typed are taken off first, so "[::1]" becomes "::1" on port 22 and
  // "[::1]:2222" on port 2222, never doubly bracketed.
  if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']'))) h = h.mid(1, h.size() - 2);
  if (port == 22) return h;
  return QStringLiteral("[%1]:%2").arg(h).arg(port);
}

QString KnownHosts::displayName(const QString &host, quint16 port) {
  QString h = host.trimmed();
  if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']'))) h = h.mid(1, h.size() - 2);
  if (port == 22) return h;
  if (h.contains(QLatin1Char(':'))) h = QLatin1Char('[') + h + QLatin1Char(']');
  return h + QLatin1Char(':') + QString::number(port);
}

bool KnownHosts::patternMatches(const QString &pattern, const QString &name) {
  if (pattern.startsWith(QLatin1String("|1|"))) {
    // The leading bar yields an empty first part: "", "1", salt, hash make four.
    const QStringList parts = pattern.split(QLatin1Char('|'));
    if (parts.size() != 4) return false;
    const QByteArray salt = strictBase64(parts[2].toLatin1());
    const QByteArray hash = strictBase64(parts[3].toLatin1());
    if (salt.isEmpty() || hash.isEmpty()) return false;
    // The salt is the HMAC key and the name the message, so the name must have exactly the form
    // lookupName gives, lower case and port included.
    return QMessageAuthenticationCode::hash(name.toUtf8(), salt, QCryptographicHash::Sha1) == hash;
  }
  // Matching is case-sensitive and the name arrives in lower case, so the pattern is lowered here.
  // Hashed entries are not, as case matters in base64.
  return globMatches(pattern.toLower(), name);
}

bool KnownHosts::hostMatches(const Entry &e, const QString &name) const {
  // A match does not end the loop, because an exclusion may follow it. A line holding nothing but
  // exclusions matches no host.
  bool matched = false;
  for (const QString &p : e.patterns) {
    if (p.startsWith(QLatin1Char('!'))) {
      // A name the line excludes is not this line's, whatever else matches.
      if (patternMatches(p.mid(1), name)) return false;
    } else if (patternMatches(p, name)) {
      matched = true;
    }
  }
  return matched;
}

void KnownHosts::addFile(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxKnownHostsBytes) return;
  addText(f.read(kMaxKnownHostsBytes), path);
}

void KnownHosts::addText(const QByteArray &text, const QString &path) {
  int number = 0;
  for (const QByteArray &raw : text.split('\n')) {
    // Counted before any line is skipped, so the number reported is the line's place in the file.
    ++number;
    QList<QByteArray> fields = raw.simplified().split(' ');
    if (fields.isEmpty() || fields[0].isEmpty() || fields[0].startsWith('#')) continue;
    Entry e;
    if (fields[0].startsWith('@')) {
      if (fields[0] != "@revoked") continue;  // certificate authorities: not for us
      e.revoked = true;
      fields.removeFirst();
    }
    if (fields.size() < 3) continue;
    e.patterns = QString::fromUtf8(fields[0]).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Joining just these two fields drops the trailing comment.
    const SshPublicKey key = SshPublicKey::fromLine(fields[1] + ' ' + fields[2]);
    if (e.patterns.isEmpty() || key.isNull()) continue;
    e.type = key.type();
    e.blob = key.blob;
    e.file = path;
    e.line = number;
    m_entries.append(std::move(e));
  }
}

KnownHosts::Result KnownHosts::check(const QString &host, quint16 port, const SshPublicKey &key) const {
  // A revoked line ends the search at once, even after a known one was found, so both other
  // verdicts wait for the end of the loop. A host listed only with keys of other types stays
  // Unknown, not Changed.
  const QString name = lookupName(host, port);
  const QString type = key.type();
  Result changed;
  Result known;
  for (const Entry &e : m_entries) {
    // A revoked key is refused for every host the line names; "*" is usual.
    if (e.revoked) {
      if (e.blob == key.blob && hostMatches(e, name)) return {Verdict::Revoked, e.file, e.line};
      continue;
    }
    if (e.type != type || !hostMatches(e, name)) continue;
    if (e.blob == key.blob) {
      if (known.verdict == Verdict::Unknown) known = {Verdict::Known, e.file, e.line};
    } else if (changed.verdict == Verdict::Unknown) {
      changed = {Verdict::Changed, e.file, e.line};
    }
  }
  // A host may be listed with several keys of one type: any of them will do.
  if (known.verdict == Verdict::Known) return known;
  return changed;
}

QStringList KnownHosts::knownTypes(const QString &host, quint16 port) const {
  const QString name = lookupName(host, port);
  QStringList types;
  for (const Entry &e : m_entries)
    if (!e.revoked && !types.contains(e.type) && hostMatches(e, name)) types.append(e.type);
  return types;
}

bool KnownHosts::append(const QString &path, const QString &host, quint16 port, const SshPublicKey &key,
                        QString &why) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QFileInfo::exists(folder)) {
    // Makes one level only; a missing parent is an error. EEXIST is accepted because another
    // process may have made the folder since the test above.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
      why = QStringLiteral("cannot create %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
      return false;
    }
  }
  // A fresh salt for each line gives the same host a different hash every time.
  QByteArray salt(20, '\0');
  QRandomGenerator::system()->generate(salt.begin(), salt.end());
  const QByteArray name = lookupName(host, port).toUtf8();
  const QByteArray hash = QMessageAuthenticationCode::hash(name, salt, QCryptographicHash::Sha1);
  QByteArray line = "|1|" + salt.toBase64() + '|' + hash.toBase64() + ' ' + key.line().toLatin1() + '\n';

  const QByteArray file = QFile::encodeName(path);
  // Reading is needed for the look at the last byte, and O_APPEND puts the write at the end
  // wherever that is by then. O_NOFOLLOW makes the open fail when the file itself is a symbolic
  // link. The mode counts only when the file is created.
  const int fd = ::open(file.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    why = QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  // A last line without its line end would swallow ours.
  struct stat st {};
  // Starts as a line end, so an empty file or a failed read adds no blank line.
  char last = '\n';
  if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
    line.prepend('\n');
  // One write, so a line appended at the same moment by ssh is not mixed in.
  const ssize_t n = ::write(fd, line.constData(), static_cast<size_t>(line.size()));
  // Kept now, since the calls below may overwrite errno.
  const int writeErr = n < 0 ? errno : 0;
  const bool synced = n == line.size() && ::fsync(fd) == 0;
  const int syncErr = errno;
  const bool closed = ::close(fd) == 0;
  if (n != line.size() || !synced || !closed) {
    // A short write sets no errno, so it is reported as a full disk.
    const int err = writeErr ? writeErr : (n != line.size() ? ENOSPC : syncErr);
    why = QStringLiteral("cannot write to %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(err)));
    return false;
  }
  return true;
}

}  // namespace vx

/*
 * Keeps the settings tree as a flat list of key paths, each with its values, and converts that
 * list to and from text. Queries go through load(), which reads and parses the whole file into a
 * fresh Contents and searches that copy, so no state is carried between calls. Changes go through
 * modify(), which takes the lock, reads, applies a callback to the parsed Contents and writes the
 * serialized result. A callback that returns false stops modify() before anything is written, and
 * the setters use this to report a missing key.
 */
#include "platform/Registry.h"

#include "platform/FileLock.h"
#include "platform/SafeFile.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

namespace vx {

namespace {

const QString kRoot = QStringLiteral("HKEY_CURRENT_USER");

// Brings a caller's path to the form stored in Key::path, so "\Software/App\" becomes
// "Software\App". The root comes out as an empty string, which the methods below test for.
QString normalizeKey(QString key) {
  key.replace(QLatin1Char('/'), QLatin1Char('\\'));
  while (key.startsWith(QLatin1Char('\\'))) key.remove(0, 1);
  while (key.endsWith(QLatin1Char('\\'))) key.chop(1);
  return key;
}

bool sameKey(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A top-level key has no backslash, so its parent is the empty path, the same value normalizeKey
// gives for the root; subKeyNames depends on the two agreeing.
QString parentOf(const QString &key) {
  const qsizetype cut = key.lastIndexOf(QLatin1Char('\\'));
  return cut < 0 ? QString() : key.left(cut);
}

// Gives an index rather than a pointer, because appending keys may move the list's storage. The
// root has no entry of its own, so an empty path yields -1.
qsizetype findKey(const Registry::Contents &c, const QString &key) {
  for (qsizetype i = 0; i < c.keys.size(); ++i)
    if (sameKey(c.keys[i].path, key)) return i;
  return -1;
}

// Appends the key and its missing parents, parents first.
qsizetype ensureKey(Registry::Contents &c, const QString &key) {
  if (key.isEmpty()) return -1;
  const qsizetype found = findKey(c, key);
  if (found >= 0) return found;
  const QString parent = parentOf(key);
  // The parent goes in before the append below, which keeps parents ahead of children and makes
  // the last index the new key's. On an empty list "A\B\C" adds "A", "A\B" and "A\B\C" and returns
  // 2.
  if (!parent.isEmpty()) ensureKey(c, parent);
  c.keys.append(Registry::Key{key, {}});
  return c.keys.size() - 1;
}

RegistryValue *findValue(Registry::Key &k, const QString &name) {
  for (auto &v : k.values)
    if (v.name.compare(name, Qt::CaseInsensitive) == 0) return &v;
  return nullptr;
}

// Escaping works on the UTF-8 bytes, which is sound because the bytes of a multi-byte character
// are all above 127 and cannot be mistaken for a backslash or a quote.
QByteArray quote(const QString &s) {
  QByteArray out = "\"";
  for (const char c : s.toUtf8()) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

// Reads a quoted string starting at pos (on the opening quote); on success
// pos is left after the closing quote.
bool unquote(const QByteArray &line, qsizetype &pos, QByteArray &out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  ++pos;
  out.clear();
  while (pos < line.size()) {
    const char c = line[pos++];
    if (c == '"') return true;
    // Whatever byte follows a backslash is taken as it is, so this undoes quote() but knows no
    // escapes such as \n for a line break.
    if (c == '\\') {
      if (pos >= line.size()) return false;
      out += line[pos++];
    } else {
      out += c;
    }
  }
  return false;
}

// Blank parts are skipped, so a trailing comma or one left at a joined line does no harm; a part
// that is not hexadecimal or exceeds 255 fails the whole list.
bool parseHexBytes(const QByteArray &text, QByteArray &out) {
  out.clear();
  for (const QByteArray &part : text.split(',')) {
    const QByteArray t = part.trimmed();
    if (t.isEmpty()) continue;
    bool ok = false;
    const uint b = t.toUInt(&ok, 16);
    if (!ok || b > 255) return false;
    out += static_cast<char>(b);
  }
  return true;
}

// Parses the part after '=' of a value line.
bool parseData(const QByteArray &data, RegistryValue &v) {
  if (data.startsWith('"')) {
    qsizetype pos = 0;
    QByteArray raw;
    if (!unquote(data, pos, raw) || !data.mid(pos).trimmed().isEmpty()) return false;
    v.type = RegistryValue::Type::Text;
    v.text = DecodeStoredText(raw);
    return true;
  }
  if (data.startsWith("dword:")) {
    const QByteArray hex = data.mid(6).trimmed();
    bool ok = false;
    const qulonglong n = hex.toULongLong(&ok, 16);
    // At most eight digits are accepted, so the cast to 32 bits below cannot lose anything:
    // "dword:0000000a" gives 10, and nine digits are refused even when the first is zero.
    if (!ok || hex.size() > 8) return false;
    v.type = RegistryValue::Type::Number;
    v.number = static_cast<quint32>(n);
    return true;
  }
  if (data.startsWith("hex(1):")) {
    QByteArray raw;
    if (!parseHexBytes(data.mid(7), raw)) return false;
    while (raw.endsWith('\0')) raw.chop(1);
    v.type = RegistryValue::Type::Text;
    v.text = DecodeStoredText(raw);
    return true;
  }
  return false;
}

}  // namespace

QString Registry::defaultFilePath() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
  return config + QStringLiteral("/Vantrel/Vornix Express.reg");
}

Registry::Registry(QString filePath) : m_filePath(std::move(filePath)) {}

// Goes line by line and never gives up: a line it cannot use is dropped and `damaged` is set,
// which later makes modify() keep a copy of the original bytes. `current` is the index of the key
// that value lines belong to, or -1 when there is none.
Registry::Contents Registry::parse(const QByteArray &bytes) {
  Contents c;
  QList<QByteArray> lines = bytes.split('\n');
  bool sawHeader = false;
  bool first = true;
  qsizetype current = -1;
  bool inForeignKey = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QByteArray line = lines[i];
    if (line.endsWith('\r')) line.chop(1);
    // hex data may continue on the next lines after a trailing backslash
    while (line.endsWith('\\') && line.contains("=hex") && i + 1 < lines.size()) {
      line.chop(1);
      QByteArray next = lines[++i];
      if (next.endsWith('\r')) next.chop(1);
      line += next.trimmed();
    }
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';')) continue;
    // Only the first line that is neither blank nor a comment can be the header. If it is
    // something else it is still parsed as content, and the check after the loop marks the file
    // damaged.
    if (first) {
      first = false;
      if (t == "REGEDIT4" || t == "Windows Registry Editor Version 5.00") {
        sawHeader = true;
        continue;
      }
    }
    if (t.startsWith('[')) {
      if (!t.endsWith(']') || t.startsWith("[-")) {
        c.damaged = true;
        current = -1;
        inForeignKey = true;
        continue;
      }
      const QString path = DecodeStoredText(t.mid(1, t.size() - 2));
      // The character after the root name must be a backslash, or a name that merely begins the
      // same way, such as "HKEY_CURRENT_USERS", would pass as the root.
      if (!path.startsWith(kRoot, Qt::CaseInsensitive) ||
          (path.size() > kRoot.size() && path[kRoot.size()] != QLatin1Char('\\'))) {
        c.damaged = true;
        current = -1;
        inForeignKey = true;
        continue;
      }
      inForeignKey = false;
      const QString rel = normalizeKey(path.mid(kRoot.size()));
      // The bare root gives -1, since it has no entry to hold values; value lines directly under
      // it are dropped and count as damage.
      current = rel.isEmpty() ? -1 : ensureKey(c, rel);
      continue;
    }
    // A value line: "name"=data or @=data.
    RegistryValue v;
    qsizetype pos = 0;
    if (t.startsWith('@')) {
      // "@" stands for the key's unnamed value, so v.name stays empty; serialize() writes an empty
      // name back as "@".
      pos = 1;
    } else {
      QByteArray rawName;
      if (!unquote(t, pos, rawName)) {
        c.damaged = true;
        continue;
      }
      v.name = DecodeStoredText(rawName);
    }
    if (pos >= t.size() || t[pos] != '=' || !parseData(t.mid(pos + 1).trimmed(), v) || current < 0) {
      // Lines below a rejected key header need no mark of their own, as the header has already set
      // `damaged`.
      if (!inForeignKey || current >= 0) c.damaged = true;
      continue;
    }
    Key &k = c.keys[current];
    // When a name occurs twice, in whatever letter case, the later line wins but keeps the earlier
    // one's place in the order.
    if (RegistryValue *old = findValue(k, v.name))
      *old = v;
    else
      k.values.append(v);
  }
  // An empty or blank file is not damage, so a store that does not exist yet is created without a
  // ".bad" copy.
  if (!sawHeader && !bytes.trimmed().isEmpty()) c.damaged = true;
  return c;
}

// Keys are written in list order, including those without values, so an empty key survives a
// rewrite.
QByteArray Registry::serialize(const Contents &contents) {
  QByteArray out = "REGEDIT4\r\n";
  for (const Key &k : contents.keys) {
    out += "\r\n[" + (kRoot + QLatin1Char('\\') + k.path).toUtf8() + "]\r\n";
    for (const RegistryValue &v : k.values) {
      out += v.name.isEmpty() ? QByteArray("@") : quote(v.name);
      out += '=';
      if (v.type == RegistryValue::Type::Number) {
        // Padded to eight digits, so 10 is written as dword:0000000a.
        out += "dword:" + QByteArray::number(v.number, 16).rightJustified(8, '0');
      } else if (v.text.contains(QLatin1Char('\r')) || v.text.contains(QLatin1Char('\n')) ||
                 v.text.contains(QChar(0))) {
        // Line breaks cannot stand in a quoted value: write the bytes.
        QByteArray hex = "hex(1):";
        // A closing zero byte is added, which parseData strips again: "a", line feed, "b" becomes
        // hex(1):61,0a,62,00.
        const QByteArray bytes = v.text.toUtf8() + '\0';
        for (qsizetype i = 0; i < bytes.size(); ++i) {
          if (i) hex += ',';
          hex += QByteArray::number(static_cast<uchar>(bytes[i]), 16).rightJustified(2, '0');
        }
        out += hex;
      } else {
        out += quote(v.text);
      }
      out += "\r\n";
    }
  }
  return out;
}

Registry::Contents Registry::load() const {
  // A file that cannot be read reads as empty; modify() refuses to write
  // over it.
  const FileContents file = ReadRegularFile(m_filePath);
  return file.ok() ? parse(file.bytes) : Contents();
}

template <typename Change>
bool Registry::modify(Change &&change) {
  // The settings hold user names and passwords: the folder and every file
  // in it are the user's alone.
  if (!MakeFolderPath(QFileInfo(m_filePath).absolutePath(), 0700)) return false;
  // Taken before the read and held in a local until the function returns, so that reading,
  // changing and writing form one step; with the read ahead of it, another copy's change in
  // between would be overwritten.
  FileLock lock(m_filePath + QStringLiteral(".lock"));
  if (!lock.ok()) return false;

  // Writing over a file that could not be read whole (no permission, an
  // I/O error, not a regular file) would drop every setting in it.
  const FileContents file = ReadRegularFile(m_filePath);
  // A missing file is let through, as it only means that nothing has been stored yet.
  if (!file.ok() && file.status != FileContents::Status::Missing) {
    // Leaves a reason in errno for the caller, with EINVAL when the read gave no error number.
    errno = file.error ? file.error : EINVAL;
    return false;
  }
  Contents c = parse(file.bytes);
  if (!change(c)) return false;

  constexpr mode_t kOwnerOnly = 0600;
  // Keep what the user had before the damaged file is rewritten clean.
  if (c.damaged && !WriteFileAtomically(m_filePath + QStringLiteral(".bad"), file.bytes, kOwnerOnly)) return false;
  return WriteFileAtomically(m_filePath, serialize(c), kOwnerOnly);
}

// Takes a std::function because modify() is a template defined in this file and cannot be
// instantiated from elsewhere.
bool Registry::transact(const std::function<bool(Contents &)> &change) { return modify(change); }

bool Registry::keyExists(const QString &key) const {
  const QString k = normalizeKey(key);
  // The root counts as existing although no entry stands for it.
  return k.isEmpty() || findKey(load(), k) >= 0;
}

bool Registry::createKey(const QString &key) {
  const QString k = normalizeKey(key);
  if (k.isEmpty()) return true;
  // Spares a rewrite when the key is there. This look is made without the lock, which does no
  // harm, since ensureKey searches again on the fresh read and adds nothing twice.
  if (keyExists(k)) return true;
  return modify([&](Contents &c) {
    ensureKey(c, k);
    return true;
  });
}

bool Registry::deleteKey(const QString &key) {
  const QString k = normalizeKey(key);
  if (k.isEmpty()) return false;
  bool existed = false;
  const bool written = modify([&](Contents &c) {
    // With the backslash in the prefix, deleting "App" takes "App\Recent" along but leaves "Apple"
    // alone.
    const QString prefix = k + QLatin1Char('\\');
    const auto before = c.keys.size();
    c.keys.removeIf([&](const Key &e) {
      return sameKey(e.path, k) || e.path.startsWith(prefix, Qt::CaseInsensitive);
    });
    existed = c.keys.size() != before;
    // False when nothing matched, so the file is not rewritten for a key that was not there.
    return existed;
  });
  return written && existed;
}

QStringList Registry::subKeyNames(const QString &key) const {
  const QString k = normalizeKey(key);
  QStringList names;
  for (const Key &e : load().keys) {
    // Cuts off the parent and its separator: for "Software", 8 characters long, "Software\App" is
    // cut at 9 and gives "App". Top-level keys have no separator to skip and are taken whole.
    if (sameKey(parentOf(e.path), k)) names.append(e.path.mid(k.isEmpty() ? 0 : k.size() + 1));
  }
  return names;
}

QStringList Registry::valueNames(const QString &key) const {
  const Contents c = load();
  const qsizetype i = findKey(c, normalizeKey(key));
  QStringList names;
  if (i >= 0)
    for (const auto &v : c.keys[i].values) names.append(v.name);
  return names;
}

// Returns a copy, because the Contents searched here ends with the call.
std::optional<RegistryValue> Registry::value(const QString &key, const QString &name) const {
  Contents c = load();
  const qsizetype i = findKey(c, normalizeKey(key));
  if (i < 0) return std::nullopt;
  if (const RegistryValue *v = findValue(c.keys[i], name)) return *v;
  return std::nullopt;
}

bool Registry::valueExists(const QString &key, const QString &name) const {
  return value(key, name).has_value();
}

bool Registry::setText(const QString &key, const QString &name, const QString &text) {
  const QString k = normalizeKey(key);
  return modify([&](Contents &c) {
    const qsizetype i = findKey(c, k);
    if (i < 0) return false;
    // The whole entry is replaced, so writing text over a number changes the type, and the name
    // takes the letter case given here.
    RegistryValue v{name, RegistryValue::Type::Text, text, 0};
    if (RegistryValue *old = findValue(c.keys[i], name))
      *old = v;
    else
      c.keys[i].values.append(v);
    return true;
  });
}

bool Registry::setNumber(const QString &key, const QString &name, quint32 number) {
  const QString k = normalizeKey(key);
  return modify([&](Contents &c) {
    const qsizetype i = findKey(c, k);
    if (i < 0) return false;
    RegistryValue v{name, RegistryValue::Type::Number, {}, number};
    if (RegistryValue *old = findValue(c.keys[i], name))
      *old = v;
    else
      c.keys[i].values.append(v);
    return true;
  });
}

bool Registry::deleteValue(const QString &key, const QString &name) {
  const QString k = normalizeKey(key);
  return modify([&](Contents &c) {
    const qsizetype i = findKey(c, k);
    if (i < 0) return false;
    // The count removed decides the result: zero makes the callback return false, and the file is
    // left untouched.
    return c.keys[i].values.removeIf([&](const RegistryValue &v) {
      return v.name.compare(name, Qt::CaseInsensitive) == 0;
    }) > 0;
  });
}

}  // namespace vx

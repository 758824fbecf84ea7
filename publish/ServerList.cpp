/*
 * Keeps the user's upload servers in the settings store and reads provider presets from ini files.
 * One table of fields drives the reading, comparing and writing of an entry. LoadServerList()
 * turns the direct sub-keys of the list key into entries and remembers a copy; SaveServerList()
 * compares with that copy, merges the differences into the store in one transaction, and then
 * takes the list as the new copy. An entry edited without a load first has nothing to compare with
 * and is written in full. Passwords are opened while reading and sealed before the transaction
 * begins.
 */
#include "publish/ServerList.h"

#include "app/Settings.h"
#include "app/Strings.h"
#include "platform/SafeFile.h"
#include "platform/TextCodec.h"
#include "platform/UserProtection.h"
#include "publish/ServerAddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace vx {

const char kDefaultLegacyPasswordKey[] = "VornixExpressServer";
// sizeof counts the closing NUL, hence the 1 taken off. PasswordFromStored() applies the key by
// position and wraps round at its length, so a key of another length would turn the same stored
// bytes into different text.
static_assert(sizeof kDefaultLegacyPasswordKey - 1 == 19);

namespace {

const QString kWWWServers = QStringLiteral("WWWServers");
const QString kLastServer = QStringLiteral("LastServer");

// The comparison for key paths, value names and the entry names that become sub-keys: "Home" and
// "HOME" are one stored entry.
bool sameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// ---- the entry's values ----

// The values of an entry's key, in the order they are written. A new
// value is one more row here.
enum class Kind { Text, Password, Flag };
// An empty WhenNotEmpty text is left out when an entry is written in full, and removed from the
// key when it was emptied by an edit. An Always text is stored even when empty.
enum class Write { Always, WhenNotEmpty };
// `text` is null in a Flag row, so `kind` has to be tested before it is followed. The kind Flag
// stands for FlatDir itself in the switches below.
struct Field {
  const char *name;
  Kind kind;
  QString tWWWServerType::*text;
  Write write;
};
// The order here is the order of the values in a newly written key. A name missing from this table
// ends up in OtherValues. A member added here must also be compared in tWWWServerType::operator==,
// because SaveServerList() looks at single fields only after that operator has reported a
// difference.
const Field kFields[] = {
    {"Address", Kind::Text, &tWWWServerType::Address, Write::Always},
    {"Directory", Kind::Text, &tWWWServerType::Directory, Write::Always},
    {"UserName", Kind::Text, &tWWWServerType::UserName, Write::Always},
    {"Password", Kind::Password, &tWWWServerType::Password, Write::Always},
    {"URL", Kind::Text, &tWWWServerType::URL, Write::Always},
    {"ISP", Kind::Text, &tWWWServerType::ISP, Write::Always},
    {"FlatDir", Kind::Flag, nullptr, Write::Always},
    {"ExtendedA", Kind::Text, &tWWWServerType::ExtendedA, Write::WhenNotEmpty},
    {"ExtendedB", Kind::Text, &tWWWServerType::ExtendedB, Write::WhenNotEmpty},
    {"ExtendedC", Kind::Text, &tWWWServerType::ExtendedC, Write::WhenNotEmpty},
    {"ExtendedD", Kind::Text, &tWWWServerType::ExtendedD, Write::WhenNotEmpty},
    {"ExtendedE", Kind::Text, &tWWWServerType::ExtendedE, Write::WhenNotEmpty},
    {"Connection", Kind::Text, &tWWWServerType::Connection, Write::WhenNotEmpty},
    {"TLS", Kind::Text, &tWWWServerType::TLS, Write::WhenNotEmpty},
    {"TrustedCertificate", Kind::Text, &tWWWServerType::TrustedCertificate, Write::WhenNotEmpty},
    {"TLSData", Kind::Text, &tWWWServerType::TLSData, Write::WhenNotEmpty},
    {"Protocol", Kind::Text, &tWWWServerType::Protocol, Write::WhenNotEmpty},
    {"KeyringItem", Kind::Text, &tWWWServerType::KeyringItem, Write::WhenNotEmpty},
};

// The search result is dereferenced without a test for the end, so the table must keep a row of
// kind Password.
const Field &passwordField() {
  return *std::find_if(std::begin(kFields), std::end(kFields), [](const Field &f) { return f.kind == Kind::Password; });
}

bool knownValue(const QString &name) {
  return std::any_of(std::begin(kFields), std::end(kFields),
                     [&](const Field &f) { return sameText(name, QLatin1String(f.name)); });
}

QString asText(const RegistryValue &v) {
  return v.type == RegistryValue::Type::Text ? v.text : QString::number(v.number);
}

// Text counts as true only when it is a whole number other than 0: " 1 " is true, while "0", "yes"
// and empty text are false.
bool asFlag(const RegistryValue &v) {
  if (v.type == RegistryValue::Type::Number) return v.number != 0;
  bool ok = false;
  const int n = v.text.trimmed().toInt(&ok);
  return ok && n != 0;
}

// The pointer leads into key.values and is good only until that list changes. The first of several
// equal names is taken.
const RegistryValue *findValue(const Registry::Key &key, const QString &name) {
  for (const RegistryValue &v : key.values)
    if (sameText(v.name, name)) return &v;
  return nullptr;
}

// An existing value is replaced where it stands, so the order of the key's values survives an
// edit; only a new name goes to the end.
void setValue(Registry::Key &key, const RegistryValue &value) {
  for (RegistryValue &v : key.values)
    if (sameText(v.name, value.name)) {
      v = value;
      return;
    }
  key.values.append(value);
}

RegistryValue text(const char *name, const QString &value) {
  return {QLatin1String(name), RegistryValue::Type::Text, value, 0};
}

const Registry::Key *findKey(const Registry::Contents &c, const QString &path) {
  for (const Registry::Key &k : c.keys)
    if (sameText(k.path, path)) return &k;
  return nullptr;
}

// A value the key lacks leaves the member at its default, so entries stored before a field existed
// still load. The name comes from the caller, since the key holds only its escaped form.
tWWWServerType entryFromKey(const QString &name, const Registry::Key &key) {
  tWWWServerType e;
  e.Name = name;
  for (const Field &f : kFields) {
    const RegistryValue *v = findValue(key, QLatin1String(f.name));
    if (!v) continue;
    switch (f.kind) {
      case Kind::Text: e.*f.text = asText(*v); break;
      case Kind::Flag: e.FlatDir = asFlag(*v); break;
      case Kind::Password: {
        const QString stored = asText(*v);
        bool opened = true;
        e.Password = PasswordFromStored(stored, &opened);
        // Remembering the sealed text lets storedPassword() hand it back later, and lets
        // sameField() notice when a new password takes its place.
        if (!opened && UserProtection::isProtectedText(stored)) e.UnopenedPassword = stored;
        break;
      }
    }
  }
  for (const RegistryValue &v : key.values)
    if (!knownValue(v.name)) e.OtherValues.append(v);
  return e;
}

// The stored "Password" value of an entry: the one it could not open, kept,
// or its password sealed now; empty text for none, nullopt when it could
// not be sealed (a password is never stored empty in its place).
std::optional<QString> storedPassword(const tWWWServerType &e, UserProtection::DamagedKey damaged) {
  // With no password in memory the unopened one goes back as it was. When there is none of those
  // either, this is empty text, which is a valid result and not a failure.
  if (e.Password.isEmpty()) return e.UnopenedPassword;
  const QString sealed = StoredPasswordValue(e.Password, damaged);
  // StoredPasswordValue() reports failure as empty text. Turning that into nullopt keeps it apart
  // from "no password", so that SaveServerList() can stop before it touches the store.
  if (sealed.isEmpty()) return std::nullopt;
  return sealed;
}

// `password` is the text to store, already prepared by storedPassword(), and matters to the
// Password row alone. The clear text in e.Password must not be passed here.
void writeField(Registry::Key &key, const Field &f, const tWWWServerType &e, const QString &password) {
  switch (f.kind) {
    case Kind::Text:
      // An optional text that was emptied has to be removed, since the key may be a copy from the
      // store that still holds the old value.
      if (f.write == Write::Always || !(e.*f.text).isEmpty())
        setValue(key, text(f.name, e.*f.text));
      else
        key.values.removeIf([&](const RegistryValue &v) { return sameText(v.name, QLatin1String(f.name)); });
      break;
    case Kind::Flag:
      setValue(key, {QLatin1String(f.name), RegistryValue::Type::Number, {}, e.FlatDir ? 1u : 0u});
      break;
    case Kind::Password: setValue(key, text(f.name, password)); break;
  }
}

bool sameField(const Field &f, const tWWWServerType &a, const tWWWServerType &b) {
  switch (f.kind) {
    case Kind::Text: return a.*f.text == b.*f.text;
    case Kind::Flag: return a.FlatDir == b.FlatDir;
    // Both members count: replacing an unopened password with a typed one, or dropping it, is a
    // change that must be written.
    case Kind::Password: return a.Password == b.Password && a.UnopenedPassword == b.UnopenedPassword;
  }
  return true;
}

// Every value of the entry.
void writeEntry(Registry::Key &key, const tWWWServerType &e, const QString &password) {
  for (const Field &f : kFields)
    if (f.kind != Kind::Text || f.write == Write::Always || !(e.*f.text).isEmpty()) writeField(key, f, e, password);
  for (const RegistryValue &v : e.OtherValues) setValue(key, v);
}

// Only what `mine` changed of `base`: every other value stays as the store
// has it now, whoever wrote it there.
void writeChanges(Registry::Key &key, const tWWWServerType &base, const tWWWServerType &mine, const QString &password) {
  // Say an upload stored TLS "require" after this list was read, and the user then changed only
  // the URL. TLS is equal in `base` and `mine`, so its row is skipped and "require" stays. Where
  // both sides changed the same field, `mine` wins.
  for (const Field &f : kFields)
    if (!sameField(f, base, mine)) writeField(key, f, mine, password);
  for (const RegistryValue &v : mine.OtherValues) setValue(key, v);
}

// Appends `path` and its missing parents, parents first.
Registry::Key &ensureKey(Registry::Contents &c, const QString &path) {
  // For "A\B\C" with only "A" present, the recursion finds "A", then appends "A\B" and "A\B\C".
  // The reference returned points into c.keys, so use it before another key is added.
  for (Registry::Key &k : c.keys)
    if (sameText(k.path, path)) return k;
  const qsizetype cut = path.lastIndexOf(QLatin1Char('\\'));
  if (cut > 0) ensureKey(c, path.left(cut));
  c.keys.append(Registry::Key{path, {}});
  return c.keys.last();
}

// ---- preset files: the ini format ----

// Sections and keys are found without regard to case; the first of equal
// keys counts; blanks around a value, and quotes around it, are dropped.
class IniText {
 public:
  explicit IniText(const QByteArray &bytes) {
    QString section;
    for (QByteArray line : bytes.split('\n')) {
      // Trimming also takes the carriage return of files with CR LF line ends. A comment sign
      // counts only at the start of a line; later in the line it belongs to the value.
      line = line.trimmed();
      if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
      if (line.startsWith('[')) {
        const qsizetype close = line.indexOf(']');
        // A heading without its closing bracket is read to the end of the line: the length -1
        // makes mid() take everything that is left.
        section = DecodeStoredText(line.mid(1, close < 0 ? -1 : close - 1)).trimmed();
        continue;
      }
      // The first "=" divides the line, so "Name=a=b" gives the key "Name" and the value "a=b".
      // Lines without "=" or with nothing before it are skipped.
      const qsizetype eq = line.indexOf('=');
      if (eq <= 0) continue;
      QString value = DecodeStoredText(line.mid(eq + 1)).trimmed();
      // The size test keeps a value that is one lone quote, which both starts and ends with it,
      // from being taken for a quoted empty text.
      if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
      m_entries.append({section, DecodeStoredText(line.left(eq)).trimmed(), value});
    }
  }

  // Null means the key is absent, which flag() answers with its default; a key with an empty value
  // is found. The pointer stays good as long as the IniText object, whose entries do not change
  // after construction.
  const QString *find(const char *section, const char *key) const {
    for (const Entry &e : m_entries)
      if (sameText(e.section, QLatin1String(section)) && sameText(e.key, QLatin1String(key))) return &e.value;
    return nullptr;
  }
  QString text(const char *section, const char *key) const {
    const QString *v = find(section, key);
    return v ? *v : QString();
  }
  // An integer: 0 is false, any other true; anything else the default.
  bool flag(const char *section, const char *key, bool def) const {
    const QString *v = find(section, key);
    if (!v) return def;
    bool ok = false;
    const int n = v->toInt(&ok);
    return ok ? n != 0 : def;
  }

 private:
  struct Entry {
    QString section, key, value;
  };
  QList<Entry> m_entries;
};

// Preset files are small; anything larger is not one.
constexpr qint64 kMaxPresetFileSize = 64 * 1024;

}  // namespace

// Stricter than the store's own matching: case counts in names and texts, and OtherValues must
// agree in order too. SaveServerList() relies on it to tell an untouched entry from an edited one.
bool tWWWServerType::operator==(const tWWWServerType &o) const {
  auto sameValues = [](const QList<RegistryValue> &a, const QList<RegistryValue> &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RegistryValue &x, const RegistryValue &y) {
      return x.name == y.name && x.type == y.type && x.text == y.text && x.number == y.number;
    });
  };
  return Name == o.Name && Address == o.Address && Directory == o.Directory && UserName == o.UserName &&
         Password == o.Password && URL == o.URL && ISP == o.ISP && FlatDir == o.FlatDir &&
         ExtendedA == o.ExtendedA && ExtendedB == o.ExtendedB && ExtendedC == o.ExtendedC &&
         ExtendedD == o.ExtendedD && ExtendedE == o.ExtendedE && Connection == o.Connection && TLS == o.TLS &&
         TrustedCertificate == o.TrustedCertificate && TLSData == o.TLSData && Protocol == o.Protocol &&
         UnopenedPassword == o.UnopenedPassword && KeyringItem == o.KeyringItem &&
         sameValues(OtherValues, o.OtherValues);
}

bool IsSftpEntry(const tWWWServerType &entry) {
  return entry.Protocol.compare(QLatin1String(kSftpProtocol), Qt::CaseInsensitive) == 0 ||
         ParseServerAddress(entry.Address).Sftp;
}

QString WWWServersKey() { return kProductKey + QLatin1Char('\\') + kWWWServers; }

QString ServerKeyName(const QString &entryName) {
  QString out;
  out.reserve(entryName.size());
  for (const QChar c : entryName) {
    const ushort u = c.unicode();
    // "\" would otherwise split the name into two key levels, and "%" is escaped so that a typed
    // one is not later read as an escape. "A/B" becomes "A%2FB", "50%" becomes "50%25", and a tab
    // becomes "%09", padded because the reader expects two digits.
    if (u < 0x20 || u == 0x7F || c == QLatin1Char('%') || c == QLatin1Char('\\') || c == QLatin1Char('/'))
      out += QLatin1Char('%') + QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    else
      out += c;
  }
  return out;
}

QString EntryNameFromKey(const QString &keyName) {
  QString out;
  out.reserve(keyName.size());
  for (qsizetype i = 0; i < keyName.size(); ++i) {
    auto hex = [&](qsizetype at) { return at < keyName.size() && isxdigit(keyName[at].unicode()) && keyName[at].unicode() < 128; };
    // A "%" without two hexadecimal digits after it is copied as it stands: "A%2FB" gives "A/B",
    // but "50%" stays "50%". The index moves over the two digits here and over the "%" by the
    // loop's own step.
    if (keyName[i] == QLatin1Char('%') && hex(i + 1) && hex(i + 2)) {
      const uint u = keyName.mid(i + 1, 2).toUInt(nullptr, 16);
      {
        out += QChar(u);
        i += 2;
        continue;
      }
    }
    out += keyName[i];
  }
  return out;
}

QByteArray LegacyPasswordKey() {
  const std::optional<QString> set = ReadSettingText(QStringLiteral("General"), QStringLiteral("LegacyPasswordKey"));
  // An empty setting counts as unset, because a key without characters could not be applied by
  // position.
  if (!set || set->isEmpty()) return QByteArray(kDefaultLegacyPasswordKey);
  return set->toUtf8();
}

QString StoredPasswordValue(const QString &password, UserProtection::DamagedKey damaged) {
  return UserProtection::protectText(password, damaged).value_or(QString());
}

QString KeyProblemText() {
  using K = UserProtection::KeyFileState::Kind;
  const UserProtection::KeyFileState state = UserProtection::keyFileState();
  QString what;
  switch (state.kind) {
    case K::Ok:
    case K::Missing: return {};
    case K::Damaged: what = LoadStr(337).arg(state.size); break;
    case K::Folder: what = LoadStr(338); break;
    case K::Link: what = LoadStr(339); break;
    case K::NotOurs: what = LoadStr(340); break;
    case K::Unreadable: what = LoadStr(341).arg(errnoText(state.error)); break;
  }
  // Both texts go into one arg() call, which fills the places in a single pass, so a "%1" inside
  // the file path is not mistaken for a placeholder.
  return LoadStr(336).arg(UserProtection::keyFilePath(), what);
}

QString PasswordFromStored(const QString &stored, bool *opened) {
  if (opened) *opened = true;
  auto fail = [&] {
    if (opened) *opened = false;
    return QString();
  };
  // The order of the tests decides the form: first the protected one, then text without a comma,
  // which is returned as it is, and what remains is read as a list of byte values.
  if (UserProtection::isProtectedText(stored)) {
    const std::optional<QString> clear = UserProtection::unprotectText(stored);
    return clear ? *clear : fail();
  }
  if (!stored.contains(QLatin1Char(','))) return stored;
  // Decimal bytes, each combined with the key character of its position.
  const QByteArray key = LegacyPasswordKey();
  if (key.isEmpty()) return fail();
  QByteArray bytes;
  const QStringList pieces = stored.split(QLatin1Char(','));
  // With the default key, "55,13" gives "ab": 55 XOR 86 ("V") is 97, "a", and 13 XOR 111 ("o") is
  // 98, "b". The key starts again from its first character when the list is longer.
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    bool ok = false;
    const int b = pieces[i].toInt(&ok, 10);
    // One bad piece fails the whole value, so no half-read password comes back. toInt() accepts
    // blanks around a number, which is why they are tested for separately.
    if (!ok || b < 0 || b > 255 || pieces[i].trimmed() != pieces[i]) return fail();
    bytes += static_cast<char>(b ^ static_cast<unsigned char>(key[i % key.size()]));
  }
  return DecodeStoredText(bytes);
}

QString ReadLastServer() {
  const std::optional<RegistryValue> v = Registry().value(WWWServersKey(), kLastServer);
  return v ? asText(*v) : QString();
}

bool WriteServerValue(const QString &entryName, const QString &valueName, const QString &text) {
  TRegistry reg;
  // The false asks OpenKey() not to create the key, so an entry deleted meanwhile does not come
  // back as a key holding this single value.
  if (!reg.OpenKey(QLatin1Char('\\') + WWWServersKey() + QLatin1Char('\\') + ServerKeyName(entryName), false))
    return false;
  try {
    reg.WriteString(valueName, text);
  } catch (const ERegistryException &) {
    return false;
  }
  return true;
}

bool MarkPasswordInKeyring(const QString &entryName, const QString &password, const QString &item) {
  const QString path = WWWServersKey() + QLatin1Char('\\') + ServerKeyName(entryName);
  return Registry().transact([&](Registry::Contents &c) {
    for (Registry::Key &k : c.keys) {
      if (!sameText(k.path, path)) continue;
      const RegistryValue *stored = findValue(k, QStringLiteral("Password"));
      bool opened = false;
      // The comparison runs inside the transaction, so a password changed since the caller read it
      // is not wiped. `opened` is tested as well because a value that fails to open gives empty
      // text, which would match an empty `password`.
      if (!stored || PasswordFromStored(asText(*stored), &opened) != password || !opened) return false;
      // Both values change in the same transaction, so the password is not blanked without the
      // name of the keyring item that now holds it.
      setValue(k, text("Password", QString()));
      setValue(k, text("KeyringItem", item));
      return true;
    }
    return false;
  });
}

QStringList StoredKeyringItems() {
  QStringList items;
  // The closing backslash leaves out the list's own key and any sibling whose name merely begins
  // the same way.
  const QString prefix = WWWServersKey() + QLatin1Char('\\');
  for (const Registry::Key &k : Registry().contents().keys) {
    if (!k.path.startsWith(prefix, Qt::CaseInsensitive)) continue;
    if (const RegistryValue *v = findValue(k, QStringLiteral("KeyringItem")))
      if (!v->text.isEmpty()) items.append(v->text);
  }
  return items;
}

bool WriteLastServer(const QString &name) {
  return WriteSetting(kWWWServers, kLastServer, name);
}

TServerList::TServerList(QString presetFolder) : m_presetFolder(std::move(presetFolder)) {
  if (m_presetFolder.isEmpty()) m_presetFolder = AppFolder() + QStringLiteral("/Servers");
}

void TServerList::LoadServerList() {
  ServerList.clear();
  m_loaded.clear();
  const Registry::Contents c = Registry().contents();
  const QString list = WWWServersKey();
  for (const Registry::Key &k : c.keys) {
    const qsizetype cut = k.path.lastIndexOf(QLatin1Char('\\'));
    // Only direct children are entries. For a path ending in "WWWServers\Home" the part before the
    // last backslash is the list key; for "WWWServers\Home\Sub" it is not, so that key is passed
    // over.
    if (cut < 0 || !sameText(k.path.left(cut), list)) continue;
    ServerList.append(entryFromKey(EntryNameFromKey(k.path.mid(cut + 1)), k));
  }
  // This copy is the base of the next save, so it has to be taken before the list is edited.
  m_loaded = ServerList;
  LoadISPList();
}

tWWWServerType TServerList::ReadServerEntry(const QString &name) {
  // An empty name would give a path ending in a bare backslash, which names no entry.
  if (name.isEmpty()) return {};
  const Registry::Contents c = Registry().contents();
  const Registry::Key *k = findKey(c, WWWServersKey() + QLatin1Char('\\') + ServerKeyName(name));
  return k ? entryFromKey(name, *k) : tWWWServerType{};
}

bool TServerList::SaveServerList() {
  // Entries without a name have no sub-key and are not stored. From here on an index means a
  // position in `entries`, not in ServerList.
  QList<tWWWServerType> entries;
  for (const tWWWServerType &e : ServerList)
    if (!e.Name.isEmpty()) entries.append(e);
  // Null means the entry is new since the list was read. A renamed entry counts as new: after
  // "Home" becomes "Work", "Work" has no base and is written in full, while the stored "Home" has
  // a base but no place in the list, and is dropped.
  const auto baseOf = [this](const QString &name) -> const tWWWServerType * {
    for (const tWWWServerType &b : m_loaded)
      if (sameText(b.Name, name)) return &b;
    return nullptr;
  };
  const QString list = WWWServersKey();
  const QString prefix = list + QLatin1Char('\\');
  const auto isEntryKey = [&](const Registry::Key &k) { return k.path.startsWith(prefix, Qt::CaseInsensitive); };

  // A damaged key may go only when no password sealed under it stays: not
  // in this list, nor in the store's entries this save leaves as they are.
  bool keyNeeded = std::any_of(entries.cbegin(), entries.cend(), [](const tWWWServerType &e) {
    return e.Password.isEmpty() && !e.UnopenedPassword.isEmpty();
  });
  // The store is looked at as well as the list, because another program may have added an entry
  // that this list has never seen and whose password is sealed under the same key.
  for (const Registry::Key &k : Registry().contents().keys) {
    if (!isEntryKey(k)) continue;
    const RegistryValue *v = findValue(k, QStringLiteral("Password"));
    const QString name = EntryNameFromKey(k.path.mid(prefix.size()));
    const bool replaced = std::any_of(entries.cbegin(), entries.cend(), [&](const tWWWServerType &e) {
      return sameText(e.Name, name) && !e.Password.isEmpty();
    });
    if (v && UserProtection::isProtectedText(asText(*v)) && !replaced) keyNeeded = true;
  }
  const UserProtection::DamagedKey damaged =
      keyNeeded ? UserProtection::DamagedKey::Keep : UserProtection::DamagedKey::Replace;
  // Sealed before the store is locked (making the key may take a moment),
  // and only where the password is new to the store.
  QList<QString> passwords;
  for (const tWWWServerType &e : entries) {
    const tWWWServerType *base = baseOf(e.Name);
    if (base && sameField(passwordField(), *base, e)) {
      // The empty placeholder keeps passwords[i] in step with entries[i].
      passwords.append(QString());  // not written
      continue;
    }
    const std::optional<QString> stored = storedPassword(e, damaged);
    // Nothing has been written so far, so one password that cannot be sealed leaves the whole
    // store as it was.
    if (!stored) return false;
    passwords.append(*stored);
  }

  // Under the lock, on the store as it is now: what this list changed since
  // it was read goes in, the rest stays, so two programs saving at once
  // (the wizard and a publish, two set-server) lose nothing of each other's.
  const bool written = Registry().transact([&](Registry::Contents &c) {
    // Copies are taken because the entry keys are removed from c.keys further down. storedKey()
    // points into this list, which must therefore not change while the entries are merged.
    QList<Registry::Key> stored;
    for (const Registry::Key &k : c.keys)
      if (isEntryKey(k)) stored.append(k);
    const auto storedKey = [&](const QString &path) -> Registry::Key * {
      for (Registry::Key &k : stored)
        if (sameText(k.path, path)) return &k;
      return nullptr;
    };
    QList<Registry::Key> keys;
    QStringList placed;
    for (qsizetype i = 0; i < entries.size(); ++i) {
      const tWWWServerType &e = entries[i];
      const QString path = prefix + ServerKeyName(e.Name);
      const tWWWServerType *base = baseOf(e.Name);
      Registry::Key *now = storedKey(path);
      // Two entries of one name share a key: the later one's values win.
      auto it = std::find_if(keys.begin(), keys.end(), [&](const Registry::Key &k) { return sameText(k.path, path); });
      if (it == keys.end()) {
        if (base && *base == e && !now) continue;  // deleted meanwhile, and not changed here
        // An entry known to both sides starts from the store's present key, so that writeChanges()
        // only lays its edits over it. Otherwise it starts empty; if another program added the
        // same name meanwhile, this list's entry replaces that one.
        keys.append(base && now ? *now : Registry::Key{path, {}});
        it = keys.end() - 1;
        placed.append(path);
      }
      // An entry equal to its base gets neither call, so its key goes back just as the store has
      // it now.
      if (!base || !now)
        writeEntry(*it, e, passwords[i]);
      else if (!(*base == e))
        writeChanges(*it, *base, e, passwords[i]);
    }
    // Entries another program added meanwhile stay, after ours; those this
    // list held when it was read and holds no more were deleted here.
    for (const Registry::Key &k : stored) {
      const QString name = EntryNameFromKey(k.path.mid(prefix.size()));
      if (!placed.contains(k.path, Qt::CaseInsensitive) && !baseOf(name)) keys.append(k);
    }
    // Has to be read before removeIf(), which takes away the list's own key and this value with
    // it.
    QString lastServer;
    if (const Registry::Key *k = findKey(c, list))
      if (const RegistryValue *v = findValue(*k, kLastServer)) lastServer = asText(*v);
    c.keys.removeIf([&](const Registry::Key &k) { return sameText(k.path, list) || isEntryKey(k); });
    // The list key goes in ahead of its entries, which follow in the order of `keys`. That order
    // is the one LoadServerList() reads back.
    ensureKey(c, list);
    for (const Registry::Key &k : keys) c.keys.append(k);
    if (!lastServer.isEmpty()) {
      for (Registry::Key &k : c.keys)
        if (sameText(k.path, list)) setValue(k, text("LastServer", lastServer));
    }
    return true;
  });
  // After a failed save the old base stays, so another try still sees the same changes. Values
  // that other programs stored are not taken into ServerList here; they appear with the next
  // LoadServerList().
  if (written) m_loaded = ServerList;
  return written;
}

void TServerList::LoadISPList() {
  ISPList.clear();
  QDir dir(m_presetFolder);
  // In name order, as the desktop lists a folder, so the wizard's choice
  // reads the same on every machine.
  const QFileInfoList files =
      dir.entryInfoList({QStringLiteral("*.inf")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo &f : files) {
    // AllEntries lets folders through as well, and one named like "x.inf" must not be opened as a
    // preset.
    if (!f.isFile()) continue;
    ISPDetails p = ReadISPDetails(f.filePath());
    // ReadISPDetails() returns a nameless preset for a file it cannot open or finds too large, so
    // this one test drops those together with files that give no name.
    if (!p.Name.isEmpty()) ISPList.append(std::move(p));
  }
}

ISPDetails TServerList::ReadISPDetails(const QString &path) {
  QFile f(path);
  // A file of exactly 65536 bytes still passes. The read below carries the same limit, so a file
  // growing after this test cannot bring in more.
  if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxPresetFileSize) return {};
  const IniText ini(f.read(kMaxPresetFileSize));
  ISPDetails p;
  p.CreateDir = ini.flag("Server Options", "CreateDir", false);
  p.Login = ini.flag("Server Options", "Login", true);
  p.Name = ini.text("Server Details", "Name");
  p.Address = ini.text("Server Details", "Address");
  p.Directory = ini.text("Server Details", "Directory");
  p.URL = ini.text("Server Details", "URL");
  return p;
}

int TServerList::FindISP(const QString &name) const {
  int found = -1;
  for (int i = 0; i < ISPList.size(); ++i)
    if (ISPList[i].Name == name) found = i;
  return found;
}

QList<int> TServerList::NamedRows() const {
  QList<int> rows;
  for (int i = 0; i < ServerList.size(); ++i)
    if (!ServerList[i].Name.isEmpty()) rows.append(i);
  return rows;
}

// With the names "A", "" and "B" the rows are {0, 2}: row 1 gives position 2, and row 2 gives -1.
// The rows are worked out afresh on each call, so a row number holds only until entries are added,
// removed, moved or renamed.
int TServerList::EntryOfRow(int row) const {
  const QList<int> rows = NamedRows();
  return row >= 0 && row < rows.size() ? rows[row] : -1;
}

}  // namespace vx

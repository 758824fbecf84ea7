#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vx {

// One typed value of a registry key.
struct RegistryValue {
  enum class Type { Text, Number };
  QString name;
  Type type = Type::Text;
  QString text;
  quint32 number = 0;
};

// The per-user settings store: an ordered tree of keys below
// HKEY_CURRENT_USER with text and 32-bit number values, kept in one file in
// the text form of registry exports (REGEDIT4).
//
// Key paths are relative to HKEY_CURRENT_USER, separated by backslashes, and
// compared without regard to case, as the registry does. Sub-keys keep the
// order in which they were created.
//
// Every call re-reads the file, so a value written by another running copy of
// the program is seen at once. Every change is made under a lock file shared
// by all copies, on a fresh read, and written atomically (WriteFileAtomically,
// mode 0600, in a folder created 0700), so two writers never lose each
// other's values and a failed write leaves the previous file whole. A file
// that exists but cannot be read whole (no permission, an I/O error, not a
// regular file) reads as empty and is never written over: every change fails
// instead. A damaged file loads what parses; before such a file is first
// rewritten it is kept beside itself with the suffix ".bad" (mode 0600).
class Registry final {
 public:
  // $XDG_CONFIG_HOME/Vantrel/Vornix Express.reg (~/.config when unset).
  static QString defaultFilePath();

  explicit Registry(QString filePath = defaultFilePath());

  const QString &filePath() const { return m_filePath; }

  bool keyExists(const QString &key) const;
  // Creates the key and any missing parents; true when it exists afterwards.
  bool createKey(const QString &key);
  // Deletes the key with all its sub-keys; true when it existed.
  bool deleteKey(const QString &key);
  // Names of the direct sub-keys, in the order they were created.
  QStringList subKeyNames(const QString &key) const;
  QStringList valueNames(const QString &key) const;

  std::optional<RegistryValue> value(const QString &key, const QString &name) const;
  bool valueExists(const QString &key, const QString &name) const;
  // Both write into an existing key only; false when the key is missing or
  // the file could not be written.
  bool setText(const QString &key, const QString &name, const QString &text);
  bool setNumber(const QString &key, const QString &name, quint32 number);
  bool deleteValue(const QString &key, const QString &name);

  struct Key {
    QString path;
    QList<RegistryValue> values;
  };
  struct Contents {
    QList<Key> keys;   // parents always before their children
    bool damaged = false;
  };

  // Applies `change` to the whole store under the lock, on a fresh read, and
  // writes the result in one go, so a change of many keys and values is all
  // or nothing. False, with nothing written, when `change` returns false or
  // the file could not be written. Key paths in `Contents` are relative to
  // HKEY_CURRENT_USER, without a leading backslash, parents first.
  bool transact(const std::function<bool(Contents &)> &change);
  // The whole store as one read sees it, for callers that read many values.
  Contents contents() const { return load(); }

  // The parser and writer of the file format, exposed for tests.
  static Contents parse(const QByteArray &bytes);
  static QByteArray serialize(const Contents &contents);

 private:
  Contents load() const;
  template <typename Change>
  bool modify(Change &&change);

  QString m_filePath;
};

}  // namespace vx

#pragma once

#include "platform/Registry.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace vx {

// Raised by TRegistry when a value has another type than asked for, when a
// number is read that is not there, or when a write fails.
class ERegistryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A cursor on the settings store in the manner of a registry class: one key
// is open at a time, values are read and written in it. The root is
// HKEY_CURRENT_USER. A key path beginning with a backslash is taken from the
// root, any other from the open key.
class TRegistry {
 public:
  explicit TRegistry(Registry store = Registry());
  virtual ~TRegistry() = default;

  bool OpenKey(const QString &key, bool canCreate);
  void CloseKey();
  const QString &CurrentPath() const { return m_current; }
  bool KeyExists(const QString &key) const;
  bool DeleteKey(const QString &key);
  QStringList GetKeyNames() const;
  QStringList GetValueNames() const;
  bool HasSubKeys() const { return !GetKeyNames().isEmpty(); }

  bool ValueExists(const QString &name) const;
  // Empty text when the value is missing; raises when it is a number.
  QString ReadString(const QString &name) const;
  // Raises when the value is missing or is text.
  qint32 ReadInteger(const QString &name) const;
  // Raise when no key is open or the store cannot be written.
  void WriteString(const QString &name, const QString &value);
  void WriteInteger(const QString &name, qint32 value);
  bool DeleteValue(const QString &name);

  Registry &store() { return m_store; }

 private:
  QString resolve(const QString &key) const;

  Registry m_store;
  QString m_current;
  bool m_open = false;
};

}  // namespace vx

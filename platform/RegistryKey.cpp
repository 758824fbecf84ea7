/*
 * Keeps one key path as the current position in a settings store and does value reads and writes
 * there. Key arguments pass through resolve, which turns them into store paths without a leading
 * backslash. Value calls need an earlier successful OpenKey, while the key calls also work with
 * nothing open and then start at the root.
 */
#include "platform/RegistryKey.h"

namespace vx {

TRegistry::TRegistry(Registry store) : m_store(std::move(store)) {}

QString TRegistry::resolve(const QString &key) const {
  QString k = key;
  k.replace(QLatin1Char('/'), QLatin1Char('\\'));
  // With "A" open, "B/C" gives "A\B\C" and "/B" gives "B"; a lone "\" gives the empty root path.
  if (k.startsWith(QLatin1Char('\\')) || m_current.isEmpty()) {
    while (k.startsWith(QLatin1Char('\\'))) k.remove(0, 1);
    return k;
  }
  return k.isEmpty() ? m_current : m_current + QLatin1Char('\\') + k;
}

bool TRegistry::OpenKey(const QString &key, bool canCreate) {
  const QString path = resolve(key);
  bool ok = m_store.keyExists(path);
  if (!ok && canCreate) ok = m_store.createKey(path);
  // On failure the key opened before stays current and open.
  if (ok) {
    m_current = path;
    m_open = true;
  }
  return ok;
}

void TRegistry::CloseKey() {
  m_current.clear();
  m_open = false;
}

bool TRegistry::KeyExists(const QString &key) const { return m_store.keyExists(resolve(key)); }

bool TRegistry::DeleteKey(const QString &key) { return m_store.deleteKey(resolve(key)); }

QStringList TRegistry::GetKeyNames() const { return m_store.subKeyNames(m_current); }

QStringList TRegistry::GetValueNames() const { return m_store.valueNames(m_current); }

bool TRegistry::ValueExists(const QString &name) const {
  return m_open && m_store.valueExists(m_current, name);
}

QString TRegistry::ReadString(const QString &name) const {
  if (!m_open) return {};
  const auto v = m_store.value(m_current, name);
  if (!v) return {};
  if (v->type != RegistryValue::Type::Text)
    throw ERegistryException("Invalid data type for '" + name.toStdString() + "'");
  return v->text;
}

qint32 TRegistry::ReadInteger(const QString &name) const {
  // A closed key counts as a missing value, so both raise here, whereas ReadString returns empty
  // text.
  const auto v = m_open ? m_store.value(m_current, name) : std::nullopt;
  if (!v || v->type != RegistryValue::Type::Number)
    throw ERegistryException("Invalid data type for '" + name.toStdString() + "'");
  return static_cast<qint32>(v->number);
}

void TRegistry::WriteString(const QString &name, const QString &value) {
  if (!m_open || !m_store.setText(m_current, name, value))
    throw ERegistryException("Failed to set data for '" + name.toStdString() + "'");
}

void TRegistry::WriteInteger(const QString &name, qint32 value) {
  // The cast keeps the bit pattern: -1 is handed over as 4294967295, and ReadInteger casts back.
  if (!m_open || !m_store.setNumber(m_current, name, static_cast<quint32>(value)))
    throw ERegistryException("Failed to set data for '" + name.toStdString() + "'");
}

bool TRegistry::DeleteValue(const QString &name) { return m_open && m_store.deleteValue(m_current, name); }

}  // namespace vx

/*
 * Reads the idle time-out from the registry and converts connection and TLS modes to and from
 * their stored names. Each reverse lookup compares against the forward function's output, so a
 * name is spelled in one place only; a new mode must also join the lookup's list.
 */
#include "ftp/FtpSettings.h"

#include "app/Settings.h"
#include "ftp/StarFtp.h"

namespace vx {

namespace {
// Longer waits than a day are typing mistakes, and would overflow the timer.
constexpr qint64 kLongestIdleTimeOutSeconds = 24 * 60 * 60;
}  // namespace

int ReadIdleTimeOutMs() {
  TVornixReg reg;
  if (!reg.OpenKey(QLatin1Char('\\') + kProductKey + QStringLiteral("\\FTP"), false) ||
      !reg.ValueExists(QStringLiteral("IdleTimeOut")))
    return kDefaultIdleTimeOutMs;
  // -1 marks "no usable number" through both ways of reading.
  qint64 seconds = -1;
  try {
    bool ok = false;
    seconds = reg.ReadString(QStringLiteral("IdleTimeOut")).trimmed().toLongLong(&ok);
    if (!ok) seconds = -1;
  } catch (const ERegistryException &) {
    // ReadString throws for a value it cannot read as text, so the number is tried next; if that
    // fails too, -1 stays.
    try {
      seconds = reg.ReadInteger(QStringLiteral("IdleTimeOut"));
    } catch (const ERegistryException &) {
    }
  }
  if (seconds < 0) return kDefaultIdleTimeOutMs;
  // Limiting before multiplying keeps the result within int: 100000 seconds become 86400, giving
  // 86400000 ms.
  return static_cast<int>(qMin(seconds, kLongestIdleTimeOutSeconds) * 1000);
}

QString ConnectionModeName(ConnectionMode mode) {
  switch (mode) {
    case ConnectionMode::Passive: return QStringLiteral("passive");
    case ConnectionMode::Active: return QStringLiteral("active");
    case ConnectionMode::Auto: break;
  }
  return QStringLiteral("auto");
}

std::optional<ConnectionMode> ConnectionModeFromName(const QString &name) {
  for (ConnectionMode m : {ConnectionMode::Auto, ConnectionMode::Passive, ConnectionMode::Active})
    if (name.compare(ConnectionModeName(m), Qt::CaseInsensitive) == 0) return m;
  return std::nullopt;
}

QString TlsModeName(TlsMode mode) {
  switch (mode) {
    case TlsMode::Require: return QStringLiteral("require");
    case TlsMode::Implicit: return QStringLiteral("implicit");
    case TlsMode::Off: return QStringLiteral("off");
    case TlsMode::Auto: break;
  }
  return QStringLiteral("auto");
}

std::optional<TlsMode> TlsModeFromName(const QString &name) {
  // Spaces around the name are ignored, so " Off " gives Off.
  for (TlsMode m : {TlsMode::Auto, TlsMode::Require, TlsMode::Implicit, TlsMode::Off})
    if (name.trimmed().compare(TlsModeName(m), Qt::CaseInsensitive) == 0) return m;
  return std::nullopt;
}

}  // namespace vx

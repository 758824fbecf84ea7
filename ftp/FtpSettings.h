#pragma once

// The user's FTP settings and the texts that store them.

#include "ftp/FtpTypes.h"

#include <QString>

#include <optional>

namespace vx {

// FTP\IdleTimeOut: seconds a wait may pass without the server answering
// (0 turns the time-out off), in milliseconds. A missing, non-numeric or
// negative value gives the default of 30 seconds; a number is read whether
// it is stored as text or as a registry number.
int ReadIdleTimeOutMs();

// The names a connection mode is stored and typed as: "auto", "passive",
// "active".
QString ConnectionModeName(ConnectionMode mode);
// Any case; nullopt for any other text.
std::optional<ConnectionMode> ConnectionModeFromName(const QString &name);

// The names a TLS mode is stored and typed as: "auto", "require",
// "implicit", "off". Any case; nullopt for any other text.
QString TlsModeName(TlsMode mode);
std::optional<TlsMode> TlsModeFromName(const QString &name);

}  // namespace vx

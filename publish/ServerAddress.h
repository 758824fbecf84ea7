#pragma once

// The "Address" of a server entry: a host name or address, optionally with
// a port, as the user types it: "ftp.example.com", "ftp.example.com:2121",
// "192.0.2.7:21", "[2001:db8::1]:2121" or a bare IPv6 address. A leading
// "ftp://" and a trailing "/" are allowed, as people paste them, and so are
// "ftps://", which names FTP over implicit TLS, and "sftp://", SFTP.

#include <QString>

namespace vx {

inline constexpr quint16 kDefaultFtpPort = 21;

struct TServerAddress {
  QString Host;  // without brackets
  quint16 Port = kDefaultFtpPort;
  bool PortGiven = false;  // Port was typed, not the default
  bool Implicit = false;   // given as "ftps://"
  bool Sftp = false;       // given as "sftp://"
  bool Valid = false;  // a host, and a port from 1 to 65535 when one is given
};

TServerAddress ParseServerAddress(const QString &address);

// The host alone, for web addresses built from it ("ftp.example.com:2121"
// gives "ftp.example.com", "[::1]:21" gives "[::1]").
QString ServerAddressHost(const QString &address);

}  // namespace vx

#pragma once

// The FTP engine reports its connections' errors by WinSock's numbers: its
// error codes are chosen from them (TStarFtp::MapWinsockError), and the FTP
// component tells the last one with its classic name (LastWSAError,
// LastWSAErrorString). The sockets themselves speak errno; this is where
// their errors become WinSock's.

#include <QString>
#include <QtGlobal>

namespace vx {

namespace wsa {
inline constexpr quint16 WSAEINVAL = 10022;
inline constexpr quint16 WSAETIMEDOUT = 10060;
inline constexpr quint16 WSAECONNREFUSED = 10061;
// Not a WinSock number: TLS failed (the socket's TlsErrorText() says how).
inline constexpr quint16 kTlsFailed = 20000;
}  // namespace wsa

// The WinSock number for a socket's error: an errno value, a failed
// look-up's EAI_ code, or EPROTO for TLS; 0 for 0. An errno WinSock has no
// number for is WSAEINVAL.
quint16 WinsockErrorFromErrno(int error);

// The classic symbolic name of a WinSock error number, empty for others.
QString WinsockErrorName(int code);

}  // namespace vx

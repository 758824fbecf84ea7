/*
 * Translates socket and look-up errors into WinSock numbers, and WinSock numbers into their
 * symbolic names. The two steps are separate and keep no state: the first is a switch over errno
 * and EAI_ codes, the second takes a number from any source and looks it up by range, giving an
 * empty string where it has no name.
 */
#include "ftp/WinsockErrors.h"

#include <cerrno>
#include <netdb.h>

namespace vx {

quint16 WinsockErrorFromErrno(int error) {
  // One switch can hold both families because glibc's EAI_ codes are negative while errno values
  // are positive. A label whose value equals another's would not compile.
  switch (error) {
    case 0: return 0;
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES:
    case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE:
    case ENFILE: return 10024;
    // Linux gives EWOULDBLOCK the same value as EAGAIN, so this label covers both.
    case EAGAIN: return 10035;
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET:
    case EPIPE: return 10054;  // the peer has gone: WinSock reports a reset
    case ENOBUFS:
    case ENOMEM: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETOOMANYREFS: return 10059;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case ELOOP: return 10062;
    case ENAMETOOLONG: return 10063;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    case ENOTEMPTY: return 10066;
    case EUSERS: return 10068;
    case EDQUOT: return 10069;
    case ESTALE: return 10070;
    case EREMOTE: return 10071;
    // Lies outside WinSock's ranges, so it cannot be mistaken for a network error, and
    // WinsockErrorName() returns an empty string for it.
    case EPROTO: return wsa::kTlsFailed;
    // A failed look-up, by getaddrinfo's codes.
    case EAI_NONAME: return 11001;
    case EAI_AGAIN: return 11002;
    case EAI_FAIL: return 11003;
    case EAI_NODATA: return 11004;
    default: return wsa::WSAEINVAL;
  }
}

QString WinsockErrorName(int code) {
  // Indexed by code minus 10035, so position is meaning: 10060 gives index 25, WSAETIMEDOUT.
  // WSAEPROCLIM (10067) has no errno in the switch above, yet must keep its place or the four
  // names after it would shift.
  static const char *const low[] = {
      // 10035 to 10071
      "WSAEWOULDBLOCK", "WSAEINPROGRESS", "WSAEALREADY", "WSAENOTSOCK", "WSAEDESTADDRREQ", "WSAEMSGSIZE",
      "WSAEPROTOTYPE", "WSAENOPROTOOPT", "WSAEPROTONOSUPPORT", "WSAESOCKTNOSUPPORT", "WSAEOPNOTSUPP",
      "WSAEPFNOSUPPORT", "WSAEAFNOSUPPORT", "WSAEADDRINUSE", "WSAEADDRNOTAVAIL", "WSAENETDOWN", "WSAENETUNREACH",
      "WSAENETRESET", "WSAECONNABORTED", "WSAECONNRESET", "WSAENOBUFS", "WSAEISCONN", "WSAENOTCONN",
      "WSAESHUTDOWN", "WSAETOOMANYREFS", "WSAETIMEDOUT", "WSAECONNREFUSED", "WSAELOOP", "WSAENAMETOOLONG",
      "WSAEHOSTDOWN", "WSAEHOSTUNREACH", "WSAENOTEMPTY", "WSAEPROCLIM", "WSAEUSERS", "WSAEDQUOT", "WSAESTALE",
      "WSAEREMOTE"};
  static const char *const sys[] = {"WSASYSNOTREADY", "WSAVERNOTSUPPORTED", "WSANOTINITIALISED"};
  static const char *const host[] = {"WSAHOST_NOT_FOUND", "WSATRY_AGAIN", "WSANO_RECOVERY", "WSANO_DATA"};
  switch (code) {
    case 10004: return QStringLiteral("WSAEINTR");
    case 10009: return QStringLiteral("WSAEBADF");
    case 10014: return QStringLiteral("WSAEFAULT");
    case 10022: return QStringLiteral("WSAEINVAL");
    case 10024: return QStringLiteral("WSAEMFILE");
    default: break;
  }
  // The bounds must match the tables' lengths, 37, 3 and 4 names; widening a range without adding
  // names would read past the end. For example, 11002 gives host[1], WSATRY_AGAIN.
  if (code >= 10035 && code <= 10071) return QLatin1String(low[code - 10035]);
  if (code >= 10091 && code <= 10093) return QLatin1String(sys[code - 10091]);
  if (code >= 11001 && code <= 11004) return QLatin1String(host[code - 11001]);
  return {};
}

}  // namespace vx

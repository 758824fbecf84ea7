// The FTP engine's errors keep WinSock's numbers: the sockets' errno values
// and look-up failures become them at the engine's edge, and each has its
// classic name.
#include "ftp/StarFtp.h"
#include "ftp/WinsockErrors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <netdb.h>

using namespace vx;

// Each row is followed through two conversions: the errno or look-up value to WinSock's number,
// then that number to an FtpError. Distinct inputs may meet: ECONNRESET and EPIPE both give 10054,
// while the four EAI codes keep separate numbers, 11001 to 11004, and meet only at
// errAddressResolutionError.
TEST(WinsockErrors, FromTheSocketsErrors) {
  const struct {
    int error;
    quint16 code;
    FtpError ftp;
  } cases[] = {{0, 0, errNone},
               {ECONNREFUSED, 10061, errConnectionRefused},
               {ETIMEDOUT, 10060, errConnectTimeOut},
               {ECONNRESET, 10054, errConnReset},
               {EPIPE, 10054, errConnReset},  // the peer has gone: WinSock tells a reset
               {ECONNABORTED, 10053, errConnAborted},
               {ENETUNREACH, 10051, errNetworkUnreachable},
               {EHOSTUNREACH, 10065, errHostUnreachable},
               {EMFILE, 10024, errOutofSockets},
               {EADDRNOTAVAIL, 10049, errAddressNotAvailable},
               {EISCONN, 10056, errInternalError},
               {EAI_NONAME, 11001, errAddressResolutionError},
               {EAI_AGAIN, 11002, errAddressResolutionError},
               {EAI_FAIL, 11003, errAddressResolutionError},
               {EAI_NODATA, 11004, errAddressResolutionError},
               {EPROTO, wsa::kTlsFailed, errUnknown},
               {ENOENT, 10022, errInternalError}};  // no WinSock number of its own
  for (const auto &c : cases) {
    EXPECT_EQ(WinsockErrorFromErrno(c.error), c.code) << c.error;
    // Maps the number just computed, not c.code, so this checks the whole chain from errno to
    // FtpError; a wrong number can therefore fail both lines.
    EXPECT_EQ(TStarFtp::MapWinsockError(WinsockErrorFromErrno(c.error)), c.ftp) << c.error;
  }
}

// The nameless codes lie mostly right beside named ones, such as 10034 below 10035, 10072 above
// 10071 and 11005 above 11004, to catch a range that reaches one too far.
TEST(WinsockErrors, ClassicNames) {
  const struct {
    int code;
    const char *name;
  } cases[] = {{10004, "WSAEINTR"},        {10009, "WSAEBADF"},          {10014, "WSAEFAULT"},
               {10022, "WSAEINVAL"},       {10024, "WSAEMFILE"},         {10035, "WSAEWOULDBLOCK"},
               {10038, "WSAENOTSOCK"},     {10054, "WSAECONNRESET"},     {10060, "WSAETIMEDOUT"},
               {10061, "WSAECONNREFUSED"}, {10071, "WSAEREMOTE"},        {10091, "WSASYSNOTREADY"},
               {10092, "WSAVERNOTSUPPORTED"}, {10093, "WSANOTINITIALISED"}, {11001, "WSAHOST_NOT_FOUND"},
               {11004, "WSANO_DATA"},
               // codes without a name
               {0, ""}, {10013, ""}, {10005, ""}, {10034, ""}, {10072, ""}, {10090, ""}, {10094, ""},
               {11000, ""}, {11005, ""}, {-1, ""}};
  // A null QString also equals an empty QLatin1String, so either will do for a code without a
  // name.
  for (const auto &c : cases) EXPECT_EQ(WinsockErrorName(c.code), QLatin1String(c.name)) << c.code;
}

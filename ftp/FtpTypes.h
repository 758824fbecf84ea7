#pragma once

// Codes shared by the FTP engine and the FTP component.

#include <QtGlobal>

namespace vx {

// Error codes, in their fixed order (the numbers are part of the interface).
enum tFtpError {
  errNone,                    // 0
  errWInsockNotInitialized,   // 1
  errNetworkDown,             // 2
  errInvalidAddress,          // 3
  errInternalError,           // 4
  errGeneralWinsockError,     // 5
  errConnAborted,             // 6
  errConnReset,               // 7
  errConnectTimeOut,          // 8
  errOutofSockets,            // 9
  errNetworkUnreachable,      // 10
  errAddressNotAvailable,     // 11
  errConnectionRefused,       // 12
  errProtocolError,           // 13
  errCanceled,                // 14
  errUnknown,                 // 15
  errAddressResolutionError,  // 16
  errPrematureDisconnect,     // 17
  errHostUnreachable,         // 18
  errNoServer,                // 19
  errBadURL,                  // 20
  errFileOpen,                // 21
  errFileWrite,               // 22
  errFileRead,                // 23
  errFileNotFound,            // 24
  errTimeOut,                 // 25
  errServerDown,              // 26
  errAccessDenied,            // 27
  errDataError,               // 28
  errAbortion,                // 29: kept while the engine is stopped; never reported
  errUserName,                // 30
  errPassword,                // 31
  errAccount,                 // 32
  errServerDisconnected,      // 33
  errPermissionDenied,        // 34
  errAlreadyBusy,             // 35
  // FTP over TLS.
  errTlsRequired,             // 36: TLS is required and the server does not offer it (or refuses to encrypt data)
  errTlsFailed,               // 37: a TLS handshake or stream failed
  errCertificate,             // 38: the server's certificate is neither verified nor trusted
  errNotFtp,                  // 39: the server greets in another protocol (an SSH server on the port)
};
using FtpError = tFtpError;

// Progress and status reports. The gaps are values the engine never raises.
enum FtpInfo {
  infConnected = 0,
  infNotConnected = 1,
  infResolving = 2,
  infResolved = 3,
  infReceived = 4,
  infCommandSent = 5,
  infBusy = 6,
  infProgress = 7,
  infTransferDone = 9,
  infLoggedIn = 11,
  infTransferSize = 12,
  infRefused = 13,
  infSecured = 14,  // the control connection is encrypted; the text names protocol and cipher
  // The server refused a TLS 1.3 data connection that did not resume the
  // session; the session goes on over TLS 1.2 (the text says so).
  infTlsFellBack = 15,
};
using tFtpInfo = FtpInfo;

// What the engine asks its owner for when it is missing.
enum TFtpInfoNeeded { niServer, niUserName, niPassword, niAccount };

// The server's kind, as its SYST reply tells it.
enum FTPServerType {
  ftpstDefault,
  ftpstAutoDetect,
  ftpstUNIX,
  ftpstNT,
  ftpstULTRIX,
  ftpstU5000,
  ftpstSINTFTPD,
  ftpstVmsMultinet,
  ftpstVmsUcx,
  ftpstMVS,
  ftpstMacFtpd,
  ftpstClix,
  ftpstQVT,
  ftpstNCSA,
  ftpstChameleon,
  ftpstVM,
  ftpstVMVPS,
};

enum TTransferType { BinaryTransfer, AsciiTransfer };

// How an upload's data connection is opened. Auto tries passive mode and,
// when the server's data port cannot be reached, uses active mode for the
// rest of the session.
enum class ConnectionMode { Auto, Passive, Active };

// Whether the connections are encrypted. Auto asks for TLS (AUTH TLS) and
// goes on in plain FTP when the server does not offer it; Require never
// sends the login without it; Implicit speaks TLS from the first byte (port
// 990); Off is plain FTP.
enum class TlsMode { Auto, Require, Implicit, Off };
// The port of FTP over implicit TLS.
inline constexpr quint16 kImplicitTlsPort = 990;

}  // namespace vx

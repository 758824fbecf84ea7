#pragma once

// Logging in to a web server: what its WWW-Authenticate header asks for, and
// the Authorization header that answers it, by Basic (the password itself,
// base64-coded) or Digest (a hash of it bound to the server's nonce, the
// method and the address). Qt's own handling is not used: it would send a
// Basic password over plain http without a word, and it cannot tell which
// way it chose.

#include <QByteArray>
#include <QList>
#include <QString>

namespace vx {

struct HttpChallenge {
  enum class Scheme { None, Basic, Digest };
  Scheme scheme = Scheme::None;
  QString realm;
  // Digest only.
  QByteArray nonce;
  QByteArray opaque;
  QByteArray algorithm;  // "MD5" (also when not given), "SHA-256", "MD5-sess", "SHA-256-sess"
  bool qopAuth = false;  // the server offers qop "auth"
  bool qopGiven = false; // the server named qops at all (RFC 2069 servers do not)
  bool stale = false;    // the nonce ran out; the password was right
  bool userhash = false;

  bool isNull() const { return scheme == Scheme::None; }
};

// The challenges of one or more WWW-Authenticate header values (a server may
// send several, or several in one value); unknown schemes are left out.
QList<HttpChallenge> ParseChallenges(const QList<QByteArray> &headerValues);
// The one to answer: the strongest Digest this program can compute
// (SHA-256 before MD5), else Basic; a null challenge when none fits.
HttpChallenge ChooseChallenge(const QList<HttpChallenge> &challenges);

// Keeps what a login needs from one request to the next: the challenge
// answered, and Digest's count of uses of its nonce.
class HttpLogin {
 public:
  void Reset() { *this = HttpLogin(); }
  void Take(const HttpChallenge &challenge);
  const HttpChallenge &Challenge() const { return m_challenge; }
  bool Known() const { return !m_challenge.isNull(); }

  // The Authorization header's value for a request of `method` on `uri`
  // (the request target: path and query, as sent), or empty when no
  // challenge is known. `cnonce` for tests; a random one when empty.
  QByteArray Answer(const QString &user, const QString &password, const QByteArray &method, const QByteArray &uri,
                    const QByteArray &cnonce = {});

 private:
  HttpChallenge m_challenge;
  quint32 m_count = 0;
};

}  // namespace vx

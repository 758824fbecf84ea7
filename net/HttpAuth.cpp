/*
 * Turns WWW-Authenticate values into challenges, picks the one to answer, and computes the
 * Authorization value for it. Data goes from ParseChallenges through ChooseChallenge to
 * HttpLogin::Take, after which Answer builds a value for each request from the stored challenge.
 * Algorithm names are upper-cased while parsing, and the later comparisons rely on that. HttpLogin
 * holds the only state that lasts between requests; Answer changes it, since each Digest answer
 * raises the use count.
 */
#include "net/HttpAuth.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace vx {

namespace {

bool isTokenChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// Reads WWW-Authenticate values: `scheme param=value, param="value", ...`,
// several challenges one after another. A scheme is a token not followed by
// "="; a token68 (Basic's old form) is passed over.
class ChallengeReader {
 public:
  explicit ChallengeReader(const QByteArray &text) : m_t(text) {}

  // Parameters gather under the current scheme until the next scheme or the end of the text. With
  // `Digest nonce="n", Basic realm="r"`, "Digest" has no "=" after it and becomes the scheme,
  // nonce joins its parameters, and "Basic" then flushes the Digest challenge before starting its
  // own.
  QList<HttpChallenge> read() {
    QList<HttpChallenge> out;
    QByteArray scheme;
    QList<std::pair<QByteArray, QByteArray>> params;
    const auto flush = [&] {
      if (!scheme.isEmpty()) out.append(make(scheme, params));
      scheme.clear();
      params.clear();
    };
    // Skipping comes before the size test, so trailing blanks or commas end the loop instead of
    // giving an empty token.
    while (skipSpaceAndCommas(), m_i < m_t.size()) {
      const QByteArray token = readToken();
      if (token.isEmpty()) {
        // Without this step the loop would stay on the same character for ever, since readToken
        // takes nothing here.
        ++m_i;  // a character no header may hold here
        continue;
      }
      skipSpace();
      if (m_i < m_t.size() && m_t[m_i] == '=' && !scheme.isEmpty()) {
        ++m_i;
        skipSpace();
        params.append({token.toLower(), readValue()});
      } else if (m_i < m_t.size() && m_t[m_i] == '=') {
        // A token68 of a scheme not yet named, or trailing "="s: skip.
        while (m_i < m_t.size() && m_t[m_i] == '=') ++m_i;
      } else {
        flush();
        scheme = token;
      }
    }
    flush();
    return out;
  }

 private:
  static HttpChallenge make(const QByteArray &scheme, const QList<std::pair<QByteArray, QByteArray>> &params) {
    HttpChallenge c;
    const QByteArray s = scheme.toLower();
    if (s == "basic")
      c.scheme = HttpChallenge::Scheme::Basic;
    else if (s == "digest")
      c.scheme = HttpChallenge::Scheme::Digest;
    else
      return c;
    // A given algorithm replaces this default and is upper-cased, so "MD5-sess" matches
    // digestAlgorithmKnown and the "-SESS" test in Answer.
    c.algorithm = "MD5";
    for (const auto &[name, value] : params) {
      if (name == "realm") c.realm = QString::fromUtf8(value);
      else if (name == "nonce") c.nonce = value;
      else if (name == "opaque") c.opaque = value;
      else if (name == "algorithm") c.algorithm = value.toUpper();
      else if (name == "stale") c.stale = value.compare("true", Qt::CaseInsensitive) == 0;
      else if (name == "userhash") c.userhash = value.compare("true", Qt::CaseInsensitive) == 0;
      else if (name == "qop") {
        // Set even when "auth" is not in the list: qop="auth-int" leaves qopGiven true and qopAuth
        // false, which ChooseChallenge passes over, while no qop at all leaves both false and is
        // answered in the old form.
        c.qopGiven = true;
        for (const QByteArray &q : value.split(','))
          if (q.trimmed().compare("auth", Qt::CaseInsensitive) == 0) c.qopAuth = true;
      }
    }
    return c;
  }

  void skipSpace() {
    while (m_i < m_t.size() && (m_t[m_i] == ' ' || m_t[m_i] == '\t')) ++m_i;
  }
  void skipSpaceAndCommas() {
    while (m_i < m_t.size() && (m_t[m_i] == ' ' || m_t[m_i] == '\t' || m_t[m_i] == ',')) ++m_i;
  }
  QByteArray readToken() {
    const qsizetype start = m_i;
    while (m_i < m_t.size() && isTokenChar(m_t[m_i])) ++m_i;
    return m_t.mid(start, m_i - start);
  }
  QByteArray readValue() {
    if (m_i < m_t.size() && m_t[m_i] == '"') {
      QByteArray v;
      ++m_i;
      while (m_i < m_t.size() && m_t[m_i] != '"') {
        // The backslash is dropped and the next character taken as it is, so an escaped quote does
        // not end the value.
        if (m_t[m_i] == '\\' && m_i + 1 < m_t.size()) ++m_i;
        v += m_t[m_i++];
      }
      // When the closing quote is missing, this moves one past the end; the position checks
      // therefore use "<" and not "!=".
      ++m_i;  // the closing quote
      return v;
    }
    return readToken();
  }

  const QByteArray m_t;
  qsizetype m_i = 0;
};

bool digestAlgorithmKnown(const QByteArray &a) {
  return a == "MD5" || a == "MD5-SESS" || a == "SHA-256" || a == "SHA-256-SESS";
}

QByteArray hashHex(const QByteArray &algorithm, const QByteArray &data) {
  // The prefix test covers the session form too, which uses the same hash; every other name falls
  // to MD5.
  const auto kind = algorithm.startsWith("SHA-256") ? QCryptographicHash::Sha256 : QCryptographicHash::Md5;
  return QCryptographicHash::hash(data, kind).toHex();
}

// A quoted-string's inside: a quote or backslash in a user name is escaped.
QByteArray quoted(const QByteArray &text) {
  QByteArray q;
  for (const char c : text) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return '"' + q + '"';
}

}  // namespace

QList<HttpChallenge> ParseChallenges(const QList<QByteArray> &headerValues) {
  QList<HttpChallenge> out;
  for (const QByteArray &value : headerValues)
    for (const HttpChallenge &c : ChallengeReader(value).read())
      if (!c.isNull()) out.append(c);
  return out;
}

HttpChallenge ChooseChallenge(const QList<HttpChallenge> &challenges) {
  const HttpChallenge *best = nullptr;
  int bestRank = 0;
  for (const HttpChallenge &c : challenges) {
    int rank = 0;
    if (c.scheme == HttpChallenge::Scheme::Basic) rank = 1;
    // Digest is answered only with qop "auth" or without any qop (the old
    // form); a server that offers only auth-int wants a hash of the body.
    if (c.scheme == HttpChallenge::Scheme::Digest && digestAlgorithmKnown(c.algorithm) && !c.nonce.isEmpty() &&
        (c.qopAuth || !c.qopGiven))
      rank = c.algorithm.startsWith("SHA-256") ? 3 : 2;
    // Strictly greater, so among equals the server's first is kept, and rank 0 is never chosen.
    if (rank > bestRank) {
      best = &c;
      bestRank = rank;
    }
  }
  return best ? *best : HttpChallenge();
}

void HttpLogin::Take(const HttpChallenge &challenge) {
  m_challenge = challenge;
  // The count belongs to the nonce, so a new challenge starts again and its first answer carries
  // nc=00000001.
  m_count = 0;
}

QByteArray HttpLogin::Answer(const QString &user, const QString &password, const QByteArray &method,
                             const QByteArray &uri, const QByteArray &cnonceGiven) {
  const QByteArray u = user.toUtf8();
  const QByteArray p = password.toUtf8();
  switch (m_challenge.scheme) {
    case HttpChallenge::Scheme::None: return {};
    case HttpChallenge::Scheme::Basic: return "Basic " + (u + ':' + p).toBase64();
    case HttpChallenge::Scheme::Digest: break;
  }
  const HttpChallenge &c = m_challenge;
  const QByteArray realm = c.realm.toUtf8();
  QByteArray cnonce = cnonceGiven;
  if (cnonce.isEmpty()) {
    quint32 random[4];
    QRandomGenerator::system()->fillRange(random);
    cnonce = QByteArray(reinterpret_cast<const char *>(random), sizeof random).toHex();
  }
  // Raised before use and written as eight hex digits: the tenth answer to one nonce gives
  // 0000000a. The same text must go into the hash and the header.
  const QByteArray nc = QByteArray::number(++m_count, 16).rightJustified(8, '0');
  QByteArray ha1 = hashHex(c.algorithm, u + ':' + realm + ':' + p);
  // The session form binds the first hash to both nonces, so the cnonce must be settled before
  // this point.
  if (c.algorithm.endsWith("-SESS")) ha1 = hashHex(c.algorithm, ha1 + ':' + c.nonce + ':' + cnonce);
  const QByteArray ha2 = hashHex(c.algorithm, method + ':' + uri);
  const QByteArray response = c.qopAuth
                                  ? hashHex(c.algorithm, ha1 + ':' + c.nonce + ':' + nc + ':' + cnonce + ":auth:" + ha2)
                                  : hashHex(c.algorithm, ha1 + ':' + c.nonce + ':' + ha2);
  // Only the name shown in the header is hashed; ha1 above is still made from the plain name.
  const QByteArray name = c.userhash ? hashHex(c.algorithm, u + ':' + realm) : u;
  QByteArray h = "Digest username=" + quoted(name) + ", realm=" + quoted(realm) + ", nonce=" + quoted(c.nonce) +
                 ", uri=" + quoted(uri) + ", algorithm=" + c.algorithm + ", response=" + quoted(response);
  if (!c.opaque.isEmpty()) h += ", opaque=" + quoted(c.opaque);
  if (c.qopAuth) h += ", qop=auth, nc=" + nc + ", cnonce=" + quoted(cnonce);
  if (c.userhash) h += ", userhash=true";
  return h;
}

}  // namespace vx

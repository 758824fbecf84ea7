/*
 * Builds non-blocking OpenSSL client streams and turns certificates into details a user can judge.
 * NewConnection puts an SSL over a SocketBio, sets the name to check and, for a resuming stream,
 * adds a session and the settled groups; the handshake itself is left to the caller. Sessions flow
 * back through onNewSession, which queues them in m_fresh until sessionToResume moves one to
 * m_last. SettleGroup takes code points of the kind OfferedGroups reads from a hello, and
 * ForgetSessions drops both sessions and groups. OpenSSL's error queue is shared by the whole
 * thread, so several functions clear it to keep stale errors out of later results.
 */
#include "net/Tls.h"

#include <QHostAddress>
#include <QUrl>
#include <QtEndian>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>

namespace vx {

namespace {

// The socket as OpenSSL sees it. OpenSSL's own socket BIO writes with
// write(), which raises SIGPIPE on a connection the peer has reset; this one
// sends with MSG_NOSIGNAL, and never blocks.
struct SocketBio {
  int fd = -1;
  bool eof = false;
};

int bioWrite(BIO *bio, const char *data, int length) {
  auto *s = static_cast<SocketBio *>(BIO_get_data(bio));
  BIO_clear_retry_flags(bio);
  const ssize_t n = ::send(s->fd, data, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
  // The retry flag makes OpenSSL report "want write" instead of a fatal error, so the caller can
  // wait for the socket and repeat the call.
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_write(bio);
  return static_cast<int>(n);
}

int bioRead(BIO *bio, char *data, int length) {
  auto *s = static_cast<SocketBio *>(BIO_get_data(bio));
  BIO_clear_retry_flags(bio);
  const ssize_t n = ::recv(s->fd, data, static_cast<size_t>(length), MSG_DONTWAIT);
  // Remembered because a later BIO_CTRL_EOF query has no other way to tell a closed peer from a
  // failed read.
  if (n == 0) s->eof = true;
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_read(bio);
  return static_cast<int>(n);
}

long bioCtrl(BIO *bio, int command, long, void *) {
  switch (command) {
    // Nothing is buffered here, but OpenSSL flushes after its handshake messages and takes 0 as a
    // failure, so success must be reported.
    case BIO_CTRL_FLUSH: return 1;
    case BIO_CTRL_EOF: return static_cast<SocketBio *>(BIO_get_data(bio))->eof ? 1 : 0;
    default: return 0;
  }
}

int bioCreate(BIO *bio) {
  BIO_set_data(bio, new SocketBio);
  // OpenSSL refuses to read or write a BIO not marked initialised. The descriptor is still -1
  // here; NewConnection fills it in before the first use.
  BIO_set_init(bio, 1);
  return 1;
}

// Frees only the SocketBio. The descriptor is not closed, so the socket remains the caller's to
// close after SSL_free.
int bioDestroy(BIO *bio) {
  delete static_cast<SocketBio *>(BIO_get_data(bio));
  BIO_set_data(bio, nullptr);
  return 1;
}

BIO_METHOD *socketMethod() {
  // Built once, on first use, and kept for the life of the program: each BIO_get_new_index call
  // uses up a type number, and every BIO made from the method points to it.
  static BIO_METHOD *method = [] {
    BIO_METHOD *m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "vx socket");
    BIO_meth_set_write(m, bioWrite);
    BIO_meth_set_read(m, bioRead);
    BIO_meth_set_ctrl(m, bioCtrl);
    BIO_meth_set_create(m, bioCreate);
    BIO_meth_set_destroy(m, bioDestroy);
    return m;
  }();
  return method;
}

// The handshake goes on whatever the certificate: the engine judges it
// afterwards, before anything is sent.
int acceptForNow(int, X509_STORE_CTX *) { return 1; }

QString nameText(const X509_NAME *name) {
  BIO *out = BIO_new(BIO_s_mem());
  if (!out) return {};
  // Clearing ESC_MSB lets non-ASCII letters through as raw UTF-8 instead of backslash escapes,
  // which is what fromUtf8 below expects.
  X509_NAME_print_ex(out, name, 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB);
  char *data = nullptr;
  const long size = BIO_get_mem_data(out, &data);
  // The bytes belong to the memory BIO, so they must be copied into the string before BIO_free.
  const QString text = QString::fromUtf8(data, static_cast<qsizetype>(size));
  BIO_free(out);
  return text;
}

QDateTime timeOf(const ASN1_TIME *t) {
  tm parts{};
  if (!t || ASN1_TIME_to_tm(t, &parts) != 1) return {};
  // A tm counts years from 1900 and months from 0: tm_year 125 with tm_mon 0 is January 2025.
  return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                   QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
}

// Accepts upper case only; NormalizeFingerprint raises its text to upper case first.
bool isHex(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); }

// The NID of a group by its TLS code point, for the groups OpenSSL names so
// (others are a provider's: NID_undef).
int groupNid(quint16 point) {
  static const std::pair<quint16, int> groups[] = {
      {23, NID_X9_62_prime256v1}, {24, NID_secp384r1},   {25, NID_secp521r1},   {29, NID_X25519},
      {30, NID_X448},             {256, NID_ffdhe2048},  {257, NID_ffdhe3072},  {258, NID_ffdhe4096},
      {259, NID_ffdhe6144},       {260, NID_ffdhe8192},
  };
  for (const auto &[p, nid] : groups)
    if (p == point) return nid;
  return NID_undef;
}

// The name the certificate must be made out to: an address is compared as
// one, a host name after IDNA (and sent as the server name when `ssl`).
void setPeerName(X509_VERIFY_PARAM *param, const QString &peerName, SSL *ssl) {
  const QString name = peerName.trimmed();
  if (name.isEmpty()) return;
  X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  QString address = name;
  // Brackets, as around an IPv6 address in a URL, are removed for the address test: "[::1]" is
  // tried as "::1".
  if (address.startsWith(QLatin1Char('[')) && address.endsWith(QLatin1Char(']')))
    address = address.mid(1, address.size() - 2);
  if (!QHostAddress(address).isNull()) {
    X509_VERIFY_PARAM_set1_ip_asc(param, address.toLatin1().constData());
  } else {
    // A name IDNA cannot encode is checked as typed (and matches nothing):
    // an empty one would switch the host check off.
    QByteArray host = QUrl::toAce(name);
    if (host.isEmpty()) host = name.toUtf8();
    // Only host names get here, so no server name is sent for an address; TLS defines that
    // extension for DNS names alone.
    if (ssl) SSL_set_tlsext_host_name(ssl, host.constData());
    X509_VERIFY_PARAM_set1_host(param, host.constData(), static_cast<size_t>(host.size()));
  }
}

}  // namespace

TlsCertificate TlsCertificate::FromX509(X509 *certificate) {
  TlsCertificate c;
  if (!certificate) return c;
  c.Subject = nameText(X509_get_subject_name(certificate));
  c.Issuer = nameText(X509_get_issuer_name(certificate));
  c.NotBefore = timeOf(X509_get0_notBefore(certificate));
  c.NotAfter = timeOf(X509_get0_notAfter(certificate));
  // The decoded list is a new object, freed below, unlike the subject, issuer and dates, which
  // still belong to the certificate.
  if (auto *alternatives = static_cast<GENERAL_NAMES *>(
          X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr))) {
    for (int i = 0; i < sk_GENERAL_NAME_num(alternatives); ++i) {
      const GENERAL_NAME *n = sk_GENERAL_NAME_value(alternatives, i);
      if (n->type == GEN_DNS) {
        const ASN1_STRING *s = n->d.dNSName;
        c.Names << QString::fromLatin1(reinterpret_cast<const char *>(ASN1_STRING_get0_data(s)), ASN1_STRING_length(s));
      } else if (n->type == GEN_IPADD && (n->d.iPAddress->length == 4 || n->d.iPAddress->length == 16)) {
        const unsigned char *a = ASN1_STRING_get0_data(n->d.iPAddress);
        c.Names << (n->d.iPAddress->length == 4 ? QHostAddress(qFromBigEndian<quint32>(a))
                                                  : QHostAddress(reinterpret_cast<const quint8 *>(a)))
                       .toString();
      }
    }
    GENERAL_NAMES_free(alternatives);
  }
  // The common name counts only when no DNS name or address was collected above.
  if (c.Names.isEmpty()) {
    char cn[256];
    if (X509_NAME_get_text_by_NID(X509_get_subject_name(certificate), NID_commonName, cn, sizeof cn) > 0)
      c.Names << QString::fromUtf8(cn);
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // SHA-256 gives 32 bytes, so 64 digits, which FormatFingerprint spreads to 95 characters with
  // its 31 colons. If the digest fails the fingerprint stays empty and isNull() is true.
  if (X509_digest(certificate, EVP_sha256(), digest, &length) == 1)
    c.Fingerprint = FormatFingerprint(QString::fromLatin1(QByteArray(reinterpret_cast<char *>(digest), length).toHex().toUpper()));
  return c;
}

QString NormalizeFingerprint(const QString &text) {
  QString t = text.trimmed().toUpper();
  // Cutting after the first colon serves both spellings: at index 6 for "SHA256:", at 7 for
  // "SHA-256:".
  if (t.startsWith(QLatin1String("SHA256:")) || t.startsWith(QLatin1String("SHA-256:")))
    t = t.mid(t.indexOf(QLatin1Char(':')) + 1);
  QString hex;
  for (const QChar c : t) {
    if (isHex(c))
      hex += c;
    else if (c != u':' && c != u' ')
      return {};
  }
  // Separators may stand anywhere, since only the digit count is checked: 62 or 66 digits give an
  // empty string.
  return hex.size() == 64 ? hex : QString();
}

QString FormatFingerprint(const QString &normalized) {
  QString out;
  for (qsizetype i = 0; i < normalized.size(); i += 2) {
    if (i) out += QLatin1Char(':');
    out += normalized.mid(i, 2);
  }
  return out;
}

TlsCertificate CheckCertificateChain(const QList<QByteArray> &derChain, const QString &peerName) {
  std::vector<X509 *> certificates;
  for (const QByteArray &der : derChain) {
    // d2i_X509 moves the pointer it is given past what it read, so it gets a local copy.
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    if (X509 *x = d2i_X509(nullptr, &p, der.size())) certificates.push_back(x);
  }
  TlsCertificate c;
  if (!certificates.empty()) {
    c = TlsCertificate::FromX509(certificates.front());
    X509_STORE *store = X509_STORE_new();
    X509_STORE_CTX *ctx = X509_STORE_CTX_new();
    STACK_OF(X509) *untrusted = sk_X509_new_null();
    // The stack only borrows these pointers. That is why sk_X509_free, which leaves the elements
    // alone, is used below, and the final loop frees each certificate once.
    for (size_t i = 1; i < certificates.size(); ++i) sk_X509_push(untrusted, certificates[i]);
    // If any part of the setup fails, this value stands and the certificate is reported as not
    // verified.
    int result = X509_V_ERR_UNSPECIFIED;
    if (store && ctx && untrusted && X509_STORE_set_default_paths(store) == 1 &&
        X509_STORE_CTX_init(ctx, store, certificates.front(), untrusted) == 1) {
      X509_STORE_CTX_set_purpose(ctx, X509_PURPOSE_SSL_SERVER);
      setPeerName(X509_STORE_CTX_get0_param(ctx), peerName, nullptr);
      result = X509_verify_cert(ctx) == 1 ? X509_V_OK : X509_STORE_CTX_get_error(ctx);
    }
    c.Verified = result == X509_V_OK;
    if (!c.Verified) c.Problem = QString::fromLatin1(X509_verify_cert_error_string(result));
    sk_X509_free(untrusted);
    X509_STORE_CTX_free(ctx);
    X509_STORE_free(store);
  }
  for (X509 *x : certificates) X509_free(x);
  ERR_clear_error();
  return c;
}

bool SameFingerprint(const QString &a, const QString &b) {
  const QString x = NormalizeFingerprint(a);
  // Two unreadable texts both normalize to empty, so without the first test they would count as
  // equal.
  return !x.isEmpty() && x == NormalizeFingerprint(b);
}

QString TakeTlsErrorText() {
  QString text;
  // The first error is the cause; later ones only say where it passed.
  if (const unsigned long e = ERR_get_error()) {
    const char *reason = ERR_reason_error_string(e);
    text = reason ? QString::fromLatin1(reason) : QStringLiteral("error %1").arg(ERR_GET_REASON(e));
  }
  ERR_clear_error();
  return text;
}

TTlsClient::TTlsClient() {
  ERR_clear_error();
  m_ctx = SSL_CTX_new(TLS_client_method());
  if (!m_ctx) {
    m_contextError = TakeTlsErrorText();
    return;
  }
  SSL_CTX_set_min_proto_version(m_ctx, TLS1_2_VERSION);
  // Read before anything lowers it, so that LimitToTls12(false) can put it back.
  m_configuredMax = static_cast<int>(SSL_CTX_get_max_proto_version(m_ctx));
  // A server asking to renegotiate mid-stream would make a write wait for a
  // read; FTP servers have no need of it.
  SSL_CTX_set_options(m_ctx, SSL_OP_NO_RENEGOTIATION);
  // A write may end after part of the data, and a repeated write may pass the same bytes from
  // another address, as when the caller's buffer has been reallocated.
  SSL_CTX_set_mode(m_ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  SSL_CTX_set_verify(m_ctx, SSL_VERIFY_PEER, acceptForNow);
  SSL_CTX_set_default_verify_paths(m_ctx);
  // onNewSession finds its object through this pointer, so the client must outlive the streams
  // made from its context.
  SSL_CTX_set_app_data(m_ctx, this);
  // Client caching must be on for the callback to run; without the internal store, OpenSSL keeps
  // no second cache beside m_fresh.
  SSL_CTX_set_session_cache_mode(m_ctx, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
  SSL_CTX_sess_set_new_cb(m_ctx, onNewSession);
  ERR_clear_error();
}

TTlsClient::~TTlsClient() {
  ForgetSessions();
  SSL_CTX_free(m_ctx);
}

int TTlsClient::onNewSession(SSL *ssl, SSL_SESSION *session) {
  auto *self = static_cast<TTlsClient *>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
  if (!self) return 0;
  self->m_fresh.push_back(session);
  // A server that sends ticket after ticket does not make us keep them all.
  while (self->m_fresh.size() > 8) {
    SSL_SESSION_free(self->m_fresh.front());
    self->m_fresh.pop_front();
  }
  return 1;  // the reference is ours
}

// The returned session stays owned by m_last, so the caller must not free it. With A, B and C
// queued, successive calls give C, B, A and then A again while it is resumable.
SSL_SESSION *TTlsClient::sessionToResume() {
  while (!m_fresh.empty()) {
    SSL_SESSION *s = m_fresh.back();
    m_fresh.pop_back();
    if (SSL_SESSION_is_resumable(s)) {
      SSL_SESSION_free(m_last);
      m_last = s;
      return s;
    }
    SSL_SESSION_free(s);
  }
  return m_last && SSL_SESSION_is_resumable(m_last) ? m_last : nullptr;
}

void TTlsClient::ForgetSessions() {
  for (SSL_SESSION *s : m_fresh) SSL_SESSION_free(s);
  m_fresh.clear();
  SSL_SESSION_free(m_last);
  // Reset so that a second call, such as the destructor's, does not free the same session twice.
  m_last = nullptr;
  m_groups.clear();
}

void TTlsClient::SettleGroup(int group, const std::vector<quint16> &offered) {
  m_groups.clear();
  // A group of a provider has no NID to offer it by: the defaults stay.
  if (group <= 0 || (group & TLSEXT_nid_unknown) != 0) return;
  m_groups.push_back(group);
  for (const quint16 point : offered) {
    const int nid = groupNid(point);
    // Keeps the settled group from being listed twice: with P-256 settled and 29, 23, 24 offered,
    // the list becomes P-256, X25519, P-384. Points without a NID are left out.
    if (nid != NID_undef && std::find(m_groups.begin(), m_groups.end(), nid) == m_groups.end())
      m_groups.push_back(nid);
  }
}

void TTlsClient::LimitToTls12(bool limit) {
  // Without the limit, the system's configuration may still set one.
  if (m_ctx) SSL_CTX_set_max_proto_version(m_ctx, limit ? TLS1_2_VERSION : m_configuredMax);
}

std::vector<quint16> OfferedGroups(const unsigned char *hello, size_t length) {
  // type (1), length (3), version (2), random (32), then the fields of
  // their own length; every one is checked against what is there.
  size_t at = 4 + 2 + 32;
  const auto has = [&](size_t n) { return at + n <= length; };
  const auto u16 = [&](size_t i) { return static_cast<size_t>(hello[i] << 8 | hello[i + 1]); };
  if (length < 4 || hello[0] != SSL3_MT_CLIENT_HELLO || !has(1)) return {};
  // The length byte is added to the position: with a 32-byte session id, `at` goes from 38 to 71.
  at += 1 + hello[at];  // session id
  if (!has(2)) return {};
  at += 2 + u16(at);  // cipher suites
  if (!has(1)) return {};
  at += 1 + hello[at];  // compression methods
  if (!has(2)) return {};
  // A block claiming more than the message holds is cut to what is there; a single extension
  // running past that end gives an empty result.
  const size_t end = std::min(length, at + 2 + u16(at));
  at += 2;
  while (at + 4 <= end) {
    const size_t type = u16(at), size = u16(at + 2);
    at += 4;
    if (at + size > end) return {};
    if (type == TLSEXT_TYPE_supported_groups && size >= 2) {
      std::vector<quint16> groups;
      // The list has its own 2-byte length, and the smaller of it and the extension's size bounds
      // the loop: size 8 with list length 6 yields three groups.
      for (size_t i = at + 2; i + 2 <= at + std::min(size, 2 + u16(at)); i += 2)
        groups.push_back(static_cast<quint16>(u16(i)));
      return groups;
    }
    at += size;
  }
  return {};
}

SSL *TTlsClient::NewConnection(int fd, const QString &peerName, bool resume) {
  if (!m_ctx) return nullptr;
  ERR_clear_error();
  SSL *ssl = SSL_new(m_ctx);
  BIO *bio = ssl ? BIO_new(socketMethod()) : nullptr;
  if (!bio) {
    SSL_free(ssl);
    return nullptr;
  }
  static_cast<SocketBio *>(BIO_get_data(bio))->fd = fd;
  // The SSL takes over the BIO, used for both directions, and SSL_free releases it; nothing here
  // may free it afterwards.
  SSL_set_bio(ssl, bio, bio);
  SSL_set_connect_state(ssl);
  setPeerName(SSL_get0_param(ssl), peerName, ssl);
  if (resume) {
    // SSL_set_session takes its own reference, so m_last can be replaced later while this stream
    // still uses the session.
    if (SSL_SESSION *s = sessionToResume()) SSL_set_session(ssl, s);
    if (!m_groups.empty() && SSL_set1_groups(ssl, m_groups.data(), static_cast<int>(m_groups.size())) != 1)
      ERR_clear_error();  // the configured order then
  }
  return ssl;
}

}  // namespace vx

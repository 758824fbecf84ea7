/*
 * Turns the address text a user typed into host, port and scheme flags, and gives the host back in
 * a form fit for a web address. ParseServerAddress strips the scheme and one trailing slash, parts
 * host and port, then checks the host's characters. Valid is set last, so after a refusal the
 * other fields may be half filled and callers must test Valid first.
 */
#include "publish/ServerAddress.h"

namespace vx {

namespace {

bool isHostChar(QChar c) {
  // Letters and digits of any script (internationalised names), and the
  // punctuation of names and addresses; never blanks or control characters.
  return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_') ||
         c == QLatin1Char(':') || c == QLatin1Char('%');
}

bool parsePort(const QString &text, quint16 &port) {
  // At most five digits keep toUInt from overflowing; "65536" still fits and is refused by the
  // range test. On refusal port keeps its value.
  if (text.isEmpty() || text.size() > 5) return false;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  const uint n = text.toUInt();
  if (n == 0 || n > 65535) return false;
  port = static_cast<quint16>(n);
  return true;
}

}  // namespace

TServerAddress ParseServerAddress(const QString &address) {
  TServerAddress a;
  QString s = address.trimmed();
  if (s.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) {
    s = s.mid(6);
  } else if (s.startsWith(QLatin1String("ftps://"), Qt::CaseInsensitive)) {
    s = s.mid(7);
    a.Implicit = true;
  } else if (s.startsWith(QLatin1String("sftp://"), Qt::CaseInsensitive)) {
    s = s.mid(7);
    a.Sftp = true;
  }
  if (s.endsWith(QLatin1Char('/'))) s.chop(1);
  if (s.startsWith(QLatin1Char('['))) {
    const qsizetype close = s.indexOf(QLatin1Char(']'));
    if (close < 0) return a;
    a.Host = s.mid(1, close - 1);
    const QString rest = s.mid(close + 1);
    if (!rest.isEmpty() && (!rest.startsWith(QLatin1Char(':')) || !parsePort(rest.mid(1), a.Port))) return a;
    a.PortGiven = !rest.isEmpty();
    // Brackets are for IPv6 only: "[example]" is refused for lack of a colon.
    if (!a.Host.contains(QLatin1Char(':'))) return a;
  } else if (s.count(QLatin1Char(':')) == 1) {
    // One colon parts host and port; "2001:db8::1" has three and is taken whole as the host.
    const qsizetype colon = s.indexOf(QLatin1Char(':'));
    a.Host = s.left(colon);
    if (!parsePort(s.mid(colon + 1), a.Port)) return a;
    a.PortGiven = true;
  } else {
    a.Host = s;  // a name, an IPv4 address, or a bare IPv6 address
  }
  if (a.Host.isEmpty() || a.Host.startsWith(QLatin1Char('-'))) return a;
  for (const QChar c : a.Host)
    if (!isHostChar(c)) return a;
  a.Valid = true;
  return a;
}

QString ServerAddressHost(const QString &address) {
  const TServerAddress a = ParseServerAddress(address);
  if (!a.Valid) return address.trimmed();
  return a.Host.contains(QLatin1Char(':')) ? QLatin1Char('[') + a.Host + QLatin1Char(']') : a.Host;
}

}  // namespace vx

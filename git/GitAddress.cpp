/*
 * Sorts a typed repository address into local folder, URL or scp's short form, tried in that
 * order, and builds the command line for an SSH server. An address that fits none keeps
 * Kind::Invalid, and other fields may be filled even then, so callers go by valid().
 */
#include "git/GitAddress.h"

#include <QDir>
#include <QUrl>

namespace vx {

GitAddress ParseGitAddress(const QString &typed) {
  GitAddress a;
  const QString text = typed.trimmed();
  a.text = text;
  // No control character, space or quote goes into a command or a request.
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == u'\'' || c == u'"') return {};
  if (text.isEmpty()) return a;

  if (text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1String("file://"))) {
    const QString path = text.startsWith(QLatin1Char('/')) ? text : QUrl(text).toLocalFile();
    if (path.isEmpty()) return a;
    a.kind = GitAddress::Kind::Local;
    a.path = QDir::cleanPath(path);
    return a;
  }

  const qsizetype scheme = text.indexOf(QLatin1String("://"));
  if (scheme > 0) {
    const QUrl url(text, QUrl::StrictMode);
    const QString s = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || url.hasFragment()) return a;
    a.host = url.host();
    a.port = static_cast<quint16>(qMax(0, url.port(0)));
    a.user = url.userName();
    if (s == QLatin1String("ssh") || s == QLatin1String("git+ssh")) {
      a.kind = GitAddress::Kind::Ssh;
      // Decoded, as this path goes to a shell, while the http path below stays encoded for a
      // request: "%20" becomes a space here and remains "%20" there.
      a.path = url.path(QUrl::FullyDecoded);
      // ssh://host/~user/site.git names a path under a home folder.
      if (a.path.startsWith(QLatin1String("/~"))) a.path.remove(0, 1);
    } else if (s == QLatin1String("https") || s == QLatin1String("http")) {
      // Returns an empty address, not `a`, so the text with the password in it is not handed back.
      if (url.hasQuery() || !url.password().isEmpty()) return {};
      a.kind = s == QLatin1String("https") ? GitAddress::Kind::Https : GitAddress::Kind::Http;
      a.path = url.path(QUrl::FullyEncoded);
    } else {
      return a;
    }
    if (a.path.isEmpty() || a.path == QLatin1String("/")) a.kind = GitAddress::Kind::Invalid;
    return a;
  }

  // scp's short form: [user@]host:path, where the host holds no "/".
  const qsizetype colon = text.indexOf(QLatin1Char(':'));
  const qsizetype slash = text.indexOf(QLatin1Char('/'));
  if (colon <= 0 || (slash >= 0 && slash < colon) || colon + 1 >= text.size()) return a;
  QString host = text.left(colon);
  const qsizetype at = host.lastIndexOf(QLatin1Char('@'));
  if (at >= 0) {
    a.user = host.left(at);
    host = host.mid(at + 1);
  }
  if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) host = host.mid(1, host.size() - 2);
  if (host.isEmpty() || host.contains(QLatin1Char(' '))) return a;
  a.kind = GitAddress::Kind::Ssh;
  a.host = host;
  a.path = text.mid(colon + 1);
  return a;
}

QString GitSshCommand(const QString &service, const QString &path) {
  QString quoted = path;
  // A single quote cannot be escaped inside single quotes, so each one closes the string, adds \'
  // and reopens it: it's becomes 'it'\''s'. A "%27" in an ssh URL can bring one here.
  quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
  return service + QStringLiteral(" '") + quoted + QLatin1Char('\'');
}

}  // namespace vx

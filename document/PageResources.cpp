#include "document/PageResources.h"

#include "app/Helpers.h"
#include "document/PageHTML.h"
#include "document/WebPage.h"
#include "platform/FileLookup.h"
#include "platform/TextCodec.h"

#include <QSet>

#include <cstring>

namespace vx {

namespace {

bool containsChar(const char *from, const char *to, char c) {
  return from < to && std::memchr(from, c, static_cast<size_t>(to - from)) != nullptr;
}

// Takes out every comment that holds a tag (commented-out markup names no
// file the page uses); comments of plain text stay. One pass.
QByteArray stripTagComments(const QByteArray &text) {
  static constexpr QByteArrayView kOpen("!--");
  static constexpr QByteArrayView kClose("-->");
  QByteArray out;
  qsizetype copied = 0;  // text before this is in `out` (or removed)
  qsizetype from = 0;
  const char *d = text.constData();
  for (;;) {
    const qsizetype open = text.indexOf(kOpen, from);
    if (open < 0) break;
    const qsizetype close = text.indexOf(kClose, open + kOpen.size());
    if (close < 0) break;
    const char *inner = d + open + kOpen.size();
    const char *innerEnd = d + close;
    if (containsChar(inner, innerEnd, '<') && containsChar(inner, innerEnd, '>')) {
      if (out.isEmpty()) out.reserve(text.size());
      const qsizetype start = open > 0 && d[open - 1] == '<' ? open - 1 : open;
      out.append(d + copied, start - copied);
      copied = close + kClose.size();
    }
    from = close + kClose.size();
  }
  if (copied == 0) return text;
  out.append(d + copied, text.size() - copied);
  return out;
}

QByteArray lowerAZ(const QByteArray &s) {
  QByteArray out(s.size(), Qt::Uninitialized);
  const char *in = s.constData();
  char *o = out.data();
  for (qsizetype i = 0, n = s.size(); i < n; ++i) {
    const char c = in[i];
    o[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  }
  return out;
}

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Surrounding blanks and double quotes removed.
QByteArray trimValue(const char *b, const char *e) {
  while (b < e && (isBlank(*b) || *b == '"')) ++b;
  while (e > b && (isBlank(e[-1]) || e[-1] == '"')) --e;
  return QByteArray(b, e - b);
}

bool onTheWeb(const QByteArray &value) {
  const QByteArray l = lowerAZ(value);
  return l.contains("http://") || l.contains("https://");
}

class Gatherer {
 public:
  Gatherer(const QString &htmlFileName, QList<ResourceDetail> &list) : m_base(htmlFileName), m_list(list) {}

  // Every value of `name=`, in text order, each search going on after the
  // value before: one pass over the text per attribute name.
  void scan(const QByteArray &text, const QByteArray &lower, const QByteArray &name) {
    const QByteArray key = name + '=';
    const char *d = text.constData();
    const qsizetype n = text.size();
    qsizetype from = 0;
    for (;;) {
      const qsizetype at = lower.indexOf(key, from);
      if (at < 0) return;
      const qsizetype vs = at + key.size();
      qsizetype ve = vs;
      if (vs < n && d[vs] == '"') {
        // Quoted: to the next double quote, spaces and line breaks included.
        const qsizetype q = text.indexOf('"', vs + 1);
        ve = q < 0 ? n : q + 1;
      } else {
        while (ve < n && d[ve] != ' ' && d[ve] != '\r' && d[ve] != '\n' && d[ve] != '>') ++ve;
      }
      add(trimValue(d + vs, d + ve));
      from = ve > at ? ve : at + 1;
    }
  }

 private:
  void add(const QByteArray &raw) {
    if (raw.isEmpty() || onTheWeb(raw)) return;
    const QByteArray value = StoredTextToUtf8(raw);
    ResourceDetail r;
    const qsizetype file = lowerAZ(value).indexOf("file:///");
    if (file >= 0) {
      // A browser's local address: file:///C|/dir/x.gif is the old
      // drive-letter form; file:///home/x.gif an absolute path.
      QByteArray rest = value.mid(file + 8);
      rest.replace('\\', '/');
      QByteArray path;
      const bool drive = rest.size() >= 2 && ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z')) &&
                         (rest[1] == '|' || rest[1] == ':');
      if (drive)
        path = rest.left(1) + ':' + rest.mid(2);
      else
        path = '/' + rest;
      r.LocalPath = QString::fromUtf8(path);
      r.Reference = path;
    } else {
      r.Reference = value;
      r.Reference.replace('\\', '/');
      r.LocalPath = ResolveRelativePath(m_base, QString::fromUtf8(value));
    }
    if (m_seen.contains(r.LocalPath)) return;
    m_seen.insert(r.LocalPath);
    m_list.append(std::move(r));
  }

  QString m_base;
  QList<ResourceDetail> &m_list;
  QSet<QString> m_seen;
};

QByteArray readWhole(const QString &fileName) {
  const QString found = FindFileNoCase(fileName);
  if (found.isEmpty()) return {};
  try {
    return ReadTextFile(found);
  } catch (const EFileError &) {
    return {};
  }
}

}  // namespace

QList<ResourceDetail> GatherResourcesFromText(const QByteArray &html, const QString &htmlFileName) {
  QList<ResourceDetail> list;
  const QByteArray text = stripTagComments(html);
  const QByteArray lower = lowerAZ(text);
  Gatherer g(htmlFileName, list);
  g.scan(text, lower, "src");
  g.scan(text, lower, "background");
  return list;
}

QList<ResourceDetail> GatherResourcesFromFile(const QString &htmlFileName) {
  return GatherResourcesFromText(readWhole(htmlFileName), htmlFileName);
}

bool GatherResources(const TWebPage &page, QList<ResourceDetail> &list) {
  if (page.DocumentName.isEmpty()) return false;
  list = GatherResourcesFromFile(PageHTMLFileName(page));
  return true;
}

}  // namespace vx

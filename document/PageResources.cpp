#include "document/PageResources.h"

#include "app/Helpers.h"
#include "document/PageHTML.h"
#include "document/WebPage.h"
#include "platform/FileLookup.h"
#include "platform/TextCodec.h"

#include <QSet>

#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vx {

namespace {

bool containsChar(const char *from, const char *to, char c) {
  return from < to && std::memchr(from, c, static_cast<size_t>(to - from)) != nullptr;
}

// Takes out every comment that holds a tag (commented-out markup names no
// file the page uses); comments of plain text stay. One pass.
QByteArray stripTagComments(const QByteArray &text) {
  const std::string_view t(text.constData(), static_cast<size_t>(text.size()));
  const char *d = text.constData();
  QByteArray out;
  size_t copied = 0;  // text before this is in `out` (or removed)
  size_t from = 0;
  for (;;) {
    const size_t open = t.find("!--", from);
    if (open == std::string_view::npos) break;
    const size_t close = t.find("-->", open + 3);
    if (close == std::string_view::npos) break;
    const char *inner = d + open + 3;
    const char *innerEnd = d + close;
    if (containsChar(inner, innerEnd, '<') && containsChar(inner, innerEnd, '>')) {
      if (out.isEmpty()) out.reserve(text.size());
      const size_t start = open > 0 && d[open - 1] == '<' ? open - 1 : open;
      out.append(d + copied, static_cast<qsizetype>(start - copied));
      copied = close + 3;
    }
    from = close + 3;
  }
  if (copied == 0) return text;
  out.append(d + copied, text.size() - static_cast<qsizetype>(copied));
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

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// `d[0..n)` equals the lower-case `key` without regard to the case of A to Z.
bool equalsNoCase(const char *d, const char *key, qsizetype n) {
  for (qsizetype i = 0; i < n; ++i)
    if (lower(d[i]) != key[i]) return false;
  return true;
}

bool containsNoCase(const char *d, qsizetype n, const char *key, qsizetype k) {
  for (qsizetype i = 0; i + k <= n; ++i)
    if (lower(d[i]) == key[0] && equalsNoCase(d + i, key, k)) return true;
  return false;
}

// On the web already: an address with "http://" or "https://" in it,
// letters in any case.
bool onTheWeb(const char *d, qsizetype n) {
  // Both hold "://"; most values hold no colon at all.
  if (!std::memchr(d, ':', static_cast<size_t>(n))) return false;
  return containsNoCase(d, n, "http://", 7) || containsNoCase(d, n, "https://", 8);
}

struct Span {
  qsizetype b, e;
};

// One attribute name's search: where its next occurrence may start, and
// the values found, in text order.
struct NameScan {
  const char *name;  // lower case
  qsizetype size;
  qsizetype from = 0;
  std::vector<Span> values;
};

class Gatherer {
 public:
  Gatherer(const QString &htmlFileName, QList<ResourceDetail> &list) : m_base(htmlFileName), m_list(list) {}

  // Every value of "src=" and of "background=" (any letter case), each
  // search going on after the value it took before. One pass over the
  // text finds both: at each "=" the name before it is checked.
  void scan(const QByteArray &text) {
    NameScan names[2] = {{"src", 3, 0, {}}, {"background", 10, 0, {}}};
    const char *d = text.constData();
    const qsizetype n = text.size();
    qsizetype p = 0;
    while (p < n) {
      const void *hit = std::memchr(d + p, '=', static_cast<size_t>(n - p));
      if (!hit) break;
      const qsizetype eq = static_cast<const char *>(hit) - d;
      for (NameScan &s : names) {
        const qsizetype at = eq - s.size;
        if (at < s.from || !equalsNoCase(d + at, s.name, s.size)) continue;
        const qsizetype vs = eq + 1;
        qsizetype ve = vs;
        if (vs < n && d[vs] == '"') {
          // Quoted: to the next double quote, spaces and line breaks included.
          const void *q = vs + 1 < n ? std::memchr(d + vs + 1, '"', static_cast<size_t>(n - vs - 1)) : nullptr;
          ve = q ? static_cast<const char *>(q) - d + 1 : n;
        } else {
          while (ve < n && d[ve] != ' ' && d[ve] != '\r' && d[ve] != '\n' && d[ve] != '>') ++ve;
        }
        s.from = ve;
        // Surrounding blanks and double quotes removed.
        qsizetype b = vs, e = ve;
        while (b < e && (isBlank(d[b]) || d[b] == '"')) ++b;
        while (e > b && (isBlank(d[e - 1]) || d[e - 1] == '"')) --e;
        if (b < e) s.values.push_back({b, e});
      }
      p = eq + 1;
    }
    // Every SRC value first, then every BACKGROUND value.
    for (const NameScan &s : names)
      for (const Span &v : s.values) take(d + v.b, v.e - v.b);
  }

 private:
  void take(const char *d, qsizetype n) {
    if (onTheWeb(d, n)) return;
    // A value met before resolves to the same file: skip it cheaply.
    if (!m_seenValues.insert(std::string_view(d, static_cast<size_t>(n))).second) return;
    add(QByteArray(d, n));
  }

  void add(const QByteArray &raw) {
    const QByteArray value = StoredTextToUtf8(raw);
    ResourceDetail r;
    const qsizetype file = lowerAZ(value).indexOf("file:///");
    if (file >= 0) {
      // A browser's local address: file:///C|/dir/x.gif is the old
      // drive-letter form; file:///home/x.gif an absolute path.
      QByteArray rest = value.mid(file + 8);
      rest.replace('\\', '/');
      QByteArray path;
      const bool drive = rest.size() >= 2 &&
                         ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z')) &&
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
  // Views into the text being scanned, which outlives the gatherer.
  std::unordered_set<std::string_view> m_seenValues;
};

QByteArray readWhole(const QString &fileName) {
  const QString found = FindFileNoCase(fileName);
  if (found.isEmpty()) return {};
  return ReadTextLines(found).value_or(QByteArray());
}

}  // namespace

QList<ResourceDetail> GatherResourcesFromText(const QByteArray &html, const QString &htmlFileName) {
  QList<ResourceDetail> list;
  const QByteArray text = stripTagComments(html);
  Gatherer g(htmlFileName, list);
  g.scan(text);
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

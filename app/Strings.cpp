#include "app/Strings.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

namespace vx {

namespace {

struct Table {
  QList<StringEntry> entries;
  // The English text as UTF-8, as the translator looks it up.
  QHash<int, QByteArray> source;
};

// One entry a line: the number, a tab, the text with \\ \n \r \t escapes.
Table parseTable(const QByteArray &bytes) {
  Table table;
  for (const QByteArray &rawLine : bytes.split('\n')) {
    QByteArray line = rawLine;
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty() || line.startsWith('#')) continue;
    const qsizetype tab = line.indexOf('\t');
    if (tab <= 0) continue;
    bool ok = false;
    const int id = line.left(tab).trimmed().toInt(&ok);
    if (!ok) continue;
    const QByteArray raw = line.mid(tab + 1);
    QByteArray text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size()) {
        const char e = raw[++i];
        text += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
      } else {
        text += raw[i];
      }
    }
    // A number given twice keeps its last text, as a lookup always did.
    if (table.source.contains(id))
      table.entries.removeIf([id](const StringEntry &e) { return e.id == id; });
    table.entries.append({id, QString::fromUtf8(text)});
    table.source.insert(id, text);
  }
  return table;
}

const Table &table() {
  static const Table t = [] {
    QFile f(QStringLiteral(":/vx/strings.txt"));
    return f.open(QIODevice::ReadOnly) ? parseTable(f.readAll()) : Table();
  }();
  return t;
}

}  // namespace

QString LoadStr(int id) {
  const auto it = table().source.constFind(id);
  if (it == table().source.cend()) return {};
  // Without a translation (English, or a language not shipped) translate()
  // gives the source back.
  return QCoreApplication::translate(kStringContext, it->constData(), QByteArray::number(id).constData());
}

QString SourceStr(int id) { return QString::fromUtf8(table().source.value(id)); }

bool HasStr(int id) { return table().source.contains(id); }

QList<StringEntry> StringTableEntries() { return table().entries; }

}  // namespace vx

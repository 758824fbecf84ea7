/*
 * Serves numbered texts from a table embedded in the program's resources. The first lookup parses
 * the whole table, and later ones share that result.
 */
#include "app/Strings.h"

#include <QFile>
#include <QHash>

namespace vx {

namespace {

// One entry a line: the number, a tab, the text with \\ \n \r \t escapes.
QHash<int, QString> parseTable(const QByteArray &bytes) {
  QHash<int, QString> table;
  for (const QByteArray &rawLine : bytes.split('\n')) {
    QByteArray line = rawLine;
    if (line.endsWith('\r')) line.chop(1);
    // Blank lines and lines starting with '#' are skipped, as are lines without a valid number
    // before the tab.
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
        // An unknown escape gives the character itself, so "\\" yields one backslash. A lone
        // backslash at the end of the line is kept.
        text += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
      } else {
        text += raw[i];
      }
    }
    // A repeated number replaces the earlier entry.
    table.insert(id, QString::fromUtf8(text));
  }
  return table;
}

const QHash<int, QString> &table() {
  static const QHash<int, QString> t = [] {
    QFile f(QStringLiteral(":/vx/strings.txt"));
    // If the resource cannot be opened, the table stays empty for the whole run.
    return f.open(QIODevice::ReadOnly) ? parseTable(f.readAll()) : QHash<int, QString>();
  }();
  return t;
}

}  // namespace

QString LoadStr(int id) { return table().value(id); }

bool HasStr(int id) { return table().contains(id); }

}  // namespace vx

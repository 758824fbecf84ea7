#include "ftp/FtpListing.h"

#include <QList>

namespace vx {

namespace {

QList<QByteArray> listingLines(const QByteArray &listing) {
  const bool crlf = listing.contains("\r\n");
  QList<QByteArray> lines;
  qsizetype start = 0;
  while (start < listing.size()) {
    qsizetype end = crlf ? listing.indexOf("\r\n", start) : listing.indexOf('\n', start);
    const qsizetype next = end < 0 ? listing.size() : end + (crlf ? 2 : 1);
    if (end < 0) end = listing.size();
    QByteArray line = listing.mid(start, end - start);
    if (!crlf && line.endsWith('\r')) line.chop(1);
    lines.append(line);
    start = next;
  }
  return lines;
}

bool allDigits(const QByteArray &s, int minimum = 1, int maximum = 19) {
  if (s.size() < minimum || s.size() > maximum) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// "YYYYMMDDHHMMSS" with optional ".sss", in UTC.
QDateTime mlsdTime(const QByteArray &value) {
  const QByteArray whole = value.left(14);
  if (!allDigits(whole, 14, 14) || (value.size() > 14 && value.at(14) != '.')) return {};
  const QDate date(whole.left(4).toInt(), whole.mid(4, 2).toInt(), whole.mid(6, 2).toInt());
  const QTime time(whole.mid(8, 2).toInt(), whole.mid(10, 2).toInt(), whole.mid(12, 2).toInt());
  if (!date.isValid() || !time.isValid()) return {};
  return QDateTime(date, time, Qt::UTC);
}

}  // namespace

// A line that is no entry, right after one that was, may be the rest of
// that entry's name, cut at a line end it held (ProFTPD sends a LF in a
// name as CR LF): the entry is not to be believed either.
void refuseLine(TRemoteListing &out, bool &lastWasEntry) {
  if (lastWasEntry) {
    out.Entries.removeLast();
    ++out.Refused;
  }
  ++out.Refused;
  lastWasEntry = false;
}

TRemoteListing ParseMlsd(const QByteArray &listing) {
  TRemoteListing out;
  bool lastWasEntry = false;
  for (const QByteArray &line : listingLines(listing)) {
    if (line.isEmpty()) continue;
    // Facts, each ending in ";", then one space and the name.
    const qsizetype space = line.indexOf(' ');
    if (space <= 0) {
      refuseLine(out, lastWasEntry);
      continue;
    }
    TRemoteEntry e;
    bool entry = true, known = false;
    for (const QByteArray &fact : line.left(space).split(';')) {
      if (fact.isEmpty()) continue;
      const qsizetype eq = fact.indexOf('=');
      if (eq <= 0) {
        entry = false;
        break;
      }
      const QByteArray name = fact.left(eq).toLower(), value = fact.mid(eq + 1);
      if (name == "type") {
        known = true;
        const QByteArray type = value.toLower();
        if (type == "file") {
          e.Type = TRemoteEntry::Kind::File;
        } else if (type == "dir") {
          e.Type = TRemoteEntry::Kind::Folder;
        } else if (type == "cdir" || type == "pdir") {
          entry = false;  // the folder itself and its parent, not entries of it
        } else if (type.startsWith("os.unix=slink") || type.startsWith("os.unix=symlink")) {
          e.Type = TRemoteEntry::Kind::Link;
          const qsizetype colon = value.indexOf(':');
          if (colon > 0) e.LinkTarget = QString::fromUtf8(value.mid(colon + 1));
        } else {
          e.Type = TRemoteEntry::Kind::Other;
        }
      } else if (name == "size" && allDigits(value, 1, 18)) {
        e.Size = value.toLongLong();
      } else if (name == "modify") {
        e.Modified = mlsdTime(value);
      }
    }
    if (!entry) {
      // The folder and its parent are no fault; facts without "=" are.
      if (known) {
        lastWasEntry = false;
        continue;
      }
      refuseLine(out, lastWasEntry);
      continue;
    }
    if (!known) e.Type = TRemoteEntry::Kind::Other;
    if (!TakeListedName(line.mid(space + 1), e.Name)) {
      ++out.Refused;
      lastWasEntry = false;
      continue;
    }
    out.Entries.append(e);
    lastWasEntry = true;
  }
  return out;
}

namespace {

const char *const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

int monthOf(const QByteArray &token) {
  const QByteArray t = token.toLower();
  for (int m = 0; m < 12; ++m)
    if (t == kMonths[m]) return m + 1;
  return 0;
}

// The words of a line with where each starts, split at runs of spaces.
struct Word {
  QByteArray text;
  qsizetype start = 0;
  qsizetype end = 0;
};

QList<Word> wordsOf(const QByteArray &line) {
  QList<Word> words;
  qsizetype i = 0;
  while (i < line.size()) {
    while (i < line.size() && line.at(i) == ' ') ++i;
    if (i >= line.size()) break;
    const qsizetype start = i;
    while (i < line.size() && line.at(i) != ' ') ++i;
    words.append({line.mid(start, i - start), start, i});
  }
  return words;
}

// A date "ls" gives without its year: the latest one not more than a day
// ahead (a server's clock may run ahead of ours), so 29 February can be
// years back.
QDate yearless(int month, int day, const QDate &today) {
  for (int year = today.year(); year > today.year() - 9; --year) {
    const QDate date(year, month, day);
    if (date.isValid() && date <= today.addDays(1)) return date;
  }
  return {};
}

// "HH:MM", on a 24-hour clock; optionally with "AM"/"PM" (Windows servers).
bool clockTime(QByteArray text, QTime &time) {
  int add = 0;
  const QByteArray upper = text.toUpper();
  if (upper.endsWith("AM") || upper.endsWith("PM")) {
    add = upper.endsWith("PM") ? 12 : 0;
    text.chop(2);
    const qsizetype colon = text.indexOf(':');
    if (colon < 0 || text.left(colon).toInt() > 12) return false;
    if (text.left(colon).toInt() == 12) add -= 12;
  }
  const qsizetype colon = text.indexOf(':');
  if (colon < 1 || !allDigits(text.left(colon), 1, 2) || !allDigits(text.mid(colon + 1), 2, 2)) return false;
  time = QTime(text.left(colon).toInt() + add, text.mid(colon + 1).toInt());
  return time.isValid();
}

// A Unix entry: type and permissions, then somewhere a size, a month, a day
// and a time or a year, and the name after them. The owner and group (one
// or both may be missing, or hold spaces) are not read.
bool unixEntry(const QByteArray &line, const QDateTime &now, TRemoteEntry &e, QByteArray &name) {
  if (line.size() < 10) return false;
  switch (line.at(0)) {
    case '-': e.Type = TRemoteEntry::Kind::File; break;
    case 'd': e.Type = TRemoteEntry::Kind::Folder; break;
    case 'l': e.Type = TRemoteEntry::Kind::Link; break;
    case 'b':
    case 'c':
    case 'p':
    case 's': e.Type = TRemoteEntry::Kind::Other; break;
    default: return false;
  }
  for (int i = 1; i < 10; ++i)
    if (!QByteArray("rwxsStTlL-").contains(line.at(i))) return false;
  const QList<Word> words = wordsOf(line);
  for (qsizetype k = 2; k + 2 < words.size(); ++k) {
    QDate date;
    QTime time(0, 0);
    qsizetype last = k + 2;  // the word before the name
    const int month = monthOf(words[k].text);
    if (month && allDigits(words[k + 1].text, 1, 2)) {
      const int day = words[k + 1].text.toInt();
      const QByteArray &yearOrTime = words[k + 2].text;
      if (allDigits(yearOrTime, 4, 4)) {
        date = QDate(yearOrTime.toInt(), month, day);
      } else if (clockTime(yearOrTime, time)) {
        date = yearless(month, day, now.date());
      }
    } else if (words[k].text.size() == 10 && words[k].text.at(4) == '-' && words[k].text.at(7) == '-') {
      // "2024-01-04 11:36", as ls --time-style=long-iso prints it.
      date = QDate::fromString(QString::fromLatin1(words[k].text), QStringLiteral("yyyy-MM-dd"));
      if (!clockTime(words[k + 1].text, time)) continue;
      last = k + 1;
    } else {
      continue;
    }
    if (!date.isValid() || !allDigits(words[k - 1].text, 1, 18)) continue;
    if (last + 1 >= words.size()) return false;  // no name
    e.Size = words[k - 1].text.toLongLong();
    e.Modified = QDateTime(date, time, Qt::UTC);
    // The name starts one space after the date: a name may begin with
    // spaces of its own.
    name = line.mid(words[last].end + 1);
    if (e.Type == TRemoteEntry::Kind::Link) {
      const qsizetype arrow = name.indexOf(" -> ");
      if (arrow > 0) {
        e.LinkTarget = QString::fromUtf8(name.mid(arrow + 4));
        name = name.left(arrow);
      }
    }
    return true;
  }
  return false;
}

// A Windows (IIS) entry: "01-04-24  11:36AM  <DIR>  name" or a size in place
// of "<DIR>".
bool windowsEntry(const QByteArray &line, TRemoteEntry &e, QByteArray &name) {
  const QList<Word> words = wordsOf(line);
  if (words.size() < 4) return false;
  const QByteArray &d = words[0].text;
  QDate date;
  if (d.size() == 8 && d.at(2) == '-' && d.at(5) == '-') {
    date = QDate::fromString(QString::fromLatin1(d), QStringLiteral("MM-dd-yy"));
    if (date.isValid() && date.year() < 1970) date = date.addYears(100);
  } else if (d.size() == 10 && d.at(4) == '-' && d.at(7) == '-') {
    date = QDate::fromString(QString::fromLatin1(d), QStringLiteral("yyyy-MM-dd"));
  } else if (d.size() == 10 && d.at(2) == '-' && d.at(5) == '-') {
    date = QDate::fromString(QString::fromLatin1(d), QStringLiteral("MM-dd-yyyy"));
  }
  QTime time;
  if (!date.isValid() || !clockTime(words[1].text, time)) return false;
  if (words[2].text.toUpper() == "<DIR>") {
    e.Type = TRemoteEntry::Kind::Folder;
  } else if (allDigits(words[2].text, 1, 18)) {
    e.Type = TRemoteEntry::Kind::File;
    e.Size = words[2].text.toLongLong();
  } else {
    return false;
  }
  e.Modified = QDateTime(date, time, Qt::UTC);
  name = line.mid(words[3].start);
  return true;
}

}  // namespace

TRemoteListing ParseList(const QByteArray &listing, const QDateTime &now) {
  TRemoteListing out;
  bool lastWasEntry = false;
  for (const QByteArray &line : listingLines(listing)) {
    if (line.trimmed().isEmpty()) continue;
    // "total 24" heads what ls prints.
    if (line.startsWith("total ") && allDigits(line.mid(6).trimmed())) continue;
    TRemoteEntry e;
    QByteArray name;
    if (!unixEntry(line, now, e, name) && !windowsEntry(line, e, name)) {
      refuseLine(out, lastWasEntry);
      continue;
    }
    lastWasEntry = false;
    if (name == "." || name == "..") continue;
    if (!TakeListedName(name, e.Name)) {
      ++out.Refused;
      continue;
    }
    out.Entries.append(e);
    lastWasEntry = true;
  }
  return out;
}

}  // namespace vx

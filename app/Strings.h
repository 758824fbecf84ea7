#pragma once

#include <QList>
#include <QString>

namespace vx {

// The program's numbered string table; a missing entry gives empty text.
// Each entry is a message of Qt's translation system: its English text is
// the source, its number the disambiguation (so two entries with the same
// English may read differently in another language), in the context
// kStringContext. LoadStr gives the text in the language the program was
// started in (see app/Translations.h), English when there is none.
QString LoadStr(int id);
bool HasStr(int id);
// The English text of an entry, whatever the language: for the entries
// that are data as well as words (the alignment words written into the
// HTML, the heading sizes and line thicknesses kept in page files, the
// name of "no style"), so a file means the same in every language.
QString SourceStr(int id);

inline constexpr char kStringContext[] = "StringTable";

struct StringEntry {
  int id;
  QString text;  // the English source, escapes resolved
};
// Every entry in the table's order, for the translation tools.
QList<StringEntry> StringTableEntries();

}  // namespace vx

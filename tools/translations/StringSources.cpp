// vx_string_sources OUT ART_JSON: writes the string table and the words
// drawn into the artwork as C++ that lupdate reads (and nothing compiles),
// one QT_TRANSLATE_NOOP a line, so they become messages of the translation
// files like every tr() of the code. The table is read by the program's own
// parser and the lettering by the artwork generator's, so the texts are
// byte for byte what they look up.
#include "Art.h"
#include "app/Strings.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>

#include <cstdio>

namespace {

QByteArray cString(const QString &text) {
  QByteArray out;
  for (const char c : text.toUtf8()) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fputs("usage: vx_string_sources OUT.cpp ART_JSON\n", stderr);
    return 2;
  }
  QByteArray text = "// Made from resources/strings/strings.txt by vx_string_sources, for lupdate.\n";
  for (const vx::StringEntry &e : vx::StringTableEntries())
    text += "QT_TRANSLATE_NOOP3(\"" + QByteArray(vx::kStringContext) + "\", \"" + cString(e.text) + "\", \"" +
            QByteArray::number(e.id) + "\")\n";
  QFile artFile(QString::fromLocal8Bit(argv[2]));
  QJsonObject art = artFile.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(artFile.readAll()).object() : QJsonObject();
  if (art.isEmpty()) {
    std::fprintf(stderr, "vx_string_sources: cannot read %s\n", argv[2]);
    return 1;
  }
  QSet<QString> seen;
  art::forEachLettering(art, [&](const QString &word, const QString &where) {
    if (!seen.contains(where + QLatin1Char('\n') + word))
      text += "QT_TRANSLATE_NOOP3(\"" + QByteArray(art::kLetteringContext) + "\", \"" + cString(word) + "\", \"" +
              cString(where) + "\")\n";
    seen.insert(where + QLatin1Char('\n') + word);
    return word;
  });
  QSaveFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
    std::fprintf(stderr, "vx_string_sources: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

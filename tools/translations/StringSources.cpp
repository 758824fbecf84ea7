// vx_string_sources OUT: writes the string table as C++ that lupdate reads
// (and nothing compiles), one QT_TRANSLATE_NOOP3 a line, so the table's
// entries become messages of the translation files like every tr() of the
// code. The table is read by the program's own parser, so the texts are
// byte for byte what LoadStr looks up.
#include "app/Strings.h"

#include <QCoreApplication>
#include <QSaveFile>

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
  if (argc != 2) {
    std::fputs("usage: vx_string_sources OUT.cpp\n", stderr);
    return 2;
  }
  QByteArray text = "// Made from resources/strings/strings.txt by vx_string_sources, for lupdate.\n";
  for (const vx::StringEntry &e : vx::StringTableEntries())
    text += "QT_TRANSLATE_NOOP3(\"" + QByteArray(vx::kStringContext) + "\", \"" + cString(e.text) + "\", \"" +
            QByteArray::number(e.id) + "\")\n";
  QSaveFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
    std::fprintf(stderr, "vx_string_sources: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

// vxexpress-cli: reads page documents, prints their HTML and resources, and
// uploads pages, through the same code as the program.
#include "tools/cli/Command.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace vx::cli {

namespace {
std::vector<const CliCommand *> &commands() {
  static std::vector<const CliCommand *> list;
  return list;
}
}  // namespace

CliCommand::CliCommand(const char *n, const char *u, CommandFn r) : name(n), usage(u), run(r) {
  commands().push_back(this);
}

void PrintError(const QString &line) {
  std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
}

void DrawProgressLine(const QString &text) {
  std::fputs((QStringLiteral("\r\033[K") + text).toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
}

void ClearProgressLine() {
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
}

void PrintUsage(const CliCommand &command) {
  PrintError(QStringLiteral("usage: vxexpress-cli ") + QLatin1String(command.usage));
}

}  // namespace vx::cli

int main(int argc, char **argv) {
  using namespace vx::cli;
  // No command draws anything, so a core application serves: it needs no
  // display and no desktop session, and says nothing on standard error of
  // its own. (A command that came to render pictures would need a GUI
  // application on the offscreen platform, with a private runtime folder
  // so it stays quiet.)
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Vornix Express"));
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  if (!args.isEmpty()) {
    const QString name = args.takeFirst();
    for (const CliCommand *c : commands())
      if (name == QLatin1String(c->name)) return c->run(args);
    PrintError(QStringLiteral("vxexpress-cli: unknown command: ") + name);
  }
  PrintError(QStringLiteral("usage: vxexpress-cli COMMAND [ARGS]; commands:"));
  for (const CliCommand *c : commands()) PrintError(QStringLiteral("  ") + QLatin1String(c->usage));
  return 2;
}

// vxexpress-cli: reads page documents, prints their HTML and resources, and
// uploads pages, through the same code as the program.
#include "tools/cli/Command.h"

#include "app/Translations.h"
#include "net/ServerText.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

QString TerminalText(const QString &text) { return EscapeControls(text); }

void PrintError(const QString &line) {
  std::fputs((TerminalText(line) + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
}

namespace {
bool writeLine(const QString &escaped) {
  const QByteArray bytes = (escaped + QLatin1Char('\n')).toLocal8Bit();
  const size_t n = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  return std::fflush(stdout) == 0 && n == static_cast<size_t>(bytes.size());
}
}  // namespace

bool PrintLine(const QString &line) { return writeLine(TerminalText(line)); }

bool PrintLine(const QStringList &fields) {
  QStringList shown;
  shown.reserve(fields.size());
  for (const QString &f : fields) shown.append(TerminalText(f));
  return writeLine(shown.join(QLatin1Char('\t')));
}

void DrawProgressLine(const QString &text) {
  std::fputs((QStringLiteral("\r\033[K") + TerminalText(text)).toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
}

void ClearProgressLine() {
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
}

std::optional<QString> ReadPasswordFile(const QString &file, const QString &command) {
  const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    PrintError(command + CommandLine::tr(": cannot read the password file %1").arg(file));
    return std::nullopt;
  }
  // Checked on the file opened, so what is read is what was checked.
  QString refused;
  if (st.st_uid != ::geteuid())
    refused = CommandLine::tr(": the password file %1 belongs to another user; use a file of your own").arg(file);
  else if ((st.st_mode & 077) != 0)
    refused = CommandLine::tr(": the password file %1 is open to other users (mode %2); make it yours alone with "
                              "chmod 600 %1")
                  .arg(file, QString::number(st.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0')));
  if (!refused.isEmpty()) {
    ::close(fd);
    PrintError(command + refused);
    return std::nullopt;
  }
  QFile f;
  if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    PrintError(command + CommandLine::tr(": cannot read the password file %1").arg(file));
    return std::nullopt;
  }
  return QString::fromUtf8(f.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
}

void PrintUsage(const CliCommand &command) {
  PrintError(CommandLine::tr("usage: vxexpress-cli %1").arg(QLatin1String(command.usage)));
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
  vx::InstallTranslations();
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  if (!args.isEmpty()) {
    const QString name = args.takeFirst();
    for (const CliCommand *c : commands())
      if (name == QLatin1String(c->name)) return c->run(args);
    PrintError(CommandLine::tr("vxexpress-cli: unknown command: %1").arg(name));
  }
  PrintError(CommandLine::tr("usage: vxexpress-cli COMMAND [ARGS]; commands:"));
  for (const CliCommand *c : commands()) PrintError(QStringLiteral("  ") + QLatin1String(c->usage));
  return 2;
}

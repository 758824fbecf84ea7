#pragma once

// Subcommands of vxexpress-cli. Each lives in its own source file and
// registers itself with a static CliCommand object:
//
//   static const vx::cli::CliCommand html{"html", "html PAGE [--no-logo]", runHtml};
//
// A subcommand returns the exit status: 0 success, 1 the job failed (after a
// one-line message on standard error), 2 a usage error, 3 the job was done but
// its check afterwards found a problem.

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The command line's texts, in the user's language: CommandLine::tr("...").
// Words a script reads (the commands, their options, JSON keys, the tab-
// separated fields of a listing, "[kind]" of a finding) stay as they are.
struct CommandLine {
  Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

namespace vx::cli {

using CommandFn = int (*)(const QStringList &args);

struct CliCommand {
  CliCommand(const char *name, const char *usage, CommandFn run);
  const char *name;
  const char *usage;
  CommandFn run;
};

// Every line a command prints goes through TerminalText: a control
// character (C0, DEL, C1) that came from outside (a server's words, a web
// server's reason phrase, a file name a page gives, an entry's name) is
// shown as a \xHH escape and a backslash as "\\", so nothing printed can
// retitle or clear the terminal, move its cursor, or forge a line.
QString TerminalText(const QString &text);

// Standard error and output, unbuffered enough for a terminal, each line
// through TerminalText. PrintLine's fields are escaped one by one and
// joined by tabs; false when the line could not be written.
void PrintError(const QString &line);
bool PrintLine(const QString &line);
bool PrintLine(const QStringList &fields);
void PrintUsage(const CliCommand &command);

// The password in the first line of `file`, without its line end. Like ssh
// with a key, it refuses a file that other users may read or write, or
// that belongs to someone else: nullopt, after a line saying so (`command`
// begins it: "vxexpress-cli put").
std::optional<QString> ReadPasswordFile(const QString &file, const QString &command);
// SIGINT and SIGTERM end an upload the way Cancel does, for as long as one
// of these lives: `onSignal` runs from the event loop (the handler only
// writes to a pipe). A second signal ends the program at once.
class SignalWatch {
 public:
  explicit SignalWatch(std::function<void()> onSignal);
  ~SignalWatch();
  SignalWatch(const SignalWatch &) = delete;
  SignalWatch &operator=(const SignalWatch &) = delete;
  // The signal that arrived, or 0.
  static int caught();

 private:
  struct Pipe;
  std::unique_ptr<Pipe> m_pipe;
};

// A progress line on a terminal's error stream, drawn over in place
// (`text` without a line end) and cleared before other output.
void DrawProgressLine(const QString &text);
void ClearProgressLine();

// The answer of an asynchronous job: `start` begins it with a context that
// lives until it answers, and the event loop runs until then.
template <typename T>
T Await(const std::function<void(QObject *context, std::function<void(const T &)> answer)> &start) {
  QObject context;
  std::optional<T> answer;
  start(&context, [&answer](const T &a) {
    answer = a;
    QCoreApplication::exit(0);
  });
  while (!answer) QCoreApplication::exec();
  return *answer;
}

}  // namespace vx::cli

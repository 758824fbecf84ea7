#pragma once

// Subcommands of vxexpress-cli. Each lives in its own source file and
// registers itself with a static CliCommand object:
//
//   static const vx::cli::CliCommand html{"html", "html PAGE [--no-logo]", runHtml};
//
// A subcommand returns the exit status: 0 success, 1 the job failed (after a
// one-line message on standard error), 2 a usage error, 3 the job was done but
// its check afterwards found a problem.

#include <QStringList>

namespace vx::cli {

using CommandFn = int (*)(const QStringList &args);

struct CliCommand {
  CliCommand(const char *name, const char *usage, CommandFn run);
  const char *name;
  const char *usage;
  CommandFn run;
};

// Standard error and output, unbuffered enough for a terminal.
void PrintError(const QString &line);
void PrintUsage(const CliCommand &command);
// A progress line on a terminal's error stream, drawn over in place
// (`text` without a line end) and cleared before other output.
void DrawProgressLine(const QString &text);
void ClearProgressLine();

}  // namespace vx::cli

// vxexpress-cli version: which program this tool belongs to.
#include "tools/cli/Command.h"

#include <QTextStream>

namespace {

int runVersion(const QStringList &args) {
  if (!args.isEmpty()) return 2;
  QTextStream(stdout) << "vxexpress-cli (Vornix Express) 1.5\n";
  return 0;
}

const vx::cli::CliCommand version{"version", "version", runVersion};

}  // namespace

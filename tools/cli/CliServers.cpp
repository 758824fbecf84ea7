// vxexpress-cli servers: the server list as the send step offers it.
#include "tools/cli/Command.h"

#include "publish/ServerList.h"

#include <QTextStream>

namespace {

int runServers(const QStringList &args) {
  if (!args.isEmpty()) {
    vx::cli::PrintError(QStringLiteral("usage: vxexpress-cli servers"));
    return 2;
  }
  vx::TServerList list;
  list.LoadServerList();
  QTextStream out(stdout);
  // One entry a line, tab-separated, never with its password.
  for (int i : list.NamedRows()) {
    const vx::tWWWServerType &e = list.ServerList[i];
    out << e.Name << '\t' << e.Address << '\t' << e.Directory << '\t' << e.UserName << '\t'
        << (e.FlatDir ? "flat" : "folders") << '\n';
  }
  out.flush();
  return 0;
}

const vx::cli::CliCommand servers{"servers", "servers (name, address, directory, user, flat or folders)",
                                  runServers};

}  // namespace

// vxexpress-cli servers: the server list as the send step offers it.
#include "tools/cli/Command.h"

#include "platform/UserProtection.h"

#include "publish/ServerList.h"
#include "publish/ServerPasswords.h"


namespace {

int runServers(const QStringList &args) {
  // Reading the list opens its sealed passwords.
  vx::UserProtection::KeepSecretsOutOfCoreDumps();
  if (!args.isEmpty()) {
    vx::cli::PrintError(CommandLine::tr("usage: vxexpress-cli servers"));
    return 2;
  }
  vx::TServerList list;
  list.LoadServerList();
  // One entry a line, tab-separated, never with its password but with where
  // it is kept. Names come from the settings file, which another program
  // may have written.
  for (int i : list.NamedRows()) {
    const vx::tWWWServerType &e = list.ServerList[i];
    if (!vx::cli::PrintLine(QStringList{e.Name, e.Address, e.Directory, e.UserName,
                                        QLatin1String(e.FlatDir ? "flat" : "folders"),
                                        vx::PasswordPlaceName(vx::PasswordPlaceOf(e))})) {
      vx::cli::PrintError(CommandLine::tr("cannot write the output"));
      return 1;
    }
  }
  return 0;
}

const vx::cli::CliCommand servers{"servers", "servers (name, address, directory, user, flat or folders, where the password is kept: keyring, sealed or none)",
                                  runServers};

}  // namespace

// vxexpress-cli set-server: adds an entry to the server list, or changes the
// entry of that name, as the server wizard would; the password goes into the
// desktop's keyring, or sealed into the settings file without one.
// scripts/demo-server uses it for its entry.
#include "tools/cli/Command.h"

#include "platform/UserProtection.h"

#include "publish/ServerList.h"
#include "publish/ServerPasswords.h"

#include <QMap>

#include <algorithm>

namespace {

using namespace vx;
using vx::cli::PrintError;

constexpr char kUsage[] =
    "set-server NAME --address HOST[:PORT] [--user U] [--password-env VAR] [--directory D] [--url URL] [--isp PRESET]";

int usage() {
  PrintError(QStringLiteral("usage: vxexpress-cli ") + QLatin1String(kUsage));
  return 2;
}

int runSetServer(const QStringList &args) {
  // Passwords come in through the environment, a file or the store.
  vx::UserProtection::KeepSecretsOutOfCoreDumps();
  if (args.isEmpty() || args.first().startsWith(QLatin1String("--"))) return usage();
  const QString name = args.first();
  // Each option given replaces that field; the others keep what the entry
  // had. An option may be given as empty text (--directory "").
  static const QStringList options{"--address", "--user", "--password-env", "--directory", "--url", "--isp"};
  QMap<QString, QString> given;
  for (qsizetype i = 1; i < args.size(); i += 2) {
    const QString &a = args.at(i);
    if (a == QLatin1String("--password")) {
      PrintError(QStringLiteral("vxexpress-cli set-server: a password is never taken from the command line; "
                                "use --password-env VAR"));
      return 2;
    }
    if (!options.contains(a) || given.contains(a) || i + 1 >= args.size()) return usage();
    given.insert(a, args.at(i + 1));
  }

  TServerList list;
  list.LoadServerList();
  auto it = std::find_if(list.ServerList.begin(), list.ServerList.end(),
                         [&](const tWWWServerType &e) { return e.Name.compare(name, Qt::CaseInsensitive) == 0; });
  const bool adding = it == list.ServerList.end();
  if (adding && !given.contains(QStringLiteral("--address"))) {
    PrintError(QStringLiteral("vxexpress-cli set-server: a new entry needs --address"));
    return 2;
  }
  if (adding) {
    list.ServerList.append(tWWWServerType{});
    it = list.ServerList.end() - 1;
    it->Name = name;
  }
  tWWWServerType &e = *it;
  if (given.contains(QStringLiteral("--password-env"))) {
    const QByteArray var = given.value(QStringLiteral("--password-env")).toLocal8Bit();
    if (var.isEmpty() || !qEnvironmentVariableIsSet(var.constData())) {
      PrintError(QStringLiteral("vxexpress-cli set-server: the environment variable ") + QString::fromLocal8Bit(var) +
                 QStringLiteral(" is not set"));
      return 2;
    }
    e.Password = qEnvironmentVariable(var.constData());
    e.UnopenedPassword.clear();
  }
  const auto take = [&](const char *option, QString &field) {
    const QString key = QLatin1String(option);
    if (given.contains(key)) field = given.value(key);
  };
  take("--address", e.Address);
  take("--user", e.UserName);
  take("--directory", e.Directory);
  take("--url", e.URL);
  take("--isp", e.ISP);
  // The password goes into the keyring when one runs; the user is told
  // once where passwords are kept.
  const TListSaved saved = vx::cli::Await<TListSaved>([&](QObject *context, std::function<void(const TListSaved &)> answer) {
    SaveServerListKeepingPasswords(list, context, answer);
  });
  if (!saved.Saved) {
    // A password is never stored in clear, nor in place of one it could
    // not seal.
    if (!e.Password.isEmpty() && StoredPasswordValue(e.Password).isEmpty()) {
      const QString key = KeyProblemText();
      PrintError(QStringLiteral("vxexpress-cli set-server: the password cannot be sealed, so nothing was stored: ") +
                 (key.isEmpty() ? QStringLiteral("this user's key cannot be made or read") : key));
    } else {
      PrintError(QStringLiteral("vxexpress-cli set-server: the server list could not be written"));
    }
    return 1;
  }
  for (const QString &told : {saved.Problem, saved.Notice})
    if (!told.isEmpty()) PrintError(QStringLiteral("vxexpress-cli set-server: ") + told);
  vx::cli::PrintLine((adding ? QStringLiteral("added ") : QStringLiteral("changed ")) + e.Name);
  return 0;
}

// The constructor adds this object to the command list before main() runs, and main() finds it
// there by name.
const vx::cli::CliCommand setServer{"set-server", kUsage, runSetServer};

}  // namespace

#pragma once

// Where a Git repository is, as the user types it or a host shows it:
//
//   git@github.com:user/site.git          ssh, in scp's short form
//   ssh://git@host:2222/srv/site.git      ssh
//   https://codeberg.org/user/pages.git   https (http too, over a network
//                                          the user trusts)
//   /srv/git/site.git, file:///srv/...    a folder on this computer

#include <QString>

namespace vx {

struct GitAddress {
  enum class Kind { Invalid, Local, Ssh, Https, Http };
  Kind kind = Kind::Invalid;
  QString host;
  quint16 port = 0;  // 0: the protocol's own
  QString user;      // from the address ("git" of git@github.com)
  // The repository's path: for ssh as the server's shell is to take it
  // ("user/site.git" relative to the account's home in the short form),
  // for http the address's path, for a folder its absolute path.
  QString path;

  bool valid() const { return kind != Kind::Invalid; }
  // The address as given back to libgit2 and to the user.
  QString text;
};

GitAddress ParseGitAddress(const QString &text);

// The command an SSH server runs for a Git service on `path`, quoted as Git
// quotes it for the server's shell ("git-receive-pack 'user/site.git'").
QString GitSshCommand(const QString &service, const QString &path);

}  // namespace vx

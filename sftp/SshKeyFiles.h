#pragma once

// The user's own SSH key files, looked for where ssh looks by default.

#include "sftp/KnownHosts.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vx {

struct SshKeyFile {
  QString privatePath;  // ~/.ssh/id_ed25519
  QString publicPath;   // its ".pub" beside it, or empty when there is none
  SshPublicKey publicKey;  // from the .pub file; null without one
  bool encrypted = false;  // a passphrase is needed to use it
  bool rsa = false;        // by its .pub, or without one by its name
};

// ~/.ssh, from $HOME.
QString DefaultSshFolder();

// id_ed25519, id_ecdsa and id_rsa in `folder`, in that order, those that
// exist as regular files.
QList<SshKeyFile> FindKeyFiles(const QString &folder);

// The parts of a key file in OpenSSH's own format ("openssh-key-v1"),
// which holds one key; `ok` false for any other text.
struct OpenSshKeyParts {
  QByteArray cipher;      // "none" when there is no passphrase
  QByteArray kdf;         // "bcrypt"
  QByteArray kdfOptions;  // its salt and rounds
  QByteArray secret;      // the private part, encrypted unless "none"
  bool ok = false;
};
OpenSshKeyParts SplitOpenSshKey(const QByteArray &text);

// Whether a private key file's text is protected by a passphrase: the
// OpenSSH format with a cipher other than "none", or a PEM file marked
// encrypted.
bool PrivateKeyIsEncrypted(const QByteArray &text);

}  // namespace vx

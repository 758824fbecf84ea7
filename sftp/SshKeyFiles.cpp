#include "sftp/SshKeyFiles.h"

#include "sftp/SftpPacket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx {

namespace {

// A private key file is a few kilobytes; anything much larger is not one.
constexpr qint64 kMaxKeyFileBytes = 256 * 1024;

QByteArray readSmallFile(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxKeyFileBytes) return {};
  return f.read(kMaxKeyFileBytes);
}

}  // namespace

QString DefaultSshFolder() { return QDir::homePath() + QStringLiteral("/.ssh"); }

OpenSshKeyParts SplitOpenSshKey(const QByteArray &text) {
  static const QByteArray begin = "-----BEGIN OPENSSH PRIVATE KEY-----";
  static const QByteArray end = "-----END OPENSSH PRIVATE KEY-----";
  static const QByteArray magic("openssh-key-v1\0", 15);
  OpenSshKeyParts parts;
  const qsizetype at = text.indexOf(begin);
  const qsizetype to = at < 0 ? -1 : text.indexOf(end, at);
  if (to < 0) return parts;
  const qsizetype from = at + begin.size();
  QByteArray body = QByteArray::fromBase64(text.mid(from, to - from).simplified().replace(' ', ""));
  if (!body.startsWith(magic)) return parts;
  sftp::PacketReader r(body);
  r.skip(magic.size());
  parts.cipher = r.string();
  parts.kdf = r.string();
  parts.kdfOptions = r.string();
  const quint32 keys = r.u32();
  r.string();  // the public key
  parts.secret = r.string();
  body.fill('\0');
  parts.ok = r.ok() && keys == 1;
  return parts;
}

bool PrivateKeyIsEncrypted(const QByteArray &text) {
  if (text.contains("-----BEGIN OPENSSH PRIVATE KEY-----")) {
    const OpenSshKeyParts parts = SplitOpenSshKey(text);
    return parts.ok && parts.cipher != "none";
  }
  return text.contains("-----BEGIN ENCRYPTED PRIVATE KEY-----") || text.contains("Proc-Type: 4,ENCRYPTED");
}

QList<SshKeyFile> FindKeyFiles(const QString &folder) {
  QList<SshKeyFile> keys;
  for (const char *name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
    SshKeyFile key;
    key.privatePath = folder + QLatin1Char('/') + QLatin1String(name);
    if (!QFileInfo(key.privatePath).isFile()) continue;
    key.encrypted = PrivateKeyIsEncrypted(readSmallFile(key.privatePath));
    const QString pub = key.privatePath + QStringLiteral(".pub");
    if (QFileInfo(pub).isFile()) {
      key.publicKey = SshPublicKey::fromLine(readSmallFile(pub));
      if (!key.publicKey.isNull()) key.publicPath = pub;
    }
    key.rsa = key.publicKey.isNull() ? QLatin1String(name) == QLatin1String("id_rsa")
                                     : key.publicKey.type() == QLatin1String("ssh-rsa");
    keys.append(key);
  }
  return keys;
}

}  // namespace vx

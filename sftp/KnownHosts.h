#pragma once

// The hosts the user has met before and their keys, as OpenSSH keeps them in
// ~/.ssh/known_hosts, so a server trusted with ssh is trusted here and the
// other way round.
//
// Lines are "[marker] patterns keytype base64-key [comment]". Patterns are
// comma-separated host names with * and ? wildcards, "!" for a name that
// must not match, "[host]:port" for a port other than 22, or a hashed name
// "|1|salt|hash". The marker "@revoked" names a key that is never to be
// accepted; "@cert-authority" lines are about certificates, which this
// program does not use, and are passed over. A line that cannot be read is
// passed over too, never the rest of the file.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vx {

// An SSH public key as the server sends it: its wire form ("blob"), which
// starts with the key's type name.
struct SshPublicKey {
  QByteArray blob;

  bool isNull() const { return blob.isEmpty(); }
  // "ssh-ed25519", "ecdsa-sha2-nistp256", "ssh-rsa"...; empty when the blob
  // is damaged.
  QString type() const;
  // As OpenSSH names it in messages: "ED25519", "ECDSA", "RSA"...
  QString typeLabel() const;
  // As OpenSSH prints it: "SHA256:" and the unpadded base64 of the hash.
  QString fingerprint() const;
  // Whether a text is a fingerprint in that form (as typed to trust one).
  static bool IsFingerprint(const QString &text);
  // "type base64", as a known_hosts or authorized_keys line holds it.
  QString line() const;
  // Reads "type base64 [comment]" (a .pub file, or the end of a known_hosts
  // line); null when it is not one.
  static SshPublicKey fromLine(const QByteArray &line);
};

class KnownHosts {
 public:
  enum class Verdict {
    Unknown,  // no key of this host is known
    Known,    // this key is the host's
    Changed,  // the host is known with another key of the same type
    Revoked,  // this key is marked revoked
  };
  struct Result {
    Verdict verdict = Verdict::Unknown;
    QString file;  // where the deciding line is
    int line = 0;  // its number, from 1
  };

  // Reads one file; a missing file adds nothing. May be called for several
  // files (the user's and the system's).
  void addFile(const QString &path);
  // Lines as a file would hold them (for tests and for files read already).
  void addText(const QByteArray &text, const QString &path);

  // The name OpenSSH looks a host up by: "host" on port 22, "[host]:port" on
  // any other, in lower case.
  static QString lookupName(const QString &host, quint16 port);
  // The host as the user is shown it: "host" on port 22, "host:port" on any
  // other ("[::1]:port" for an IPv6 address).
  static QString displayName(const QString &host, quint16 port);

  Result check(const QString &host, quint16 port, const SshPublicKey &key) const;
  // The key types known for the host, in file order, without repeats.
  QStringList knownTypes(const QString &host, quint16 port) const;

  // Appends a line for the host and key to `path`, with the host name
  // hashed as OpenSSH's HashKnownHosts does, creating the file (and its
  // folder, private to the user) when missing. False with the reason.
  static bool append(const QString &path, const QString &host, quint16 port, const SshPublicKey &key, QString &why);

  // Whether `pattern` (one entry of a line's list, without "!") names
  // `name`; hashed entries are compared by their hash.
  static bool patternMatches(const QString &pattern, const QString &name);

 private:
  struct Entry {
    bool revoked = false;
    QStringList patterns;
    QString type;
    QByteArray blob;
    QString file;
    int line = 0;
  };
  bool hostMatches(const Entry &e, const QString &name) const;

  QList<Entry> m_entries;
};

}  // namespace vx

#pragma once

// Secrets at rest, readable only by the user who stored them: AES-256-GCM
// under a random 256-bit key kept in a file of this user's configuration
// folder, readable and writable by its owner only, made on first use.
//
// A protected text is the marker "vxp1:" followed by base64 of the 12-byte
// nonce, the cipher text and the 16-byte tag. Opening fails (and says so)
// for a value sealed under another key, a damaged value and a missing key;
// it never gives wrong text.

#include <QByteArray>
#include <QString>

#include <optional>

namespace vx::UserProtection {

// $XDG_CONFIG_HOME/Vantrel/key (~/.config when unset).
QString keyFilePath();

// The marker of a protected text.
inline constexpr char kMarker[] = "vxp1:";
bool isProtectedText(const QString &text);

// What the key file is, as seen before it is used.
struct KeyFileState {
  enum class Kind {
    Ok,          // a key of this user's
    Missing,     // none yet: the first sealing makes one
    Damaged,     // a file of this user's that is no key (cut short, say)
    Folder,      // a folder, or anything else that is no regular file
    Link,        // a symbolic link, which is never followed
    NotOurs,     // a file of another user's
    Unreadable,  // it could not be opened or read (`error`)
  };
  Kind kind = Kind::Missing;
  qint64 size = 0;  // of a damaged one
  int error = 0;    // errno, for an unreadable one
};
KeyFileState keyFileState();

// A key file that is there but is no key: by default it is left alone, as
// what it sealed may yet be opened once the right key is put back; the
// caller that knows nothing needs it any more may have it replaced (it is
// kept beside itself as "key.bad").
enum class DamagedKey { Keep, Replace };

// The text sealed under this user's key (the key is made when there is none
// yet); nothing when no key could be read or made.
std::optional<QString> protectText(const QString &clear, DamagedKey damaged = DamagedKey::Keep);
// The clear text of a protected text; nothing when it is not in the
// protected form, is damaged, or was sealed under another key.
std::optional<QString> unprotectText(const QString &text);

// From now on this process leaves no core file and cannot be attached to
// by a debugger of the same user: a crash while a password is held in
// clear must not write it to the disk. For the programs, before they read
// their first password.
void KeepSecretsOutOfCoreDumps();

}  // namespace vx::UserProtection

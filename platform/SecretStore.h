#pragma once

// The desktop's keyring, where the secrets the user asks us to keep live
// (the passwords of server entries, the passphrases of SSH keys, access
// tokens): the Secret Service (GNOME Keyring, KeePassXC, ...) or KWallet,
// reached through QtKeychain, under the service "Vornix Express" and the
// names the callers give their secrets ("server/...", "passphrase/...").
//
// Every call is asynchronous: a locked keyring is first unlocked, which the
// desktop asks the user, and that takes as long as the user takes. Each
// call answers exactly once to its `done`, from the event loop and never
// from within the call itself, unless `context` is gone by then (the answer
// is dropped then). Nothing here waits or runs an event loop of its own.

#include <QString>

#include <functional>

class QObject;

namespace vx::SecretStore {

enum class Status {
  Ok,         // done; a read's secret is in `secret`
  NotFound,   // the keyring holds nothing under that name
  Refused,    // the keyring is locked and was not unlocked: the user said no
  NoKeyring,  // no keyring runs on this desktop, nor would the session start one
  Failed,     // the keyring answered with an error (`detail`, its words)
};

struct Result {
  Status status = Status::Failed;
  QString secret;
  QString detail;
};
using Done = std::function<void(const Result &result)>;

// The service name the secrets are kept under.
inline constexpr char kService[] = "Vornix Express";

// Whether a keyring runs on the session bus (or would be started by it).
void Probe(QObject *context, std::function<void(bool running)> done);
void Read(const QString &name, QObject *context, Done done);
// Replaces what is kept under `name`.
void Write(const QString &name, const QString &secret, QObject *context, Done done);
// Nothing kept under `name` afterwards; a name that held nothing is Ok.
void Remove(const QString &name, QObject *context, Done done);

}  // namespace vx::SecretStore

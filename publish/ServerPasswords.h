#pragma once

// Where the passwords of the server list are kept. With a keyring running
// (SecretStore), an entry's password lives there, under the name its key's
// "KeyringItem" gives, and the key's "Password" stays empty, which copies of
// the program that know no keyring read as no password (they ask for it).
// Without a keyring the password is sealed in the settings file, as it is
// while a keyring stays locked or refuses it. A password kept in the file
// moves into the keyring the first time it is used, or the list saved, with
// a keyring running.
//
// Everything that may meet the keyring is asynchronous and answers later,
// from the event loop, to `done` while `context` lives: an upload or a save
// goes on from there.

#include "publish/ServerList.h"

#include <QHash>
#include <QString>

#include <functional>

class QObject;

namespace vx {

enum class PasswordPlace { None, Keyring, SealedFile };
PasswordPlace PasswordPlaceOf(const tWWWServerType &entry);
// "keyring", "sealed" or "none", for the command line.
QString PasswordPlaceName(PasswordPlace place);

// What the user is told of where passwords are kept: the text the first
// time one goes to `place`, and again only when the place changes (the
// setting General\PasswordsKept remembers); empty otherwise.
QString PasswordPlaceNotice(PasswordPlace place);

// A keyring name of its own for the password of the entry `entryName`: the
// entry may be renamed later, and another entry take its old name.
QString NewKeyringItem(const QString &entryName);

// The password one upload of an entry uses.
struct TEntryPassword {
  QString Password;     // empty: asked for as for an entry that keeps none
  QString Problem;      // why the keyring's could not be had, told before asking
  QString KeyringItem;  // where the entry's password is kept now
  QString Notice;       // PasswordPlaceNotice, when a password moved
  bool KeyringRuns = false;
};
// Reads the keyring's password of an entry that keeps it there, and moves
// one kept in the settings file into the keyring when one runs.
void ReadyEntryPassword(const tWWWServerType &entry, QObject *context,
                        std::function<void(const TEntryPassword &)> done);

// A save of the whole list, the keyring's part done first.
struct TListSaved {
  bool Saved = false;
  QString Problem;  // passwords the keyring refused: kept sealed instead
  QString Notice;   // PasswordPlaceNotice
};
// SaveServerList for `list`, each password it holds in memory going into
// the keyring first when one runs (and then no longer held in memory), and
// sealed in the file where none runs or it refuses; what the keyring kept
// for entries no longer in the list goes. `list` must live until `done`.
void SaveServerListKeepingPasswords(TServerList &list, QObject *context, std::function<void(const TListSaved &)> done);

}  // namespace vx

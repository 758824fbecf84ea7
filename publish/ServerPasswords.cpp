/*
 * Moves server passwords out of memory and the settings file into the keyring, reads them back for
 * an upload, and words what the user is told. Both asynchronous functions first probe the keyring
 * and chain every later step inside the callback before it, so `done` comes last. An upload deals
 * with one password; a save writes each password in turn, saves the list, then removes the items
 * it dropped. The order matters throughout: an entry is pointed at a keyring item only after the
 * keyring has accepted the password.
 */
#include "publish/ServerPasswords.h"

#include "app/Settings.h"
#include "app/Strings.h"
#include "platform/Registry.h"
#include "platform/SecretStore.h"
#include "platform/UserProtection.h"

#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <memory>

namespace vx {

namespace {

using SecretStore::Status;

const QString kGeneral = QStringLiteral("General");
const QString kPasswordsKept = QStringLiteral("PasswordsKept");

// Runs step(0), step(1), ... step(count - 1), each once the one before has
// called its `next`, then `finished`; all of it while `context` lives.
class InTurn final : public std::enable_shared_from_this<InTurn> {
 public:
  using Step = std::function<void(int index, std::function<void()> next)>;
  static void run(int count, QObject *context, Step step, std::function<void()> finished) {
    // Shared ownership keeps the chain alive between steps: each `next` holds a reference, so the
    // object goes once no step still has one.
    auto turns = std::make_shared<InTurn>();
    turns->m_count = count;
    turns->m_guard = context;
    turns->m_step = std::move(step);
    turns->m_finished = std::move(finished);
    turns->go(0);
  }

 private:
  void go(int i) {
    // With the context gone the chain just stops, and `finished` is not called either.
    if (!m_guard) return;
    // A count of 0 lands here at once, so `finished` then runs inside run() itself.
    if (i >= m_count) {
      m_finished();
      return;
    }
    m_step(i, [self = shared_from_this(), i] { self->go(i + 1); });
  }

  int m_count = 0;
  QPointer<QObject> m_guard;
  Step m_step;
  std::function<void()> m_finished;
};

QString problemOf(Status status, const QString &detail) {
  switch (status) {
    case Status::Ok: return {};
    case Status::Refused: return LoadStr(382);
    case Status::NoKeyring: return LoadStr(383);
    case Status::NotFound: return LoadStr(384);
    // A failure shares the last text, the one that carries the keyring's own detail.
    case Status::Failed: break;
  }
  return LoadStr(385).arg(detail);
}

}  // namespace

PasswordPlace PasswordPlaceOf(const tWWWServerType &e) {
  // A password in the file or in memory wins over a keyring name: an entry that has both counts as
  // SealedFile.
  if (!e.Password.isEmpty() || !e.UnopenedPassword.isEmpty()) return PasswordPlace::SealedFile;
  return e.KeyringItem.isEmpty() ? PasswordPlace::None : PasswordPlace::Keyring;
}

QString PasswordPlaceName(PasswordPlace place) {
  switch (place) {
    case PasswordPlace::Keyring: return QStringLiteral("keyring");
    case PasswordPlace::SealedFile: return QStringLiteral("sealed");
    case PasswordPlace::None: break;
  }
  return QStringLiteral("none");
}

QString PasswordPlaceNotice(PasswordPlace place) {
  // None returns before the setting is touched, so an entry without a password does not make the
  // next notice appear again.
  if (place == PasswordPlace::None) return {};
  const QString name = PasswordPlaceName(place);
  if (ReadSettingText(kGeneral, kPasswordsKept).value_or(QString()) == name) return {};
  // Remembered before the text is returned, so it is given once per change: keyring, keyring,
  // sealed gives a text, nothing, then a text.
  WriteSetting(kGeneral, kPasswordsKept, name);
  if (place == PasswordPlace::Keyring) return LoadStr(380);
  return LoadStr(381).arg(Registry::defaultFilePath(), UserProtection::keyFilePath());
}

QString NewKeyringItem(const QString &entryName) {
  // The random part is padded to eight hex digits: entry "Home" with the number 0x1f gives
  // "server/Home/0000001f".
  return QStringLiteral("server/%1/%2").arg(entryName).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

void ReadyEntryPassword(const tWWWServerType &entry, QObject *context,
                        std::function<void(const TEntryPassword &)> done) {
  // The entry is captured by copy, as the answer comes after the caller's reference may have
  // ended.
  SecretStore::Probe(context, [entry, context, done](bool running) {
    TEntryPassword ready;
    ready.Password = entry.Password;
    ready.KeyringItem = entry.KeyringItem;
    ready.KeyringRuns = running;
    // An entry with a password in hand skips the read, even if it also names a keyring item.
    if (entry.Password.isEmpty() && !entry.KeyringItem.isEmpty()) {
      SecretStore::Read(entry.KeyringItem, context, [ready, done](const SecretStore::Result &r) mutable {
        ready.Password = r.secret;
        // Empty when the read went well; otherwise the password stays unfilled and this text says
        // why.
        ready.Problem = problemOf(r.status, r.detail);
        done(ready);
      });
      return;
    }
    // Only a password the settings file holds for this entry moves: one
    // given for this upload alone (typed, from a script) stays where it is.
    const tWWWServerType stored = TServerList::ReadServerEntry(entry.Name);
    // Both the password and the item must match the stored entry, or an entry edited elsewhere
    // would be marked with the wrong password.
    if (!running || entry.Password.isEmpty() || stored.Password != entry.Password ||
        stored.KeyringItem != entry.KeyringItem) {
      done(ready);
      return;
    }
    // An item already named is written over, so no second one is left behind for the same entry.
    const QString item = entry.KeyringItem.isEmpty() ? NewKeyringItem(entry.Name) : entry.KeyringItem;
    SecretStore::Write(item, entry.Password, context, [ready, item, entry, done](const SecretStore::Result &r) mutable {
      // A keyring that refuses leaves it in the file: the upload goes on
      // with it all the same, and the next one tries again.
      if (r.status == Status::Ok && MarkPasswordInKeyring(entry.Name, entry.Password, item)) {
        ready.KeyringItem = item;
        ready.Notice = PasswordPlaceNotice(PasswordPlace::Keyring);
      }
      done(ready);
    });
  });
}

void SaveServerListKeepingPasswords(TServerList &list, QObject *context, std::function<void(const TListSaved &)> done) {
  // A password to keep: its entry is found again by name when the keyring
  // answers, as the list may have changed meanwhile.
  struct Typed {
    QString name, password, item;
  };
  // Lives in a shared pointer because the callbacks use it after this function has returned.
  struct Save {
    QList<Typed> typed;
    QSet<QString> itemsBefore;
    QStringList refused;
    bool toKeyring = false;
    bool running = false;
  };
  auto save = std::make_shared<Save>();
  // Gathered before anything is saved: afterwards the settings no longer name the items of deleted
  // entries, and those could not be found for removal.
  for (const QString &item : StoredKeyringItems()) save->itemsBefore.insert(item);
  for (const tWWWServerType &e : list.ServerList) {
    if (!e.KeyringItem.isEmpty()) save->itemsBefore.insert(e.KeyringItem);
    if (!e.Name.isEmpty() && !e.Password.isEmpty())
      save->typed.append({e.Name, e.Password, e.KeyringItem.isEmpty() ? NewKeyringItem(e.Name) : e.KeyringItem});
  }

  auto finish = [save, &list, context, done] {
    TListSaved result;
    // Runs after the keyring writes, so the file gets the new item names and the emptied passwords
    // together.
    result.Saved = list.SaveServerList();
    // Nothing is removed after a failed save, since the entries still stored may need their items.
    if (!result.Saved) {
      done(result);
      return;
    }
    const bool sealed = std::any_of(list.ServerList.cbegin(), list.ServerList.cend(), [](const tWWWServerType &e) {
      return !e.Name.isEmpty() && !e.Password.isEmpty();
    });
    // A keyring that refused is told of as such, not as missing.
    result.Notice = PasswordPlaceNotice(save->toKeyring            ? PasswordPlace::Keyring
                                        : sealed && !save->running ? PasswordPlace::SealedFile
                                                                   : PasswordPlace::None);
    if (!save->refused.isEmpty()) result.Problem = LoadStr(386).arg(save->refused.join(QStringLiteral(", ")));
    // What the keyring kept for entries the list no longer names goes.
    QSet<QString> gone = save->itemsBefore;
    // What is left was named before the save and is not now: before {A, B}, stored after {B}, so A
    // is removed.
    for (const QString &item : StoredKeyringItems()) gone.remove(item);
    const QStringList goneItems(gone.cbegin(), gone.cend());
    InTurn::run(
        static_cast<int>(goneItems.size()), context,
        [goneItems, context](int i, std::function<void()> next) {
          // The result is ignored: an item that cannot be removed does not hold up the rest or
          // spoil the save.
          SecretStore::Remove(goneItems[i], context, [next](const SecretStore::Result &) { next(); });
        },
        [done, result] { done(result); });
  };

  SecretStore::Probe(context, [save, &list, context, finish](bool running) {
    save->running = running;
    // Without a keyring the count is 0, so the save follows directly with the passwords still in
    // the list.
    InTurn::run(
        running ? static_cast<int>(save->typed.size()) : 0, context,
        [save, &list, context](int n, std::function<void()> next) {
          const Typed typed = save->typed[n];
          SecretStore::Write(typed.item, typed.password, context,
                             [save, &list, typed, next](const SecretStore::Result &r) {
                               if (r.status != Status::Ok && !save->refused.contains(typed.name))
                                 save->refused.append(typed.name);
                               for (tWWWServerType &e : list.ServerList) {
                                 // The password is compared too: one changed while the keyring was
                                 // answering stays in memory for the file instead of being cleared
                                 // unsaved.
                                 if (r.status != Status::Ok || e.Name != typed.name || e.Password != typed.password)
                                   continue;
                                 e.KeyringItem = typed.item;
                                 e.Password.clear();
                                 // Cleared as well, or PasswordPlaceOf would still report the
                                 // entry as kept in the file.
                                 e.UnopenedPassword.clear();
                                 save->toKeyring = true;
                               }
                               // Called after a refusal too; otherwise the chain would stop and
                               // the list would not be saved.
                               next();
                             });
        },
        finish);
  });
}

}  // namespace vx

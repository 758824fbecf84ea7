#pragma once

// The web servers the user uploads to, kept in the settings store under
// WWWServers (one sub-key per entry, in the user's order), and the ISP
// presets shipped in the folder "Servers" beside the program.

#include "platform/Registry.h"
#include "platform/UserProtection.h"

#include <QList>
#include <QString>

namespace vx {

// One server entry. Copied by value between the lists and the dialogs.
struct tWWWServerType {
  QString Name;       // the user's description; also the name of its sub-key
  QString Address;    // host name or address, optionally ":port" ("[v6]:port")
  QString Directory;  // remote directory of the pages; empty: the login directory
  QString UserName;
  QString Password;   // in clear in memory only
  QString URL;        // web address under which the uploaded page is seen
  QString ISP;        // Name of the preset last applied in the wizard
  bool FlatDir = false;  // every file straight into Directory, no folders made
  QString ExtendedA;  // GeoCities neighbourhood
  QString ExtendedB;  // GeoCities address number
  QString ExtendedC, ExtendedD, ExtendedE;
  // How data connections open: "passive", "active", or empty for auto
  // (passive, falling back to active). An auto upload that had to fall back
  // stores "active" here, so the next does not wait for the passive port.
  QString Connection;
  // FTP over TLS: "require", "implicit", "off", or empty for auto (TLS when
  // the server offers it). An auto entry that has connected with TLS stores
  // "require", so a later connection stripped of TLS on the way is refused.
  QString TLS;
  // The SHA-256 fingerprint of the server's certificate when the user chose
  // to trust it although the trust store does not vouch for it.
  QString TrustedCertificate;
  // "1.2" when the server refuses TLS 1.3 data connections that cannot
  // resume its session (learnt by an upload): its connections then go over
  // TLS 1.2, where they can. Empty for no limit.
  QString TLSData;
  // "sftp" for file transfer over SSH; empty for FTP (secured or not by
  // TLS). Entries written before it existed are FTP.
  QString Protocol;

  // Values of the entry's key that this program does not know (written by a
  // newer version, say): kept and written back as they were.
  QList<RegistryValue> OtherValues;
  // A stored password in the protected form that could not be opened here
  // (another user's key, a damaged value): Password is empty, and this is
  // written back unchanged for as long as no new password is given.
  QString UnopenedPassword;
  // The name under which the desktop's keyring keeps the password; the
  // stored "Password" is empty then. A password in memory beside it is a
  // new one for that name (typed, or stored in the file by a copy of the
  // program that knows no keyring).
  QString KeyringItem;

  bool operator==(const tWWWServerType &other) const;
};

// Whether the entry is reached by SFTP: its Protocol, or an address typed
// as "sftp://".
bool IsSftpEntry(const tWWWServerType &entry);
inline constexpr char kSftpProtocol[] = "sftp";
// The TLSData value that limits an entry's TLS to version 1.2.
inline constexpr char kTlsData12[] = "1.2";

// An ISP preset, read from one "*.inf" file.
struct ISPDetails {
  bool CreateDir = false;  // the provider lets the user make directories
  bool Login = true;       // a login name and password are needed
  QString Name;
  QString Address;    // empty: the user's own server, typed in the wizard
  QString Directory;
  // The user's web address; "%login%" stands for the login name, "%host%"
  // for the server's host name, "%domain%" for that without a leading
  // "ftp.", and for GeoCities "%neighbourhood%" and "%geonumber%".
  QString URL;

  bool operator==(const ISPDetails &) const = default;
};

// Registry key of the list: the product key's WWWServers.
QString WWWServersKey();
// The sub-key name of an entry. Names are shown as typed; the few
// characters a key name cannot hold ("\", "/", "%" and control characters)
// are stored as "%" and two hexadecimal digits.
QString ServerKeyName(const QString &entryName);
QString EntryNameFromKey(const QString &keyName);

// The stored "Password" value in the protected form. Empty text when this
// user's key cannot be made or read: a password is never stored in clear.
// A damaged key is replaced only when `damaged` says nothing needs it.
QString StoredPasswordValue(const QString &password,
                            UserProtection::DamagedKey damaged = UserProtection::DamagedKey::Keep);
// What is wrong with the key that opens the stored passwords, in plain
// words for the user; empty when it is fine or not made yet.
QString KeyProblemText();
// The clear password of a stored "Password" value in any of its three
// forms. `opened` is false when the value could not be turned back (then
// the result is empty).
QString PasswordFromStored(const QString &stored, bool *opened = nullptr);
// The key of the scrambled form: the setting General\LegacyPasswordKey, or
// its default of 19 characters.
QByteArray LegacyPasswordKey();
extern const char kDefaultLegacyPasswordKey[];

// Writes one text value into the stored entry `entryName`; false when the
// entry is not stored or the store cannot be written.
bool WriteServerValue(const QString &entryName, const QString &valueName, const QString &text);

// Moves the password of the stored entry `entryName` out of the settings
// file, into the keyring's `item`, which must hold it already: the entry's
// "Password" becomes empty and its "KeyringItem" names the item. Only while
// the file still holds that very password; false else, and then nothing
// changed.
bool MarkPasswordInKeyring(const QString &entryName, const QString &password, const QString &item);
// The keyring names the stored entries give.
QStringList StoredKeyringItems();

// WWWServers\LastServer: the entry chosen last on the send step; empty
// when not set.
QString ReadLastServer();
bool WriteLastServer(const QString &name);

class TServerList {
 public:
  // Presets are read from `presetFolder`; empty means AppFolder/Servers.
  explicit TServerList(QString presetFolder = QString());

  QList<tWWWServerType> ServerList;
  QList<ISPDetails> ISPList;

  // The entries from the store, then the presets.
  void LoadServerList();
  // Writes ServerList to WWWServers in one go, under the store's lock and
  // on the store as it is then, keeping LastServer: of the entries, only
  // what changed here since LoadServerList() (or the last save) is
  // written, so what another program saved meanwhile (an entry of its own,
  // a value learnt by an upload) stays; entries this list held then and
  // holds no more are deleted, and the list's order is kept. False (and
  // the store as it was) when it could not be written, or when a password
  // could not be sealed (KeyProblemText() then tells why). A damaged key is
  // replaced only when no stored password needs it any more.
  bool SaveServerList();
  // The entry stored under `name`; a nameless entry when there is none.
  static tWWWServerType ReadServerEntry(const QString &name);

  void LoadISPList();
  static ISPDetails ReadISPDetails(const QString &path);
  // Position in ISPList of the last preset named exactly `name`; -1.
  int FindISP(const QString &name) const;

  // The entries with a name, in list order: row n of any list shown.
  QList<int> NamedRows() const;
  // The position in ServerList of the named entry shown in row `row`; -1.
  int EntryOfRow(int row) const;

  const QString &presetFolder() const { return m_presetFolder; }

 private:
  QString m_presetFolder;
  // The entries as read (or last saved): what a save compares with.
  QList<tWWWServerType> m_loaded;
};

}  // namespace vx

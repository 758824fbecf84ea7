// The server list in the settings store: its values, order, names and the
// three password forms; the ISP preset files; the address form.
#include "app/Settings.h"
#include "app/Strings.h"
#include "platform/Registry.h"
#include "platform/UserProtection.h"
#include "publish/ServerAddress.h"
#include "publish/ServerList.h"
#include "tests/publish/support/CliRun.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <functional>

#include <sys/stat.h>

using namespace vx;

namespace {

const QString kList = QStringLiteral("Software\\Vantrel\\Vornix Express\\WWWServers");

// Every test starts from an empty store and no key.
class ServerListStore : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile::remove(Registry::defaultFilePath());
    QFile::remove(UserProtection::keyFilePath());
    QFile::remove(UserProtection::keyFilePath() + ".bad");
    ASSERT_TRUE(Registry().createKey(kProductKey));
  }

  static tWWWServerType entry(const QString &name, const QString &password = QString()) {
    tWWWServerType e;
    e.Name = name;
    e.Address = "ftp." + name.toLower() + ".example";
    e.Directory = "public_html";
    e.UserName = "user-" + name;
    e.Password = password;
    e.URL = "http://www.example/~" + name + "/";
    return e;
  }

  // Writes a key by hand, as an older version or another program would.
  static void storeKey(const QString &name, const QList<std::pair<QString, QString>> &texts) {
    Registry reg;
    ASSERT_TRUE(reg.createKey(kList + '\\' + name));
    for (const auto &[value, text] : texts) ASSERT_TRUE(reg.setText(kList + '\\' + name, value, text));
  }

  static std::optional<QString> storedText(const QString &keyName, const QString &value) {
    const auto v = Registry().value(kList + '\\' + keyName, value);
    if (!v) return std::nullopt;
    return v->text;
  }

  static QList<tWWWServerType> reload() {
    TServerList list(vxtest::scratchDir() + "/no-presets");
    list.LoadServerList();
    return list.ServerList;
  }
};

}  // namespace

// Every field survives a save and a reload, in the user's order, and the
// extended texts left empty are not stored at all.
TEST_F(ServerListStore, EntriesRoundTripInOrder) {
  TServerList list;
  tWWWServerType b = entry("Beta", "pw-b");
  b.FlatDir = true;
  b.ISP = "Some preset";
  b.ExtendedA = "SoHo/Studios";
  b.ExtendedB = "2564";
  b.ExtendedE = "spare";
  list.ServerList = {b, tWWWServerType{}, entry("Alpha")};
  ASSERT_TRUE(list.SaveServerList());

  EXPECT_EQ(Registry().subKeyNames(kList), (QStringList{"Beta", "Alpha"}));
  const QList<tWWWServerType> got = reload();
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0], b);
  EXPECT_EQ(got[1], entry("Alpha"));
  EXPECT_FALSE(got[1].FlatDir);
  EXPECT_EQ(storedText("Beta", "ExtendedC"), std::nullopt);
  EXPECT_EQ(storedText("Alpha", "ISP"), QString());  // written, also when empty
  const auto flat = Registry().value(kList + "\\Beta", "FlatDir");
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->type, RegistryValue::Type::Number);
  EXPECT_EQ(flat->number, 1u);
}

// A key written without the optional values reads with their defaults;
// values this program does not know stay in the key through a save.
TEST_F(ServerListStore, MissingAndUnknownValues) {
  storeKey("Old", {{"Address", "ftp.old.example"}, {"ConnectMode", "passive"}, {"Colour", "blue"}});
  QList<tWWWServerType> got = reload();
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0].Address, "ftp.old.example");
  EXPECT_FALSE(got[0].FlatDir);
  EXPECT_TRUE(got[0].ISP.isEmpty());
  TServerList list;
  list.ServerList = got;
  ASSERT_TRUE(list.SaveServerList());
  EXPECT_EQ(storedText("Old", "ConnectMode"), QString("passive"));
  EXPECT_EQ(storedText("Old", "Colour"), QString("blue"));
  EXPECT_EQ(reload(), got);
}

// LastServer stays through a save, also when its entry is gone; the
// whole list goes when the last entry is deleted.
TEST_F(ServerListStore, LastServerIsKept) {
  TServerList list;
  list.ServerList = {entry("Gone"), entry("Kept")};
  ASSERT_TRUE(list.SaveServerList());
  ASSERT_TRUE(WriteLastServer("Gone"));
  list.ServerList = {entry("Kept")};
  ASSERT_TRUE(list.SaveServerList());
  EXPECT_EQ(ReadLastServer(), "Gone");
  EXPECT_EQ(Registry().subKeyNames(kList), QStringList{"Kept"});
  list.ServerList.clear();
  ASSERT_TRUE(list.SaveServerList());
  EXPECT_TRUE(Registry().subKeyNames(kList).isEmpty());
  EXPECT_EQ(ReadLastServer(), "Gone");
}

// A failed write (here: the file size limit, as a full disk) keeps the list
// that was stored before, whole.
TEST_F(ServerListStore, FailedSaveKeepsTheOldList) {
  TServerList list;
  list.ServerList = {entry("One"), entry("Two")};
  ASSERT_TRUE(list.SaveServerList());
  list.ServerList = {entry("Three")};
  {
    vxtest::FileSizeLimit limit(16);
    ASSERT_TRUE(limit.ok());
    EXPECT_FALSE(list.SaveServerList());
  }
  EXPECT_EQ(Registry().subKeyNames(kList), (QStringList{"One", "Two"}));
}

// Names that a key path could not hold come back as typed; two entries
// named alike share one key, the later one's values winning.
TEST_F(ServerListStore, EntryNames) {
  TServerList list;
  const QStringList names{"Home / Work", "C:\\sites", "100% mine", "tab\there"};
  for (const QString &n : names) list.ServerList.append(entry(n));
  ASSERT_TRUE(list.SaveServerList());
  QList<tWWWServerType> got = reload();
  ASSERT_EQ(got.size(), names.size());
  for (int i = 0; i < names.size(); ++i) EXPECT_EQ(got[i].Name, names[i]);

  tWWWServerType first = entry("Same"), second = entry("same");
  first.ExtendedC = "from the first";
  second.Address = "ftp.second.example";
  list.ServerList = {first, second};
  ASSERT_TRUE(list.SaveServerList());
  got = reload();
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0].Address, "ftp.second.example");
  EXPECT_EQ(got[0].ExtendedC, "from the first");
}

// The stored password is only ever the protected form: the settings file
// never holds the clear text, and the key file is its owner's alone.
TEST_F(ServerListStore, PasswordIsStoredProtected) {
  TServerList list;
  const QString secret = QStringLiteral("s3cret-Pässword,with=comma");
  list.ServerList = {entry("Site", secret)};
  ASSERT_TRUE(list.SaveServerList());
  const QByteArray file = vxtest::readFile(Registry::defaultFilePath());
  EXPECT_FALSE(file.contains(secret.toUtf8()));
  EXPECT_FALSE(file.contains("s3cret"));
  const QString stored = *storedText("Site", "Password");
  EXPECT_TRUE(stored.startsWith(UserProtection::kMarker));
  EXPECT_EQ(reload()[0].Password, secret);

  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(UserProtection::keyFilePath()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
}

// Old stored forms load as the right password and are protected at the
// next save: plain text without a comma, and the scrambled decimal bytes.
TEST_F(ServerListStore, OldPasswordFormsAreReadAndRewritten) {
  const QByteArray key = kDefaultLegacyPasswordKey;
  // "Ab," scrambled with the key's first three characters.
  const QString scrambled = QStringLiteral("%1,%2,%3")
                                .arg(int('A') ^ int(key[0]))
                                .arg(int('b') ^ int(key[1]))
                                .arg(int(',') ^ int(key[2]));
  storeKey("Plain", {{"Password", "open sesame"}});
  storeKey("Scrambled", {{"Password", scrambled}});
  storeKey("Bytes", {{"Password", "12,0,31"}});
  const QList<tWWWServerType> got = reload();
  ASSERT_EQ(got.size(), 3);
  EXPECT_EQ(got[0].Password, "open sesame");
  EXPECT_EQ(got[1].Password, "Ab,");
  const QString bytes = got[2].Password;
  ASSERT_EQ(bytes.size(), 3);
  EXPECT_EQ(bytes[0].unicode(), 12 ^ key[0]);
  EXPECT_EQ(bytes[1].unicode(), 0 ^ key[1]);
  EXPECT_EQ(bytes[2].unicode(), 31 ^ key[2]);

  TServerList list;
  list.ServerList = got;
  ASSERT_TRUE(list.SaveServerList());
  for (const char *name : {"Plain", "Scrambled", "Bytes"})
    EXPECT_TRUE(storedText(name, "Password")->startsWith(UserProtection::kMarker)) << name;
  EXPECT_EQ(reload(), got);
}

// The scrambled form's key is a setting; its default is 19 characters.
TEST_F(ServerListStore, LegacyKeyIsASetting) {
  EXPECT_EQ(LegacyPasswordKey(), QByteArray(kDefaultLegacyPasswordKey));
  EXPECT_EQ(LegacyPasswordKey().size(), 19);
  ASSERT_TRUE(WriteSetting("General", "LegacyPasswordKey", "K"));
  EXPECT_EQ(PasswordFromStored(QStringLiteral("%1,%2").arg(int('x') ^ 'K').arg(int('y') ^ 'K')), "xy");
}

// A value that cannot be turned back gives an empty password and keeps the
// entry: sealed under another user's key, damaged, or not decimal bytes.
// An unopened protected value is written back as it was until a new
// password is given.
TEST_F(ServerListStore, UnreadablePasswordsAreEmpty) {
  TServerList list;
  list.ServerList = {entry("Theirs", "their secret")};
  ASSERT_TRUE(list.SaveServerList());
  const QString theirs = *storedText("Theirs", "Password");
  // Another user: another key.
  QFile::remove(UserProtection::keyFilePath());
  ASSERT_TRUE(UserProtection::protectText("mine"));

  QString damaged = theirs;
  damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
  for (const QString &stored : {theirs, damaged, QString("vxp1:not base64!"), QString("12,x,3"),
                                QString("300,1"), QString("1,,2")}) {
    bool opened = true;
    EXPECT_EQ(PasswordFromStored(stored, &opened), QString()) << stored.toStdString();
    EXPECT_FALSE(opened) << stored.toStdString();
  }

  QList<tWWWServerType> got = reload();
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0].Address, entry("Theirs").Address);
  EXPECT_TRUE(got[0].Password.isEmpty());
  list.ServerList = got;
  ASSERT_TRUE(list.SaveServerList());
  EXPECT_EQ(storedText("Theirs", "Password"), theirs);
  list.ServerList[0].Password = "new one";
  ASSERT_TRUE(list.SaveServerList());
  EXPECT_EQ(reload()[0].Password, "new one");
}

// A key file that is no key (cut short, a folder, a link) is never
// replaced while a stored password needs it: that password reads as
// unopened, a new one cannot be sealed and nothing is stored (set-server
// says why, plainly), and the key stays as it was. Once no stored password
// needs it, a key cut short is set aside as key.bad and a new one made.
TEST_F(ServerListStore, ADamagedKeyIsKeptWhileAStoredPasswordNeedsIt) {
  const QString key = UserProtection::keyFilePath();
  const QString elsewhere = vxtest::scratchDir() + "/a-key-elsewhere";
  const struct {
    const char *name;
    std::function<bool()> damage;
    QString problem;
  } cases[] = {
      {"cut short", [&] { return vxtest::writeFile(key, "short"); }, LoadStr(337).arg(5)},
      {"a folder", [&] { return QFile::remove(key) && QDir().mkdir(key); }, LoadStr(338)},
      {"a link", [&] { return QFile::copy(key, elsewhere) && QFile::remove(key) && QFile::link(elsewhere, key); },
       LoadStr(339)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QDir(key).removeRecursively();
    QFile::remove(key);
    QFile::remove(key + ".bad");
    QFile::remove(elsewhere);
    TServerList list;
    list.ServerList = {entry("Old", "old secret")};
    ASSERT_TRUE(list.SaveServerList());
    const QString sealed = *storedText("Old", "Password");
    ASSERT_TRUE(c.damage());
    const QFileInfo before(key);

    const tWWWServerType old = TServerList::ReadServerEntry("Old");
    EXPECT_TRUE(old.Password.isEmpty());
    EXPECT_EQ(old.UnopenedPassword, sealed);
    EXPECT_EQ(KeyProblemText(), LoadStr(336).arg(key, c.problem));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VX_TEST_NEW_PW", "new secret");
    const publishtest::CliRun r =
        publishtest::runCli({"set-server", "New", "--address", "ftp.new.example", "--password-env", "VX_TEST_NEW_PW"}, env);
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "vxexpress-cli set-server: the password cannot be sealed, so nothing was stored: " +
                         LoadStr(336).arg(key, c.problem) + "\n");
    EXPECT_FALSE(storedText("New", "Address"));
    EXPECT_EQ(storedText("Old", "Password"), sealed);
    EXPECT_FALSE(QFileInfo::exists(key + ".bad"));
    const QFileInfo after(key);
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(after.isDir(), before.isDir());
    if (before.isFile() && !before.isSymLink()) {
      EXPECT_EQ(vxtest::readFile(key), QByteArray("short"));
    }
  }

  // The only password that needed it is given anew: the cut key goes.
  QDir(key).removeRecursively();
  QFile::remove(key);
  TServerList list;
  list.ServerList = {entry("Old", "old secret")};
  ASSERT_TRUE(list.SaveServerList());
  ASSERT_TRUE(vxtest::writeFile(key, "short"));
  list.LoadServerList();
  list.ServerList[0].Password = "typed again";
  list.ServerList[0].UnopenedPassword.clear();
  ASSERT_TRUE(list.SaveServerList());
  EXPECT_EQ(vxtest::readFile(key + ".bad"), QByteArray("short"));
  EXPECT_EQ(reload()[0].Password, "typed again");
  EXPECT_TRUE(KeyProblemText().isEmpty());
}

// A save writes what changed here since the list was read, on the store
// as it is then: an entry another program added meanwhile stays, one this
// list deleted goes, a value another program wrote to an entry this list
// changed stays beside the change, and an entry deleted elsewhere that this
// list did not touch is not brought back.
TEST_F(ServerListStore, SavingMergesWithWhatAnotherProgramSavedMeanwhile) {
  TServerList seed;
  seed.ServerList = {entry("A"), entry("B"), entry("Gone")};
  ASSERT_TRUE(seed.SaveServerList());
  TServerList mine;
  mine.LoadServerList();

  TServerList other;
  other.LoadServerList();
  other.ServerList.append(entry("C"));
  other.ServerList.removeIf([](const tWWWServerType &e) { return e.Name == "Gone"; });
  ASSERT_TRUE(other.SaveServerList());
  ASSERT_TRUE(WriteServerValue("B", "TLS", "require"));

  mine.ServerList.removeIf([](const tWWWServerType &e) { return e.Name == "A"; });
  mine.ServerList[0].Directory = "www";  // B
  ASSERT_TRUE(mine.SaveServerList());
  const QList<tWWWServerType> got = reload();
  QStringList names;
  for (const tWWWServerType &e : got) names.append(e.Name);
  EXPECT_EQ(names, (QStringList{"B", "C"}));
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0].Directory, "www");
  EXPECT_EQ(got[0].TLS, "require");
}

// A key file readable by others is made private again.
TEST_F(ServerListStore, AKeyReadableByOthersIsMadePrivate) {
  const std::optional<QString> sealed = UserProtection::protectText("x");
  ASSERT_TRUE(sealed);
  ASSERT_TRUE(QFile::setPermissions(UserProtection::keyFilePath(),
                                    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
  EXPECT_EQ(UserProtection::unprotectText(*sealed), QString("x"));
  EXPECT_EQ(QFileInfo(UserProtection::keyFilePath()).permissions() & QFile::ReadOther, 0);
}

// ---- presets ----

namespace {

QString presetFolder(const char *name) {
  const QString dir = vxtest::scratchDir() + "/presets-" + name;
  QDir(dir).removeRecursively();
  QDir().mkpath(dir);
  return dir;
}

}  // namespace

// Keys, defaults and the boolean rule of the preset file format.
TEST(IspPresets, ReadISPDetails) {
  const QString dir = presetFolder("read");
  struct Case {
    const char *text;
    ISPDetails want;
  } cases[] = {
      {"[Server Options]\r\nCreateDir=1\r\nLogin=0\r\n[Server Details]\r\nName=Acme\r\nAddress=ftp.acme.example\r\n"
       "Directory=www\r\nURL=http://acme.example/%login%/\r\n",
       {true, false, "Acme", "ftp.acme.example", "www", "http://acme.example/%login%/"}},
      // Missing keys and values that are no integers give the defaults;
      // case of section and key names does not matter; the first key counts.
      {"[server options]\nCREATEDIR=yes\nlogin = 7\n[Server Details]\nname = \"Quoted\" \nName=Second\n",
       {false, true, "Quoted", "", "", ""}},
      {"; only a comment\n[Other]\nName=Elsewhere\n", {}},
      {"", {}},
  };
  for (const Case &c : cases) {
    const QString file = dir + "/p.inf";
    ASSERT_TRUE(vxtest::writeFile(file, c.text));
    EXPECT_EQ(TServerList::ReadISPDetails(file), c.want) << c.text;
  }
  EXPECT_EQ(TServerList::ReadISPDetails(dir + "/missing.inf"), ISPDetails{});
}

// The folder scan: "*.inf" files with a name, in name order; a folder
// named like a preset and a nameless preset are passed over; FindISP
// takes the last of two presets named alike.
TEST(IspPresets, LoadISPListAndFindISP) {
  const QString dir = presetFolder("scan");
  auto preset = [&](const QString &file, const QString &name) {
    ASSERT_TRUE(vxtest::writeFile(dir + '/' + file, "[Server Details]\nName=" + name.toUtf8() + "\n"));
  };
  preset("b.inf", "Twin");
  preset("a.INF", "First");
  preset("c.inf", "Twin");
  preset("d.inf", "");
  preset("e.txt", "Not a preset");
  ASSERT_TRUE(QDir().mkpath(dir + "/aa.inf"));
  TServerList list(dir);
  list.LoadISPList();
  QStringList names;
  for (const ISPDetails &p : list.ISPList) names.append(p.Name);
  EXPECT_EQ(names, (QStringList{"First", "Twin", "Twin"}));
  EXPECT_EQ(list.FindISP("Twin"), 2);
  EXPECT_EQ(list.FindISP("twin"), -1);
  EXPECT_EQ(list.FindISP(""), -1);

  TServerList none(dir + "/missing");
  none.LoadISPList();
  EXPECT_TRUE(none.ISPList.isEmpty());
}

// ---- addresses ----

TEST(ServerAddress, Forms) {
  struct Case {
    const char *text;
    const char *host;
    int port;
    bool valid;
  } cases[] = {
      {"ftp.example.com", "ftp.example.com", 21, true},
      {" ftp.example.com:2121 ", "ftp.example.com", 2121, true},
      {"127.0.0.1:2121", "127.0.0.1", 2121, true},
      {"ftp://ftp.example.com/", "ftp.example.com", 21, true},
      {"[::1]:2121", "::1", 2121, true},
      {"[::1]", "::1", 21, true},
      {"::1", "::1", 21, true},
      {"host:", "host", 21, false},
      {"host:0", "host", 21, false},
      {"host:65536", "host", 21, false},
      {"host:21x", "host", 21, false},
      {"", "", 21, false},
      {"two words", "two words", 21, false},
      {"-oProxy", "-oProxy", 21, false},
      {"[::1", "", 21, false},
  };
  for (const Case &c : cases) {
    const TServerAddress a = ParseServerAddress(c.text);
    EXPECT_EQ(a.Valid, c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(a.Host, c.host) << c.text;
      EXPECT_EQ(a.Port, c.port) << c.text;
    }
  }
  EXPECT_EQ(ServerAddressHost("ftp.example.com:2121"), "ftp.example.com");
  EXPECT_EQ(ServerAddressHost("[::1]:21"), "[::1]");
}

// ---- vxexpress-cli servers ----

// The entries one a line, tab-separated, and never a password: only where
// it is kept.
TEST_F(ServerListStore, CliListsServersWithoutPasswords) {
  TServerList list;
  tWWWServerType flat = entry("Flat", "hidden-password-1");
  flat.FlatDir = true;
  list.ServerList = {entry("Folders", "hidden-password-2"), flat};
  ASSERT_TRUE(list.SaveServerList());
  const publishtest::CliRun r = publishtest::runCli({"servers"});
  EXPECT_EQ(r.exit, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "Folders\tftp.folders.example\tpublic_html\tuser-Folders\tfolders\tsealed\n"
                   "Flat\tftp.flat.example\tpublic_html\tuser-Flat\tflat\tsealed\n");
  EXPECT_FALSE((r.out + r.err).contains("hidden-password"));
  EXPECT_EQ(publishtest::runCli({"servers", "extra"}).exit, 2);
}

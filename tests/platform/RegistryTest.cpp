#include "platform/Registry.h"
#include "platform/RegistryKey.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using vx::Registry;
using vx::RegistryValue;

namespace {

QString freshFile(const char *name) {
  const QString dir = vxtest::scratchDir() + QStringLiteral("/reg-") + QLatin1String(name);
  QDir(dir).removeRecursively();
  QDir().mkpath(dir);
  return dir + QStringLiteral("/Vornix Express.reg");
}

// Runs `work` in a child process that the alarm ends after 20 s, so a read
// that blocks fails the test instead of hanging it. As root the child first
// becomes nobody, for whom permissions hold. True when `work` returned true.
bool inChild(const std::function<bool()> &work, bool asNobody = false) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    alarm(20);
    if (asNobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    _exit(work() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const QString kGeneral = QStringLiteral("Software\\Vantrel\\Vornix Express\\General");
const QByteArray kSettings =
    "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vantrel\\Vornix Express\\General]\r\n"
    "\"PlaySounds\"=\"No\"\r\n\"UserName\"=\"ann\"\r\n";

}  // namespace

// Sub-keys come back in the order they were created, also after a reload
// from the file, which the server list depends on.
TEST(Registry, SubKeyOrderSurvivesReload) {
  const QString file = freshFile("order");
  {
    Registry reg(file);
    for (const char *name : {"Zeta", "alpha", "Mid", "Beta"})
      ASSERT_TRUE(reg.createKey(QStringLiteral("Software\\Vantrel\\Vornix Express\\WWWServers\\") +
                                QLatin1String(name)));
  }
  Registry again(file);
  EXPECT_EQ(again.subKeyNames(QStringLiteral("Software\\Vantrel\\Vornix Express\\WWWServers")),
            (QStringList{"Zeta", "alpha", "Mid", "Beta"}));
  EXPECT_TRUE(again.keyExists(QStringLiteral("software\\VANTREL\\vornix express\\wwwservers\\ZETA")));
}

// Texts with quotes, backslashes, non-ASCII and line breaks, and numbers,
// come back exactly as written.
TEST(Registry, ValuesRoundTrip) {
  const QString file = freshFile("values");
  Registry reg(file);
  const QString key = QStringLiteral("Software\\Vantrel\\Vornix Express\\General");
  ASSERT_TRUE(reg.createKey(key));
  const QStringList texts = {QString(), QStringLiteral("plain"), QStringLiteral("C:\\a \"b\"\\"),
                             QStringLiteral("Grüße €"), QStringLiteral("two\r\nlines")};
  for (int i = 0; i < texts.size(); ++i) ASSERT_TRUE(reg.setText(key, QStringLiteral("t%1").arg(i), texts[i]));
  ASSERT_TRUE(reg.setNumber(key, QStringLiteral("FlatDir"), 0xDEADBEEF));

  Registry again(file);
  for (int i = 0; i < texts.size(); ++i) {
    const auto v = again.value(key, QStringLiteral("t%1").arg(i));
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->type, RegistryValue::Type::Text);
    EXPECT_EQ(v->text, texts[i]);
  }
  const auto n = again.value(key, QStringLiteral("flatdir"));
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(n->type, RegistryValue::Type::Number);
  EXPECT_EQ(n->number, 0xDEADBEEFu);
  EXPECT_TRUE(vxtest::readFile(file).startsWith("REGEDIT4\r\n"));
  EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
            QFileDevice::Permissions());
}

// Deleting a key takes its sub-keys with it and leaves its siblings.
TEST(Registry, DeleteKeyTakesSubKeys) {
  Registry reg(freshFile("delete"));
  const QString base = QStringLiteral("Software\\Vantrel\\Vornix Express\\WWWServers");
  ASSERT_TRUE(reg.createKey(base + QStringLiteral("\\One\\Deep")));
  ASSERT_TRUE(reg.createKey(base + QStringLiteral("\\Onex")));
  EXPECT_TRUE(reg.deleteKey(base + QStringLiteral("\\One")));
  EXPECT_FALSE(reg.keyExists(base + QStringLiteral("\\One\\Deep")));
  EXPECT_EQ(reg.subKeyNames(base), QStringList{"Onex"});
  EXPECT_FALSE(reg.deleteKey(base + QStringLiteral("\\One")));
}

// Two processes writing at the same time lose none of each other's values.
TEST(Registry, ConcurrentWritersLoseNothing) {
  const QString file = freshFile("concurrent");
  const QString key = QStringLiteral("Software\\Vantrel\\Vornix Express\\General");
  ASSERT_TRUE(Registry(file).createKey(key));
  constexpr int kWriters = 3, kEach = 40;
  pid_t pids[kWriters];
  for (int w = 0; w < kWriters; ++w) {
    pids[w] = fork();
    ASSERT_GE(pids[w], 0);
    if (pids[w] == 0) {
      Registry reg(file);
      bool ok = true;
      for (int i = 0; i < kEach; ++i) ok &= reg.setText(key, QStringLiteral("w%1_%2").arg(w).arg(i), QString::number(i));
      _exit(ok ? 0 : 1);
    }
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(Registry(file).valueNames(key).size(), kWriters * kEach);
}

// A damaged file loads what parses, and is kept as ".bad" before the first
// rewrite, so nothing the user had is lost silently.
TEST(Registry, DamagedFileLoadsWhatParsesAndIsKept) {
  const QString file = freshFile("damaged");
  const QByteArray damaged =
      "REGEDIT4\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Vantrel\\Vornix Express\\General]\r\n"
      "\"PlaySounds\"=\"No\"\r\n"
      "garbage line without quotes\r\n"
      "\"Broken\"=dword:zzzz\r\n"
      "\"SaveInfo\"=\"No\"\r\n"
      "[HKEY_CURRENT_USER\\Software\\Vantrel\\Vornix Express\\WWWServers\r\n"
      "\"LastServer\"=\"x\"\r\n";
  ASSERT_TRUE(vxtest::writeFile(file, damaged));
  Registry reg(file);
  const QString general = QStringLiteral("Software\\Vantrel\\Vornix Express\\General");
  EXPECT_EQ(reg.value(general, QStringLiteral("PlaySounds"))->text, QStringLiteral("No"));
  EXPECT_EQ(reg.value(general, QStringLiteral("SaveInfo"))->text, QStringLiteral("No"));
  EXPECT_FALSE(reg.valueExists(general, QStringLiteral("Broken")));
  EXPECT_TRUE(Registry::parse(damaged).damaged);

  ASSERT_TRUE(reg.setText(general, QStringLiteral("Path"), QStringLiteral("/p")));
  EXPECT_EQ(vxtest::readFile(file + QStringLiteral(".bad")), damaged);
  EXPECT_FALSE(Registry::parse(vxtest::readFile(file)).damaged);
  EXPECT_EQ(reg.value(general, QStringLiteral("PlaySounds"))->text, QStringLiteral("No"));
}

// Files exported on Windows in its ANSI code page still read.
TEST(Registry, ReadsWindows1252Text) {
  const Registry::Contents c = Registry::parse(
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\X]\r\n\"Name\"=\"Caf\xe9 \x80\"\r\n");
  ASSERT_EQ(c.keys.size(), 2);
  EXPECT_EQ(c.keys[1].values[0].text, QStringLiteral("Café €"));
  EXPECT_FALSE(c.damaged);
}

// The registry class reads typed values and raises on the wrong type.
TEST(TRegistry, TypesAndRelativeKeys) {
  vx::TRegistry reg{Registry(freshFile("cursor"))};
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Vantrel"), true));
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("Vornix Express\\WWWServers\\A"), true));
  EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Vantrel\\Vornix Express\\WWWServers\\A"));
  reg.WriteInteger(QStringLiteral("FlatDir"), 1);
  reg.WriteString(QStringLiteral("Address"), QStringLiteral("ftp.example.com"));
  EXPECT_EQ(reg.ReadInteger(QStringLiteral("FlatDir")), 1);
  EXPECT_EQ(reg.ReadString(QStringLiteral("Address")), QStringLiteral("ftp.example.com"));
  EXPECT_EQ(reg.ReadString(QStringLiteral("Missing")), QString());
  EXPECT_THROW(reg.ReadString(QStringLiteral("FlatDir")), vx::ERegistryException);
  EXPECT_THROW(reg.ReadInteger(QStringLiteral("Address")), vx::ERegistryException);
  EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\Software\\Nothing"), false));
  reg.CloseKey();
  EXPECT_THROW(reg.WriteString(QStringLiteral("x"), QStringLiteral("y")), vx::ERegistryException);
}

// A settings file that exists but cannot be read whole is never replaced:
// reads find nothing, and every write fails and leaves the user's settings.
TEST(Registry, UnreadableFileIsNeverReplaced) {
  // Outside the test's own folder, which is closed to other users.
  QTemporaryDir open(QDir::tempPath() + QStringLiteral("/vx-unreadable-XXXXXX"));
  ASSERT_TRUE(open.isValid());
  ASSERT_EQ(chmod(QFile::encodeName(open.path()).constData(), 0755), 0);
  const QString folder = open.path() + QStringLiteral("/Vantrel");
  const QString file = folder + QStringLiteral("/Vornix Express.reg");
  ASSERT_TRUE(vxtest::writeFile(file, kSettings));
  if (geteuid() == 0) {
    ASSERT_EQ(chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    ASSERT_EQ(chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
  }
  ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0200), 0);
  EXPECT_TRUE(inChild(
      [&] {
        Registry reg(file);
        return !reg.keyExists(kGeneral) && !reg.createKey(kGeneral) &&
               !reg.setText(kGeneral, QStringLiteral("Path"), QStringLiteral("/p")) && errno == EACCES;
      },
      true));
  ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0600), 0);
  EXPECT_EQ(vxtest::readFile(file), kSettings);
  EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".bad")));
}

// Something other than a regular file in the settings file's place (a FIFO,
// a folder) is never opened: nothing blocks, nothing is written, it stays.
TEST(Registry, NotARegularFileIsLeftAlone) {
  const QString fifo = freshFile("fifo");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString folder = freshFile("folder");
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const QString &file : {fifo, folder}) {
    EXPECT_TRUE(inChild([&] {
      Registry reg(file);
      return reg.valueNames(kGeneral).isEmpty() && !reg.createKey(kGeneral) &&
             !reg.setText(kGeneral, QStringLiteral("Path"), QStringLiteral("/p"));
    })) << file.toStdString();
  }
  struct stat st;
  ASSERT_EQ(lstat(QFile::encodeName(fifo).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

// The settings hold user names and passwords: a new folder is the user's
// alone, and so is the copy kept of a damaged file, whatever the umask.
TEST(Registry, FolderAndBackupAreTheUsersAlone) {
  const QString root = freshFile("modes") + QStringLiteral(".d");
  const QString file = root + QStringLiteral("/Vantrel/Vornix Express.reg");
  const mode_t umaskBefore = umask(022);
  Registry reg(file);
  EXPECT_TRUE(reg.createKey(kGeneral));
  ASSERT_TRUE(vxtest::writeFile(file, kSettings + "garbage\r\n"));
  EXPECT_TRUE(reg.setText(kGeneral, QStringLiteral("Path"), QStringLiteral("/p")));
  umask(umaskBefore);
  auto mode = [](const QString &path) {
    struct stat st;
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 07777;
  };
  EXPECT_EQ(mode(root), 0700u);
  EXPECT_EQ(mode(QFileInfo(file).absolutePath()), 0700u);
  EXPECT_EQ(mode(file), 0600u);
  EXPECT_EQ(mode(file + QStringLiteral(".bad")), 0600u);
  EXPECT_EQ(vxtest::readFile(file + QStringLiteral(".bad")), kSettings + "garbage\r\n");
}

#include "platform/SafeFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vx;

namespace {

QString freshDir(const char *name) {
  const QString dir = vxtest::scratchDir() + QStringLiteral("/safe-") + QLatin1String(name);
  QDir(dir).removeRecursively();
  QDir().mkpath(dir);
  return dir;
}

mode_t modeOf(const QString &path) {
  struct stat st;
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

QStringList entries(const QString &dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// A new file gets the usual mode less the umask; a replaced one keeps its
// own; an exact mode is what both get. No temporary file stays.
TEST(SafeFile, ModesOfNewAndReplacedFiles) {
  const QString dir = freshDir("modes");
  const mode_t umaskBefore = ::umask(022);
  EXPECT_TRUE(WriteFileAtomically(dir + "/new", "1"));
  ASSERT_TRUE(vxtest::writeFile(dir + "/kept", "old"));
  ASSERT_EQ(::chmod(QFile::encodeName(dir + "/kept").constData(), 0640), 0);
  EXPECT_TRUE(WriteFileAtomically(dir + "/kept", "new"));
  EXPECT_TRUE(WriteFileAtomically(dir + "/secret", "s", 0600));
  ASSERT_TRUE(vxtest::writeFile(dir + "/opened", "old"));
  EXPECT_TRUE(WriteFileAtomically(dir + "/opened", "s", 0600));
  ::umask(umaskBefore);
  EXPECT_EQ(modeOf(dir + "/new") & 07777, 0644u);
  EXPECT_EQ(modeOf(dir + "/kept") & 07777, 0640u);
  EXPECT_EQ(modeOf(dir + "/secret") & 07777, 0600u);
  EXPECT_EQ(modeOf(dir + "/opened") & 07777, 0600u);
  EXPECT_EQ(vxtest::readFile(dir + "/kept"), "new");
  EXPECT_EQ(entries(dir), (QStringList{"kept", "new", "opened", "secret"}));
}

// A linked file is replaced where it lies and the link stays; a link to
// nothing makes the file it names.
TEST(SafeFile, LinksAreFollowed) {
  const QString dir = freshDir("links");
  ASSERT_TRUE(QDir().mkpath(dir + "/real"));
  ASSERT_TRUE(vxtest::writeFile(dir + "/real/settings", "old"));
  ASSERT_EQ(::symlink("real/settings", QFile::encodeName(dir + "/link").constData()), 0);
  ASSERT_EQ(::symlink("real/later", QFile::encodeName(dir + "/dangling").constData()), 0);
  EXPECT_TRUE(WriteFileAtomically(dir + "/link", "new"));
  EXPECT_TRUE(S_ISLNK(modeOf(dir + "/link")));
  EXPECT_EQ(vxtest::readFile(dir + "/real/settings"), "new");
  EXPECT_TRUE(CopyFileAtomically(dir + "/real/settings", dir + "/dangling"));
  EXPECT_TRUE(S_ISLNK(modeOf(dir + "/dangling")));
  EXPECT_EQ(vxtest::readFile(dir + "/real/later"), "new");
  EXPECT_EQ(entries(dir + "/real"), (QStringList{"later", "settings"}));
}

// A folder, a FIFO or a device is neither replaced nor copied from nor
// read (a FIFO would block, a device never end); a missing source or
// folder fails. Each failure says why and leaves nothing behind.
TEST(SafeFile, OnlyRegularFiles) {
  const QString dir = freshDir("kinds");
  const QString fifo = dir + "/fifo";
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(dir + "/folder"));

  errno = 0;
  EXPECT_FALSE(WriteFileAtomically(dir + "/folder", "x"));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(WriteFileAtomically(fifo, "x"));
  EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
  EXPECT_FALSE(WriteFileAtomically(dir + "/no/such/folder/x", "x"));
  EXPECT_EQ(errno, ENOENT);
  for (const QString &source : {fifo, QStringLiteral("/dev/zero"), dir + "/folder", dir + "/missing"})
    EXPECT_FALSE(CopyFileAtomically(source, dir + "/copy")) << source.toStdString();
  EXPECT_EQ(entries(dir), (QStringList{"fifo", "folder"}));

  const struct {
    QString path;
    FileContents::Status status;
  } reads[] = {
      {fifo, FileContents::Status::NotRegular},
      {QStringLiteral("/dev/zero"), FileContents::Status::NotRegular},
      {dir + "/folder", FileContents::Status::NotRegular},
      {dir + "/missing", FileContents::Status::Missing},
      {dir + "/fifo/below", FileContents::Status::Missing},
  };
  for (const auto &r : reads) EXPECT_EQ(ReadRegularFile(r.path).status, r.status) << r.path.toStdString();
}

// A file whose size says 0 is read to its end all the same, and a large one
// whole.
TEST(SafeFile, ReadsToTheEnd) {
  const FileContents status = ReadRegularFile(QStringLiteral("/proc/self/status"));
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.bytes.startsWith("Name:")) << status.bytes.left(40).toStdString();
  const QString big = freshDir("read") + "/big";
  QByteArray bytes(3 << 20, Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  ASSERT_TRUE(WriteFileAtomically(big, bytes));
  EXPECT_EQ(ReadRegularFile(big).bytes, bytes);
  EXPECT_TRUE(CopyFileAtomically(big, big + ".copy"));
  EXPECT_EQ(vxtest::readFile(big + ".copy"), bytes);
}

// Folders are made with the mode asked, parents included; a file in the
// way is an error.
TEST(SafeFile, MakeFolderPath) {
  const QString dir = freshDir("folders");
  const mode_t umaskBefore = ::umask(022);
  EXPECT_TRUE(MakeFolderPath(dir + "/a/b/c", 0700));
  EXPECT_TRUE(MakeFolderPath(dir + "/a/b/c/", 0700));
  ::umask(umaskBefore);
  EXPECT_EQ(modeOf(dir + "/a") & 07777, 0700u);
  EXPECT_EQ(modeOf(dir + "/a/b/c") & 07777, 0700u);
  ASSERT_TRUE(vxtest::writeFile(dir + "/file", "x"));
  EXPECT_FALSE(MakeFolderPath(dir + "/file/sub", 0700));
  EXPECT_EQ(errno, ENOTDIR);
}

// Past a file size limit a write fails and the old file stays, instead of
// the signal ending the program.
TEST(SafeFile, FileSizeLimitFailsTheWrite) {
  const QString dir = freshDir("limit");
  ASSERT_TRUE(vxtest::writeFile(dir + "/page", "old"));
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    const bool written = WriteFileAtomically(dir + "/page", QByteArray(100000, 'n'));
    ::_exit(!written && errno == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(vxtest::readFile(dir + "/page"), "old");
  EXPECT_EQ(entries(dir), QStringList{"page"});
}

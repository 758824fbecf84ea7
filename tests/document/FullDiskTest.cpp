// Every file the program replaces, written onto a disk that is really full:
// the write is reported as failed and the old file keeps every byte.
//
// Each run happens in a child process, so the full file system or the file
// size limit never reaches the other tests: a small tmpfs, mounted in a
// mount namespace of the child's own (as root, or in a user namespace), and
// filled up; and a file size limit with SIGXFSZ ignored, which needs no
// privilege and so always runs.
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "platform/Registry.h"
#include "platform/SafeFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <functional>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vx;

namespace {

enum class Full { Tmpfs, SizeLimit };

// A child process may write no more than this in any file once the limit is
// set; every file prepared before is smaller.
constexpr qint64 kSizeLimit = 4096;

// Sizes of the new contents: below and above the 16 KiB that Qt's file
// classes buffer (the faults that hid there reported a failed write as
// success).
constexpr qsizetype kSizes[] = {10000, 100000};

bool writeProcFile(const char *path, const QByteArray &text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size();
  ::close(fd);
  return ok;
}

// In the child: a namespace where mounting is allowed, and a tmpfs on
// `folder` that nobody outside sees.
bool mountSmallTmpfs(const QByteArray &folder) {
  if (::geteuid() == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
  } else {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    if (!writeProcFile("/proc/self/setgroups", "deny") ||
        !writeProcFile("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1") ||
        !writeProcFile("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))
      return false;
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return ::mount("vxfull", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0;
}

// Fills the file system holding `folder` to the last byte.
bool fillUp(const QByteArray &folder) {
  const int fd = ::open((folder + "/filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const QByteArray block(4096, 'f');
  while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
  }
  const bool full = errno == ENOSPC;
  // Whatever part of a page is left over goes too.
  while (::write(fd, "f", 1) > 0) {
  }
  ::close(fd);
  return full;
}

struct ChildRun {
  bool ran = false;  // false: this way of filling the disk is not available here
  QByteArray report;
};

// Forks; the child prepares the old files in `folder` while there is room,
// makes the disk full the way asked, and reports what `attempt` found.
ChildRun onFullDisk(Full how, const QString &folder, const std::function<void(const QString &)> &prepare,
                    const std::function<QByteArray(const QString &)> &attempt) {
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) {
    ::close(pipeFds[0]);
    const QByteArray f = QFile::encodeName(folder);
    QByteArray report;
    if (how == Full::Tmpfs && !mountSmallTmpfs(f)) ::_exit(3);
    prepare(folder);
    // Never lifted: the child ends without returning.
    std::optional<vxtest::FileSizeLimit> limit;
    if (how == Full::Tmpfs) {
      if (!fillUp(f)) report = "could not fill the tmpfs\n";
    } else {
      limit.emplace(kSizeLimit);
      if (!limit->ok()) report = "could not set the file size limit\n";
    }
    if (report.isEmpty()) report = attempt(folder);
    const char *p = report.constData();
    qsizetype left = report.size();
    while (left > 0) {
      const ssize_t n = ::write(pipeFds[1], p, static_cast<size_t>(left));
      if (n <= 0) break;
      p += n;
      left -= n;
    }
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  ChildRun run;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) run.report.append(buf, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.ran = !(WIFEXITED(status) && WEXITSTATUS(status) == 3);
  if (run.ran && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
    run.report += "the child process died (status " + QByteArray::number(status) + ")\n";
  return run;
}

// What one failed replacement did to the user's file, as a report line.
QByteArray verdict(const QByteArray &what, bool reportedOk, const QString &file, const QByteArray &old) {
  QByteArray line = what + ": ";
  if (reportedOk) line += "reported success; ";
  const QByteArray now = vxtest::readFile(file);
  if (now != old) line += "old file changed to " + QByteArray::number(now.size()) + " bytes; ";
  QStringList left = QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden);
  left.removeAll(QFileInfo(file).fileName());
  left.removeAll("filler");
  left.removeAll(QFileInfo(file).fileName() + ".lock");
  left.removeAll(QFileInfo(file).fileName() + ".bad");
  if (!left.isEmpty()) line += "left behind " + left.join(' ').toUtf8() + "; ";
  if (line.endsWith(": ")) line += "kept";
  return line + '\n';
}

const QString kGeneral = QStringLiteral("Software\\Vantrel\\Vornix Express\\General");

// The small old files every case starts from, each in a folder of its own so
// a temporary file left behind shows.
void prepareOldFiles(const QString &dir, const QString &sources) {
  vxtest::writeFile(dir + "/html/page.html", "<HTML>old</HTML>\r\n");
  vxtest::writeFile(dir + "/copy/picture.gif", "GIF89a old");
  TWebPage page;
  page.Title = "old page";
  vxtest::writeFile(dir + "/page/index.vxe", page.Serialize());
  TStyleList styles;
  styles.Styles.append({"Old", "", 0, 0, 0, 0, 0});
  styles.SaveStyles(dir + "/styles/Styles.data");
  Registry reg(dir + "/reg/Vornix Express.reg");
  reg.createKey(kGeneral);
  reg.setText(kGeneral, "PlaySounds", "No");
  vxtest::writeFile(dir + "/damaged/Vornix Express.reg",
                    "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + kGeneral.toUtf8() + "]\r\n\"PlaySounds\"=\"No\"\r\ngarbage\r\n");
  for (const qsizetype size : kSizes)
    vxtest::writeFile(sources + "/source" + QString::number(size), QByteArray(size, 's'));
}

QByteArray attemptEveryWriter(const QString &dir, const QString &sources) {
  QByteArray report;
  for (const qsizetype size : kSizes) {
    const QByteArray n = ' ' + QByteArray::number(size);
    {
      const QString f = dir + "/html/page.html";
      const QByteArray before = vxtest::readFile(f);
      report += verdict("html" + n, WriteFileAtomically(f, QByteArray(size, 'h')), f, before);
    }
    {
      const QString f = dir + "/copy/picture.gif";
      const QByteArray before = vxtest::readFile(f);
      report += verdict("copy" + n, CopyFileAtomically(sources + "/source" + QString::number(size), f), f, before);
    }
    {
      const QString f = dir + "/page/index.vxe";
      const QByteArray before = vxtest::readFile(f);
      TWebPage page;
      page.Modified = true;
      page.InsertBlock(0, CreateBlock(bkPara));
      page.Block(0).para().Text = QByteArray(size, 'p');
      const bool saved = page.SaveBuilder(f);
      QByteArray line = verdict("page" + n, saved, f, before);
      if (!page.Modified || !page.DocumentName.isEmpty()) line.insert(line.size() - 1, "; the page counts as saved");
      report += line;
    }
    {
      const QString f = dir + "/styles/Styles.data";
      const QByteArray before = vxtest::readFile(f);
      TStyleList styles;
      styles.Styles.append({QByteArray(size, 'n'), "", 0, 0, 0, 0, 0});
      report += verdict("styles" + n, styles.SaveStyles(f), f, before);
    }
    for (const char *folder : {"reg", "damaged"}) {
      const QString f = dir + '/' + folder + "/Vornix Express.reg";
      const QByteArray before = vxtest::readFile(f);
      Registry reg(f);
      report += verdict(folder + n, reg.setText(kGeneral, "Path", QString(size, 'r')), f, before);
    }
  }
  return report;
}

QByteArray expectedReport() {
  QByteArray r;
  for (const qsizetype size : kSizes)
    for (const char *what : {"html", "copy", "page", "styles", "reg", "damaged"})
      r += QByteArray(what) + ' ' + QByteArray::number(size) + ": kept\n";
  return r;
}

}  // namespace

// A full tmpfs and a file size limit: every writer reports the failure and
// every old file is still there, byte for byte, with no temporary file left.
TEST(FullDisk, NothingLostWhenWritesFail) {
  const QString sources = vxtest::scratchDir() + "/full-sources";
  QDir().mkpath(sources);
  for (const Full how : {Full::Tmpfs, Full::SizeLimit}) {
    const char *name = how == Full::Tmpfs ? "full tmpfs" : "file size limit";
    const QString dir = vxtest::scratchDir() + (how == Full::Tmpfs ? "/full-tmpfs" : "/full-limit");
    const ChildRun run = onFullDisk(
        how, dir, [&](const QString &d) { prepareOldFiles(d, sources); },
        [&](const QString &d) { return attemptEveryWriter(d, sources); });
    if (!run.ran) {
      std::printf("%s: no namespace to mount one in; not tried\n", name);
      continue;
    }
    EXPECT_EQ(run.report, expectedReport()) << name;
  }
}

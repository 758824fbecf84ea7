#include "app/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vx {

const QString kProductKey = QStringLiteral("Software\\Vantrel\\Vornix Express");

bool TVornixReg::OpenSection(const QString &name, bool create) {
  CloseKey();
  if (!OpenKey(QLatin1Char('\\') + kProductKey, true)) return false;
  if (name.isEmpty()) return true;
  return OpenKey(name, create);
}

// The product key is opened without creating it, but the section is created on demand. A registry
// exception while writing is turned into false.
bool WriteSetting(const QString &section, const QString &name, const QString &value) {
  TRegistry reg;
  if (!reg.OpenKey(QLatin1Char('\\') + kProductKey, false)) return false;
  if (!reg.OpenKey(section, true)) return false;
  try {
    reg.WriteString(name, value);
  } catch (const ERegistryException &) {
    return false;
  }
  return true;
}

QString ReadSetting(const QString &section, const QString &name) {
  TRegistry reg;
  if (!reg.OpenKey(QLatin1Char('\\') + kProductKey, false)) return {};
  // A stored text "ERROR" looks the same as a missing value here; ReadSettingText tells them
  // apart.
  if (!reg.OpenKey(section, false) || !reg.ValueExists(name)) return QStringLiteral("ERROR");
  return reg.ReadString(name);
}

std::optional<QString> ReadSettingText(const QString &section, const QString &name) {
  TRegistry reg;
  if (!reg.OpenKey(QLatin1Char('\\') + kProductKey, false)) return std::nullopt;
  if (!reg.OpenKey(section, false) || !reg.ValueExists(name)) return std::nullopt;
  try {
    return reg.ReadString(name);
  } catch (const ERegistryException &) {
    return std::nullopt;
  }
}

bool ReadSettingBool(const QString &section, const QString &name, bool def) {
  TRegistry reg;
  // `def` doubles as the create flag, so a setting that defaults to false leaves no key behind.
  if (!reg.OpenKey(QLatin1Char('\\') + kProductKey, def)) return false;
  bool ok = false;
  // Missing values become empty text, which fails to parse and so gives `def`. " 12 " gives true,
  // "0" gives false, and "Yes" gives `def`.
  const int n = ReadSettingText(section, name).value_or(QString()).trimmed().toInt(&ok, 10);
  return ok ? n != 0 : def;
}

namespace {

// The data installed beside the program, which a user's own folder needs.
const char *const kInstalledData[] = {"Template", "Servers", "HTMLFiles", "Help", "Styles.data", "splash.bmp"};

// Copies what lies below `from` to the same place below `to`. Files already present at the
// destination are kept.
void copyTree(const QString &from, const QString &to) {
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    // The part after `from` keeps its leading separator: with `from` "/x/Help", "/x/Help/a/b.html"
    // adds "/a/b.html" to `to`.
    const QString dst = to + src.mid(from.size());
    if (it.fileInfo().isDir())
      QDir().mkpath(dst);
    else if (!QFileInfo::exists(dst))
      QFile::copy(src, dst);
  }
}

void seedFrom(const QString &installed, const QString &own) {
  QDir().mkpath(own);
  for (const char *name : kInstalledData) {
    const QString src = installed + QLatin1Char('/') + QLatin1String(name);
    const QString dst = own + QLatin1Char('/') + QLatin1String(name);
    const QFileInfo info(src);
    // Entries absent from the installed folder are passed over without an error.
    if (info.isDir()) {
      QDir().mkpath(dst);
      copyTree(src, dst);
    } else if (info.exists() && !QFileInfo::exists(dst)) {
      QFile::copy(src, dst);
    }
  }
}

// The data installed with the program: beside it when it runs from its
// build folder (or was installed as one folder, as it once was), else in
// share/vxexpress of the tree it was installed into (bin/../share/vxexpress,
// as cmake/Install.cmake lays it out).
QString installedDataFolder(const QString &exeDir) {
  if (QFileInfo(exeDir + QStringLiteral("/Template")).isDir()) return exeDir;
  const QString shared = QDir::cleanPath(exeDir + QStringLiteral("/../share/vxexpress"));
  if (QFileInfo(shared + QStringLiteral("/Template")).isDir()) return shared;
  return exeDir;
}

QString computeAppFolder() {
  const QString env = qEnvironmentVariable("VX_APP_FOLDER");
  if (!env.isEmpty()) return QDir::cleanPath(env);
  const QString exeDir = QDir::cleanPath(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                                      : QDir::currentPath());
  const QString installed = installedDataFolder(exeDir);
  // Run from its build folder, it works in the data beside it.
  if (installed == exeDir && QFileInfo(exeDir).isWritable()) return exeDir;
  // Installed: the user's own copy of the data, seeded once. Never the
  // installed folder itself, even for a user who may write there (root):
  // what the package manager put there stays as it was installed.
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
  const QString own = QDir::cleanPath(data + QStringLiteral("/Vornix Express"));
  if (!QFileInfo::exists(own)) seedFrom(installed, own);
  return own;
}

}  // namespace

QString AppFolder() { return computeAppFolder(); }

QString HTMLFolder() { return AppFolder() + QStringLiteral("/HTMLFiles"); }

}  // namespace vx

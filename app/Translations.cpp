#include "app/Translations.h"

#include "platform/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace vx {

namespace {

QString catalogue(const QString &folder, const QString &language) {
  return folder + QStringLiteral("/vxexpress_") + language + QStringLiteral(".qm");
}

}  // namespace

QString TranslationsFolder() {
  const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  const QString beside = exeDir + QStringLiteral("/translations");
  if (QFileInfo(beside).isDir()) return beside;
  return QDir::cleanPath(exeDir + QStringLiteral("/../share/vxexpress/translations"));
}

QString ChooseLanguage(const QStringList &preferred, const QString &folder) {
  for (QString name : preferred) {
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    const QString language = name.section(QLatin1Char('_'), 0, 0).toLower();
    // English is the source: a user who puts it before German gets it,
    // not the German listed after it.
    if (language == QLatin1String("en")) return {};
    for (const char *shipped : kShippedLanguages)
      if (language == QLatin1String(shipped) && QFileInfo::exists(catalogue(folder, language))) return language;
  }
  return {};
}

QString InstallTranslations(const QString &folder) {
  const QString language = ChooseLanguage(QLocale::system().uiLanguages(), folder);
  return !language.isEmpty() && InstallLanguage(language, folder) ? language : QString();
}

namespace {
QList<QTranslator *> &installed() {
  static QList<QTranslator *> list;
  return list;
}
}  // namespace

bool InstallLanguage(const QString &language, const QString &folder) {
  RemoveTranslations();
  auto own = std::make_unique<QTranslator>();
  if (!own->load(catalogue(folder, language))) return false;
  QCoreApplication::installTranslator(own.get());
  installed().append(own.release());
  // The pictures with words, drawn in the same language.
  Resources::setLanguage(language);
  // Qt's dialogs and menus in the same language; without Debian's
  // qt6-translations-l10n they stay English, and ours still speak it.
  auto qt = std::make_unique<QTranslator>();
  if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt.get());
    installed().append(qt.release());
  }
  return true;
}

void RemoveTranslations() {
  for (QTranslator *t : installed()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  installed().clear();
  Resources::setLanguage({});
}

}  // namespace vx

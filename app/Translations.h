#pragma once

#include <QString>
#include <QStringList>

namespace vx {

// The languages the program speaks besides English, its source language.
// Each has its catalogue vxexpress_<code>.qm in TranslationsFolder().
inline constexpr const char *kShippedLanguages[] = {"de", "fr"};

// Where the catalogues are: translations/ beside the program when it runs
// from its build folder, else share/vxexpress/translations of the tree it
// was installed into.
QString TranslationsFolder();

// The language of the first of `preferred` (the user's languages, most
// wanted first, as QLocale::uiLanguages gives them: "de-DE", "de", "fr_CA")
// that has a catalogue in `folder`; empty for English, which is chosen when
// English comes first or nothing listed is shipped.
QString ChooseLanguage(const QStringList &preferred, const QString &folder);

// Makes every text of the program speak the user's language, as LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG say (in that order, as Qt reads them): the
// program's catalogue, Qt's own (the file choosers, the colour chooser,
// the edit boxes' menus) and the pictures that carry words. Call it once, after the application object is
// made and before any window or text is; it returns the language chosen
// (empty for English).
QString InstallTranslations(const QString &folder = TranslationsFolder());

// The same for one language ("de"), whatever the user's: false when its
// catalogue cannot be read. RemoveTranslations goes back to English.
bool InstallLanguage(const QString &language, const QString &folder = TranslationsFolder());
void RemoveTranslations();

}  // namespace vx

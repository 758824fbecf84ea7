// The program in German and French: every text translated (lupdate run
// afresh over the sources finds nothing unfinished), translations that
// keep their placeholders and shortcut keys, the language chosen from the
// user's locale, and vxexpress-cli speaking it.
#include "app/Translations.h"
#include "document/WebBlocks.h"
#include "document/WebPage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

struct Message {
  QString context, source, comment, translation, type;
};

// An element's text, where lupdate writes a control character such as the
// CR of a CR LF as <byte value="xd"/>.
QString textOf(QXmlStreamReader &xml) {
  QString text;
  for (int depth = 1; depth > 0 && !xml.atEnd();) {
    xml.readNext();
    if (xml.isCharacters()) text += xml.text();
    if (xml.isStartElement()) {
      ++depth;
      if (xml.name() == QLatin1String("byte"))
        text += QChar(xml.attributes().value(QLatin1String("value")).mid(1).toUInt(nullptr, 16));
    }
    if (xml.isEndElement()) --depth;
  }
  return text;
}

std::vector<Message> readTs(const QString &file) {
  std::vector<Message> out;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << file.toStdString();
    return out;
  }
  QXmlStreamReader xml(&f);
  QString context;
  Message m;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const auto name = xml.name();
    if (name == QLatin1String("name")) context = textOf(xml);
    else if (name == QLatin1String("message")) m = Message{context, {}, {}, {}, {}};
    else if (name == QLatin1String("source")) m.source = textOf(xml);
    else if (name == QLatin1String("comment")) m.comment = textOf(xml);
    else if (name == QLatin1String("translation")) {
      m.type = xml.attributes().value(QLatin1String("type")).toString();
      m.translation = textOf(xml);
      out.push_back(m);
    }
  }
  EXPECT_FALSE(xml.hasError()) << file.toStdString() << ": " << xml.errorString().toStdString();
  return out;
}

QString repoTs(const QString &language) {
  return vxtest::sourceDir() + QStringLiteral("/resources/translations/vxexpress_%1.ts").arg(language);
}

// lupdate over the program's sources, into copies of the .ts files: what a
// developer's update_translations would make of them now.
std::vector<Message> refreshed(const QString &language) {
  const QString copy = vxtest::scratchDir() + QStringLiteral("/vxexpress_%1.ts").arg(language);
  QFile::remove(copy);
  if (!QFile::copy(repoTs(language), copy)) {
    ADD_FAILURE() << "cannot copy " << repoTs(language).toStdString();
    return {};
  }
  QProcess lupdate;
  lupdate.setProcessChannelMode(QProcess::MergedChannels);
  lupdate.start(QStringLiteral(VX_LUPDATE), {QStringLiteral("-locations"), QStringLiteral("none"),
                                             QStringLiteral("-no-obsolete"), QStringLiteral("-source-language"),
                                             QStringLiteral("en"), QStringLiteral("-I"), vxtest::sourceDir(),
                                             QStringLiteral("@" VX_TR_SOURCES),
                                             QStringLiteral("-ts"), copy});
  if (!lupdate.waitForFinished(120000) || lupdate.exitStatus() != QProcess::NormalExit || lupdate.exitCode() != 0) {
    ADD_FAILURE() << "lupdate did not finish within 120 s or failed: " << lupdate.readAll().toStdString();
    lupdate.kill();
    return {};
  }
  return readTs(copy);
}

QString where(const Message &m) {
  return m.context + (m.comment.isEmpty() ? QString() : QStringLiteral(" #") + m.comment) + QStringLiteral(": \"") +
         m.source + QLatin1Char('"');
}

// The mnemonic letters a text marks ("&Save"), "&&" being a plain "&".
int shortcuts(QString text) {
  text.remove(QLatin1String("&&"));
  // Entities of rich text are not shortcuts.
  static const QRegularExpression entity(QStringLiteral("&[a-zA-Z#0-9]+;"));
  text.remove(entity);
  return int(text.count(QLatin1Char('&')));
}

QSet<QString> placeholders(const QString &text) {
  static const QRegularExpression arg(QStringLiteral("%(\\d+)"));
  QSet<QString> found;
  for (auto it = arg.globalMatch(text); it.hasNext();) found.insert(it.next().captured(0));
  return found;
}

}  // namespace

// Every text of the program's sources, forms and string table has a
// finished German and French translation: one added without them (or
// changed since) is unfinished here until its translations are written in
// resources/translations.
TEST(Translations, EveryTextIsTranslated) {
  for (const char *language : vx::kShippedLanguages) {
    const std::vector<Message> messages = refreshed(QString::fromLatin1(language));
    ASSERT_GT(messages.size(), 600u) << language << ": lupdate found too few texts; is the source list complete?";
    QStringList unfinished;
    for (const Message &m : messages)
      if (!m.type.isEmpty() || m.translation.isEmpty()) unfinished << where(m);
    EXPECT_TRUE(unfinished.isEmpty()) << language << ": " << unfinished.size()
                                      << " texts have no finished translation (cmake --build build --target "
                                         "update_translations, then translate them in resources/translations):\n"
                                      << unfinished.join(QLatin1Char('\n')).toStdString();
  }
}

// A translation shows every value its English text shows (a lost %2 drops
// a file name from a message; an extra one prints "%3" on the screen), and
// marks a shortcut key exactly where the English does.
TEST(Translations, KeepPlaceholdersAndShortcutKeys) {
  for (const char *language : vx::kShippedLanguages) {
    for (const Message &m : readTs(repoTs(QString::fromLatin1(language)))) {
      if (!m.type.isEmpty()) continue;
      EXPECT_EQ(placeholders(m.translation), placeholders(m.source))
          << language << " " << where(m).toStdString() << " -> \"" << m.translation.toStdString() << '"';
      EXPECT_EQ(shortcuts(m.translation), shortcuts(m.source))
          << language << " " << where(m).toStdString() << " -> \"" << m.translation.toStdString() << '"';
    }
  }
}

// The first of the user's languages that the program speaks wins; English
// listed before it wins too, being the source; nothing shipped is English.
TEST(Translations, LanguageFollowsTheUsersList) {
  const QString folder = qEnvironmentVariable("VX_BIN_DIR") + QStringLiteral("/translations");
  struct Case {
    QStringList preferred;
    QString chosen;
  };
  const Case cases[] = {
      {{"de-DE", "de"}, "de"},       {{"fr_CA"}, "fr"},          {{"es-ES", "fr-FR", "de"}, "fr"},
      {{"en-GB", "de-DE"}, ""},      {{"C"}, ""},                {{}, ""},
      {{"pt-BR", "it"}, ""},         {{"DE"}, "de"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(vx::ChooseLanguage(c.preferred, folder), c.chosen) << c.preferred.join(QLatin1Char(':')).toStdString();
  EXPECT_EQ(vx::ChooseLanguage({"de"}, vxtest::scratchDir()), QString()) << "a language without its catalogue";
}

// vxexpress-cli check speaks the language LANGUAGE or LANG names, and
// English otherwise.
TEST(Translations, CommandLineSpeaksTheUsersLanguage) {
  const QString folder = vxtest::scratchDir() + QStringLiteral("/cli-check");
  QDir().mkpath(folder);
  vx::TWebPage page;
  page.InsertBlock(0, vx::CreateBlock(vx::bkImage));
  const QString file = folder + QStringLiteral("/page.vxe");
  ASSERT_TRUE(vxtest::writeFile(file, page.Serialize()));

  struct Case {
    const char *language, *lang;
    QString expected;
  };
  const Case cases[] = {
      {"de", "C.UTF-8", QStringLiteral("Baustein 1: Dieser Bildbaustein hat kein Bild")},
      {"", "de_DE.UTF-8", QStringLiteral("Baustein 1: Dieser Bildbaustein hat kein Bild")},
      {"fr:de", "C.UTF-8", QStringLiteral("bloc 1\u00a0: Ce bloc image n’a pas d’image")},
      {"", "C.UTF-8", QStringLiteral("block 1: This image block has no picture")},
      {"en:de", "de_DE.UTF-8", QStringLiteral("block 1: This image block has no picture")},
  };
  for (const Case &c : cases) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VX_APP_FOLDER"), folder);
    env.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.language));
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    QProcess cli;
    cli.setProcessEnvironment(env);
    cli.start(qEnvironmentVariable("VX_BIN_DIR") + QStringLiteral("/vxexpress-cli"), {QStringLiteral("check"), file});
    ASSERT_TRUE(cli.waitForFinished(60000)) << "vxexpress-cli check did not finish within 60 s";
    const QString out = QString::fromUtf8(cli.readAllStandardOutput());
    EXPECT_EQ(cli.exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(out.startsWith(c.expected)) << "LANGUAGE=" << c.language << " LANG=" << c.lang << ": "
                                            << out.toStdString();
  }
}

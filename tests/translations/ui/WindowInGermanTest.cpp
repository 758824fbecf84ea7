// The main window with the German catalogue installed before anything is
// made, as the program does when the user's language is German: its texts
// are German, and what it writes into pages stays the same in every
// language.
#include "app/Strings.h"
#include "app/Translations.h"
#include "document/PageHTML.h"
#include "desktop/HelpWindow.h"
#include "platform/Resources.h"
#include "tests/window/ui/BuildStepFixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenu>

using namespace vx;

namespace {

class German : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(InstallLanguage(QStringLiteral("de"), qEnvironmentVariable("VX_BIN_DIR") + QStringLiteral("/translations")));
  }
};
const auto *const kGerman = ::testing::AddGlobalTestEnvironment(new German);

class WindowInGerman : public buildtest::BuildStepFixture {};

}  // namespace

// Menus, step captions, panels and the program's messages speak German;
// the texts of Qt's own dialogs come with it (Debian's Qt translations).
TEST_F(WindowInGerman, SpeaksGerman) {
  EXPECT_EQ(frm->ui.menFile->title(), QStringLiteral("&Datei"));
  EXPECT_EQ(frm->ui.menEdit->title(), QStringLiteral("&Bearbeiten"));
  EXPECT_EQ(step->heading().cmbHeadSize->itemText(0), QStringLiteral("1 (am größten)"));
  EXPECT_EQ(LoadStr(7000).left(32), QStringLiteral("Dieses Bild hat keine Beschreibu"));
  EXPECT_EQ(SourceStr(7000).left(31), QStringLiteral("This picture has no description"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"))
      << "Qt's own translations (qt6-translations-l10n) are not loaded";
}

// The pictures that carry words show them in German, at every ratio the
// artwork is drawn at; the others are the same in every language.
TEST_F(WindowInGerman, PicturesCarryGermanWords) {
  const QImage german = Resources::bitmap(QStringLiteral("Toolbar"));
  const QImage german2x = Resources::bitmap(QStringLiteral("Toolbar"), 2);
  const QImage shredder = Resources::bitmap(QStringLiteral("Page_BuzzBack"));
  Resources::setLanguage({});
  const QImage english = Resources::bitmap(QStringLiteral("Toolbar"));
  const QImage english2x = Resources::bitmap(QStringLiteral("Toolbar"), 2);
  EXPECT_EQ(Resources::bitmap(QStringLiteral("Page_BuzzBack")), shredder);
  Resources::setLanguage(QStringLiteral("de"));
  EXPECT_EQ(german.size(), english.size());
  EXPECT_NE(german.convertToFormat(QImage::Format_ARGB32), english.convertToFormat(QImage::Format_ARGB32));
  EXPECT_EQ(german2x.size(), english2x.size());
  EXPECT_EQ(german2x.devicePixelRatio(), 2);
  EXPECT_NE(german2x.convertToFormat(QImage::Format_ARGB32), english2x.convertToFormat(QImage::Format_ARGB32));
}

// A heading size and a line thickness are kept in the page as the English
// item (a page made in English opens at its size, and one saved now opens so
// in English), "no style" is written "[None]", and the HTML's alignment
// words are HTML's.
TEST_F(WindowInGerman, PagesKeepTheirEnglishWords) {
  TWebPage source;
  source.InsertBlock(0, CreateBlock(bkHeading));
  source.Block(0).heading() = {"3 (Large)", "Title", baCenter, false};
  source.InsertBlock(1, CreateBlock(bkLine));
  source.Block(1).line() = {"50", "2 (Thinner)"};
  openPage(source);
  QComboBox *size = step->heading().cmbHeadSize;
  EXPECT_EQ(size->currentText(), QStringLiteral("3 (groß)"));
  EXPECT_FALSE(frm->page.Modified) << "opening the page changed its heading";
  EXPECT_EQ(frm->page.Block(0).heading().Size, QByteArray("3 (Large)"));

  size->setCurrentIndex(4);
  emit size->activated(4);
  EXPECT_EQ(frm->page.Block(0).heading().Size, QByteArray("5 (Smaller)"));

  const QByteArray saved = frm->page.Serialize();
  EXPECT_TRUE(saved.contains("5 (Smaller)") && saved.contains("2 (Thinner)") && saved.contains("[None]"))
      << saved.toStdString();
  EXPECT_FALSE(saved.contains("klein") || saved.contains("Keiner")) << saved.toStdString();

  const QByteArray html = BuildPageHTML(frm->page, QString());
  EXPECT_TRUE(html.contains("ALIGN=Center") || html.contains("ALIGN=\"Center\"")) << html.toStdString();

  // A page that names "[Keiner]" (its style as the German list shows it)
  // still means no style.
  EXPECT_EQ(frm->styles.IndexOfEntry(QByteArrayLiteral("[Keiner]")), std::optional<int>(0));
  EXPECT_EQ(frm->styles.IndexOfEntry(QByteArrayLiteral("[None]")), std::optional<int>(0));
}

// Help opens the German page of a topic, and the English one where a topic
// has none; the server wizard's page names its choices as the German
// wizard shows them.
TEST_F(WindowInGerman, HelpInGerman) {
  const QString shipped = vxtest::sourceDir() + QStringLiteral("/resources/data/Help");
  SetHelpFolder(shipped);
  EXPECT_EQ(HelpTopicFile(40), shipped + QStringLiteral("/de/40.html"));
  EXPECT_EQ(ReadHelpTopicSummary(HelpTopicFile(40)).title, QStringLiteral("Ihre Seite senden"));
  const QString page = QString::fromUtf8(vxtest::readFile(HelpTopicFile(79)));
  QStringList names{LoadStr(645).trimmed(), LoadStr(650).trimmed()};
  names.first().chop(1);  // its colon
  for (int item : {646, 647, 648}) names << LoadStr(item);
  for (const QString &name : names)
    EXPECT_TRUE(page.contains(QStringLiteral("<b>") + name.toHtmlEscaped() + QStringLiteral("</b>"))) << name.toStdString();

  const QString partial = vxtest::scratchDir() + QStringLiteral("/Help");
  ASSERT_TRUE(vxtest::writeFile(partial + QStringLiteral("/12.html"), "<html><head><title>Paragraph</title></head></html>"));
  ASSERT_TRUE(vxtest::writeFile(partial + QStringLiteral("/de/13.html"), "<html><head><title>Link</title></head></html>"));
  SetHelpFolder(partial);
  EXPECT_EQ(HelpTopicFile(12), partial + QStringLiteral("/12.html"));
  EXPECT_EQ(HelpTopicFile(13), partial + QStringLiteral("/de/13.html"));
  SetHelpFolder({});
}

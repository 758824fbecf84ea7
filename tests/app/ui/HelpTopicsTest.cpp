// The help pages shipped with the program, in English and in each language
// it speaks (Help/de, Help/fr): every help number the program uses has its
// page, the contents page links them all, and no link points at a page
// that is not there.
#include "app/Strings.h"
#include "desktop/HelpWindow.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// Every help number the program uses, with what uses it. This table is the
// one list of them: a new number gets its row here and its page in
// resources/data/Help.
const struct {
  int number;
  const char *usedBy;
} kHelpNumbers[] = {
    {1, "What's This? before any control has set its number"},
    {11, "the build area's background and the blocks of the page column"},
    {12, "paragraph panel and brick; the empty panel (F1)"},
    {13, "link panel and brick"},
    {14, "image panel and brick; the sound panel"},
    {15, "heading panel and brick"},
    {16, "e-mail panel and brick"},
    {17, "line panel and brick"},
    {18, "sound brick"},
    {20, "choose step: the tree of templates and pages"},
    {21, "view step: the preview (F1)"},
    {30, "the shredder"},
    {31, "style list, Edit Styles, the style wizard's Help"},
    {32, "view step: the HTML text"},
    {40, "send step: the flashing page"},
    {41, "send step: the list of files to upload"},
    {44, "heading size"},
    {45, "heading text"},
    {47, "line width"},
    {48, "line thickness"},
    {50, "paragraph text"},
    {52, "text before a link"},
    {53, "link address; a picture's link address"},
    {54, "link text"},
    {55, "text after a link"},
    {56, "picture file; sound file"},
    {57, "picture height and width"},
    {59, "picture description"},
    {61, "text before an e-mail link"},
    {62, "e-mail address"},
    {63, "e-mail link text"},
    {64, "text after an e-mail link"},
    {71, "choose step: the preview picture"},
    {75, "send step: the web picture"},
    {76, "view step: the full-screen button"},
    {79, "server wizard's Help"},
    {92, "Align Left"},
    {93, "Align Right"},
    {94, "Align Center"},
    {95, "Start new line for next block"},
    {96, "view step: the preview (What's This?)"},
    {102, "File Save Information: the tutorial on links"},
    {103, "view step: the page title"},
    {105, "server wizard: the provider page"},
};

QString helpDir() { return vxtest::sourceDir() + QStringLiteral("/resources/data/Help"); }

// The English pages and each translation's, with the way a page of the
// folder names the shared style sheet.
struct HelpFolder {
  QString dir, css;
};
QList<HelpFolder> helpFolders() {
  QList<HelpFolder> folders{{helpDir(), QStringLiteral("help.css")}};
  for (const char *language : {"de", "fr"})
    folders.append({helpDir() + QLatin1Char('/') + QLatin1String(language), QStringLiteral("../help.css")});
  return folders;
}

QString read(const QString &file) { return QString::fromUtf8(vxtest::readFile(file)); }

// The local pages a page links to (web addresses left out).
QStringList localLinks(const QString &html) {
  static const QRegularExpression href(QStringLiteral("<a\\s[^>]*href=\"([^\"#]*)[^\"]*\""),
                                       QRegularExpression::CaseInsensitiveOption);
  QStringList out;
  for (auto m = href.globalMatch(html); m.hasNext();) {
    const QString target = m.next().captured(1);
    if (!target.isEmpty() && !target.contains(QLatin1Char(':'))) out << target;
  }
  return out;
}

}  // namespace

TEST(HelpTopicsTest, EveryHelpNumberHasAPageWithTitleShortTextAndTheSharedLook) {
  ASSERT_TRUE(QFileInfo::exists(helpDir() + QStringLiteral("/help.css")));
  for (const HelpFolder &folder : helpFolders()) {
    for (const auto &h : kHelpNumbers) {
      const QString file = folder.dir + QStringLiteral("/%1.html").arg(h.number);
      ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString() << " (" << h.usedBy << ")";
      const vx::HelpTopicSummary s = vx::ReadHelpTopicSummary(file);
      EXPECT_FALSE(s.title.isEmpty()) << file.toStdString();
      EXPECT_GE(s.shortText.size(), 20) << file.toStdString();
      const QString html = read(file);
      EXPECT_TRUE(html.contains(QStringLiteral("<p class=\"short\">"))) << file.toStdString();
      EXPECT_TRUE(html.contains(QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">").arg(folder.css)))
          << file.toStdString();
      EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">"))) << file.toStdString();
    }
  }
}

// The contents page links every page, under the page's own title, and every
// page on disk is one the program uses.
TEST(HelpTopicsTest, ContentsLinksEveryTopicByItsTitle) {
  for (const HelpFolder &folder : helpFolders()) {
    const QString index = read(folder.dir + QStringLiteral("/index.html"));
    ASSERT_FALSE(index.isEmpty()) << folder.dir.toStdString();
    const QStringList links = localLinks(index);
    const QSet<QString> linked(links.begin(), links.end());
    QSet<QString> expected;
    for (const auto &h : kHelpNumbers) {
      const QString name = QStringLiteral("%1.html").arg(h.number);
      expected << name;
      EXPECT_TRUE(linked.contains(name)) << folder.dir.toStdString() << " " << h.number;
      const QString title = vx::ReadHelpTopicSummary(folder.dir + QLatin1Char('/') + name).title.toHtmlEscaped();
      EXPECT_TRUE(index.contains(QStringLiteral("<a href=\"%1\">%2</a>").arg(name, title)))
          << folder.dir.toStdString() << " " << h.number;
    }
    const QStringList onDisk = QDir(folder.dir).entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString &name : onDisk)
      EXPECT_TRUE(name == QLatin1String("index.html") || expected.contains(name))
          << folder.dir.toStdString() << "/" << name.toStdString() << " is in no table";
  }
}

TEST(HelpTopicsTest, NoPageLinksToAMissingPage) {
  for (const HelpFolder &folder : helpFolders()) {
    const QStringList pages = QDir(folder.dir).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_GT(pages.size(), 1) << folder.dir.toStdString();
    for (const QString &page : pages)
      for (const QString &target : localLinks(read(folder.dir + QLatin1Char('/') + page)))
        EXPECT_TRUE(QFileInfo::exists(folder.dir + QLatin1Char('/') + target))
            << folder.dir.toStdString() << "/" << page.toStdString() << " links to " << target.toStdString();
  }
}

// The server wizard's page names the wizard's choices as the wizard shows
// them: how the files travel, and the port beside the address.
TEST(HelpTopicsTest, TheServerWizardsPageNamesTheTransferChoiceAndThePort) {
  const QString page = read(helpDir() + QStringLiteral("/79.html"));
  QString choice = vx::LoadStr(645).trimmed();
  choice.chop(1);  // its colon
  QStringList names{choice, vx::LoadStr(650).trimmed()};
  for (int item : {646, 647, 648}) names << vx::LoadStr(item);
  for (const QString &name : names)
    EXPECT_TRUE(page.contains(QStringLiteral("<b>") + name.toHtmlEscaped() + QStringLiteral("</b>"))) << name.toStdString();
}

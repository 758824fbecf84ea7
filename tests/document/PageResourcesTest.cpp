/*
 * Checks which pictures, sounds and backgrounds are gathered from a page's HTML, and to which
 * local paths they resolve. GatherResources reads the file named by PageHTMLFileName, so that file
 * has to be written beforehand, while GatherResourcesFromText takes the text and the page's path
 * directly. Both yield ResourceDetail entries, SRC values first and BACKGROUND values after them.
 * Two helpers turn the entries into string lists, so references and paths are compared separately.
 */
#include "document/PageHTML.h"
#include "document/PageResources.h"
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vx;

namespace {

// Relative references resolve against this file's folder: ../pics/a.gif leads to /site/pics/a.gif.
// The text is passed in directly, so the test does not create the file.
const QString kPage = QStringLiteral("/site/HTMLFiles/index.html");

// Keeps order and repeats, so comparing the result also checks the sorting and the removal of
// duplicates.
QStringList references(const QList<ResourceDetail> &list) {
  QStringList out;
  for (const auto &r : list) out << QString::fromUtf8(r.Reference);
  return out;
}

QStringList localPaths(const QList<ResourceDetail> &list) {
  QStringList out;
  for (const auto &r : list) out << r.LocalPath;
  return out;
}

}  // namespace

// A generated page: SRC values in order, then the style's background;
// the same picture twice is listed once.
TEST(PageResources, GeneratedPage) {
  qputenv("VX_APP_FOLDER", (vxtest::scratchDir() + "/resapp").toUtf8());
  TStyleList styles;
  styles.Styles.append({"S", "backgrnd\\c.gif", 0, 0, 0, 0, 0});
  TWebPage page;
  page.Styles = &styles;
  page.StyleIndex = 1;
  page.Logo = false;
  for (const char *f : {"graphics\\a.gif", "http://elsewhere.example/x.gif", "graphics\\a.gif"}) {
    page.InsertBlock(page.Count(), CreateBlock(bkImage));
    page.Block(page.Count() - 1).image().FileName = f;
  }
  // Goes in behind the first picture, which makes the order a.gif, b.wav, the web address, a.gif
  // again.
  page.InsertBlock(1, CreateBlock(bkSound));
  page.Block(1).sound().FileName = "sounds\\b.wav";
  page.DocumentName = vxtest::scratchDir() + "/Save/index.vxe";
  // Without an export root the body tag is plain, so the background gets into the text only
  // through AddBodyDef.
  const QByteArray html = AddBodyDef(BuildPageHTML(page, QString()), &styles, 1);
  ASSERT_TRUE(vxtest::writeFile(PageHTMLFileName(page), html));

  QList<ResourceDetail> list;
  // An entry from an earlier run, which must be gone afterwards: the list is replaced, not
  // extended.
  list.append(ResourceDetail{"stale", "stale"});
  EXPECT_TRUE(GatherResources(page, list));
  EXPECT_EQ(references(list), QStringList({"graphics/a.gif", "sounds/b.wav", "backgrnd/c.gif"}));
  const QString folder = vxtest::scratchDir() + "/resapp/HTMLFiles/";
  // The paths start from the folder of the HTML file, not from the document's Save folder. The
  // test creates none of these three files, so an entry does not require its file to exist.
  EXPECT_EQ(localPaths(list), QStringList({folder + "graphics/a.gif", folder + "sounds/b.wav", folder + "backgrnd/c.gif"}));
  qunsetenv("VX_APP_FOLDER");
}

// An untitled page leaves the list alone; a page whose HTML file is
// missing gets an empty list.
TEST(PageResources, NoDocumentOrNoFile) {
  QList<ResourceDetail> list{{"/x", "x"}};
  TWebPage page;
  EXPECT_FALSE(GatherResources(page, list));
  EXPECT_EQ(list.size(), 1);
  qputenv("VX_APP_FOLDER", (vxtest::scratchDir() + "/resapp2").toUtf8());
  page.DocumentName = "/nowhere/page.vxe";
  // The result is true although there is no file to read; it tells only that the page has a
  // document name, and the missing file shows as an empty list.
  EXPECT_TRUE(GatherResources(page, list));
  EXPECT_TRUE(list.isEmpty());
  qunsetenv("VX_APP_FOLDER");
}

// Hand-edited HTML: how values are read, what is left out, and how they
// resolve.
TEST(PageResources, HandEditedText) {
  const struct {
    const char *what;
    // A closed comment that holds a tag is cut out before the values are read. A comment without a
    // tag stays in the text, so src=kept.gif inside one is still gathered.
    QByteArray html;
    // Repeats are judged by the reference's text, not its path: a.gif and ./a.gif are both kept,
    // and the later BACKGROUND=a.gif is dropped.
    QStringList refs;
    QStringList paths;
  } cases[] = {
      {"quoted values may hold spaces and line breaks", "<IMG SRC=\"my pics/a\r\nb.gif\">", {"my pics/a\r\nb.gif"},
       {"/site/HTMLFiles/my pics/a\r\nb.gif"}},
      {"unquoted values end at a blank or >", "<img src=a.gif><img src=b.gif alt=x><img src=c.gif\r\n>",
       {"a.gif", "b.gif", "c.gif"}, {}},
      {"attribute names in any case", "<IMG Src=\"a.gif\"><BODY BackGround=\"bg.gif\">", {"a.gif", "bg.gif"}, {}},
      {"SRC values before BACKGROUND values", "<BODY BACKGROUND=bg.gif><IMG SRC=a.gif>", {"a.gif", "bg.gif"}, {}},
      {"web addresses in any case are left out",
       "<IMG SRC=\"http://a/x.gif\"><IMG SRC=\"HTTP://a/y.gif\"><IMG SRC=\"https://a/z.gif\"><IMG SRC=k.gif>",
       {"k.gif"}, {}},
      {"empty values are skipped", "<IMG SRC=\"\"><IMG SRC= ><IMG SRC=>", {}, {}},
      {"a commented-out tag names nothing", "<!-- <IMG SRC=\"old.gif\"> --><IMG SRC=\"new.gif\">", {"new.gif"}, {}},
      {"a comment without tags changes nothing", "<!-- src=kept.gif -->", {"kept.gif"}, {}},
      {"an unclosed comment changes nothing", "<!-- <IMG SRC=a.gif>", {"a.gif"}, {}},
      {"the word alone adds nothing", "<P>The background of this page is blue.</P>", {}, {}},
      {"the name without = is skipped over", "source material <IMG SRC=a.gif>", {"a.gif"}, {}},
      {"backslashes and climbing folders", "<IMG SRC=\"..\\pics\\a.gif\">", {"../pics/a.gif"},
       {"/site/pics/a.gif"}},
      {"the same file twice is listed once", "<IMG SRC=a.gif><IMG SRC=\"./a.gif\"><BODY BACKGROUND=a.gif>",
       {"a.gif", "./a.gif"}, {}},
      {"drive-letter local address", "<IMG SRC=\"file:///C|/My Pictures/x.gif\">", {"C:/My Pictures/x.gif"},
       {"C:/My Pictures/x.gif"}},
      {"drive letter with a colon", "<IMG SRC=\"file:///d:/x.gif\">", {"d:/x.gif"}, {"d:/x.gif"}},
      {"absolute local address", "<IMG SRC=\"FILE:///home/me/x.gif\">", {"/home/me/x.gif"}, {"/home/me/x.gif"}},
  };
  for (const auto &c : cases) {
    const auto list = GatherResourcesFromText(c.html, kPage);
    EXPECT_EQ(references(list), c.refs) << c.what;
    // An empty paths list means that the row says nothing about paths, not that none are expected.
    if (!c.paths.isEmpty()) {
      EXPECT_EQ(localPaths(list), c.paths) << c.what;
    }
  }
}

// A long text full of comments and values is gathered in order; nothing is
// lost at the seams of removed comments.
TEST(PageResources, ManyCommentsAndValues) {
  QByteArray html;
  QStringList expected;
  // Each round places a picture between a comment that is cut out and one that stays, so cuts and
  // kept text alternate through all 2000 rounds. The hidden names must not turn up, and p0.gif to
  // p1999.gif must come out in order.
  for (int i = 0; i < 2000; ++i) {
    html += "<!-- <IMG SRC=\"hidden" + QByteArray::number(i) + ".gif\"> -->";
    html += "<IMG SRC=\"p" + QByteArray::number(i) + ".gif\">";
    html += "<!-- note " + QByteArray::number(i) + " -->";
    expected << QStringLiteral("p%1.gif").arg(i);
  }
  EXPECT_EQ(references(GatherResourcesFromText(html, kPage)), expected);
}

/*
 * Checks the HTML text made from a page of blocks byte for byte, down to each CR LF, along with
 * the functions that later edit that text. Helpers append blocks to a page and build the expected
 * text from lines; the tests then compare it with BuildPageHTML, BuildBlockHTML, AddBodyDef and
 * the title and logo functions. An empty root gives just the text, while an export root also
 * copies files and writes the styled body tag. Tests that need an application folder set
 * VX_APP_FOLDER and unset it at the end, since the environment is shared by the whole process.
 */
#include "app/Settings.h"
#include "document/PageHTML.h"
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace vx;

namespace {

// Ends every line with CR LF, the last one too, so results can be joined with + and an empty
// string stands for an empty line.
QByteArray lines(std::initializer_list<const char *> ls) {
  QByteArray out;
  for (const char *l : ls) out.append(l).append("\r\n");
  return out;
}

const QByteArray kHead = lines({"<HTML>", "<HEAD>"});
const QByteArray kMetas = lines({"<META NAME=\"Generator\" CONTENT=\"Vornix Express V1.5 (Win95)\">",
                                 "<META NAME=\"Description\" CONTENT=\"Vornix Express Document\">"});

// Appends a block by inserting at Count(), then lets setUp change it in place. Fields that setUp
// does not touch keep the defaults from CreateBlock, and the expected texts rely on those
// defaults.
template <typename Fn>
TWebChunk &add(TWebPage &page, TBlockKind kind, Fn setUp) {
  page.InsertBlock(page.Count(), CreateBlock(kind));
  TWebChunk &c = page.Block(page.Count() - 1);
  setUp(c);
  return c;
}

// The worked example's page: one block of every kind.
void firstExample(TWebPage &page) {
  page.Title = "My Page";
  page.Logo = false;
  add(page, bkHeading, [](TWebChunk &c) {
    c.heading().Text = "Welcome";
    c.heading().Align = baCenter;
  });
  add(page, bkPara, [](TWebChunk &c) {
    // The CR LF inside the text becomes <BR> plus CR LF, and Return adds the <BR> after the last
    // line: "Hello<BR>", "World<BR>".
    c.para().Text = "Hello\r\nWorld";
    c.para().Return = true;
  });
  add(page, bkLink, [](TWebChunk &c) {
    c.link().PreText = "See";
    c.link().URL = "page2.html";
    c.link().LinkText = "my other page";
    c.link().PostText = "too.";
  });
  add(page, bkImage, [](TWebChunk &c) {
    auto &r = c.image();
    r.FileName = "graphics\\photo.jpg";
    r.Height = "100";
    r.Width = "200";
    r.Description = "Photo";
    r.Align = baRight;
    r.Return = true;
  });
  add(page, bkLine, [](TWebChunk &c) {
    c.line().Width = "50";
    // Only the number at the front reaches the tag, so "3 (Thin)" gives SIZE=3; the width above is
    // written as a percentage, WIDTH=50%.
    c.line().Thickness = "3 (Thin)";
  });
  add(page, bkSound, [](TWebChunk &c) {
    c.sound().FileName = "sounds\\tune.wav";
    c.sound().Align = baCenter;
  });
}

TStyleChunk blueStyle() {
  TStyleChunk s;
  s.Name = "Blue";
  s.Background = "backgrnd\\Blue.gif";
  // The low byte is red, so this value is pure blue and comes out as #0000FF; LinkColor 0x0000FFFF
  // has red and green set and comes out as #FFFF00.
  s.BgColor = 0x00FF0000;
  s.TextColor = 0x00FFFFFF;
  s.LinkColor = 0x0000FFFF;
  s.ALinkColor = 0x000000FF;
  s.VLinkColor = 0x0000FF00;
  return s;
}

void secondExample(TWebPage &page, const TStyleList &styles) {
  page.Title = "T";
  page.Logo = false;
  // The page holds a pointer to the list, so the caller's list has to live as long as the page is
  // used.
  page.Styles = &styles;
  // Positions count "[None]" as 0, so 1 is the first style in the list.
  page.StyleIndex = 1;
  add(page, bkEmail, [](TWebChunk &c) {
    c.email().PreText = "Write to";
    c.email().Address = "webmaster";
    c.email().LinkText = "me";
    c.email().Align = baCenter;
    c.email().Return = true;
  });
  add(page, bkLink, [](TWebChunk &c) {
    c.link().URL = "page2.html";
    c.link().LinkText = "next";
    c.link().Align = baLeft;
    c.link().Return = true;
  });
  add(page, bkImage, [](TWebChunk &c) {
    c.image().FileName = "graphics\\a.gif";
    c.image().LinkURL = "page3.html";
    c.image().Align = baCenter;
  });
  add(page, bkPara, [](TWebChunk &c) {
    c.para().Text = "One";
    c.para().Align = baRight;
  });
}

// Each block's text is followed by one more CR LF. A block that already ends its line therefore
// leaves an empty line behind it, while the closing paragraph "One" has no line end of its own and
// is followed directly by </BODY>. The e-mail's <BR> shares the line of </DIV>, but the link's
// <BR> gets its own line. The spaces around an anchor stay even when the text before or after it
// is empty.
const QByteArray kSecondBody = lines({
    "<DIV ALIGN=Center>",
    "Write to <A HREF=\"mailto:webmaster\">me</A> ",
    "</DIV><BR>",
    "",
    "<DIV ALIGN=Left>",
    " <A HREF=\"page2.html\">next</A> ",
    "</DIV>",
    "<BR>",
    "",
    "<CENTER>",
    "<A HREF=\"page3.html\">",
    "<IMG SRC=\"graphics/a.gif\">",
    "</A>",
    "</CENTER>",
    "",
    "<P ALIGN=Right>",
    "One",
    "</BODY>",
    "</HTML>",
});

// The path is expected with forward slashes and in lower case. There is no line end here, because
// the tests need different ones after the tag.
const QByteArray kBlueBody =
    "<BODY BACKGROUND=\"backgrnd/blue.gif\" BGCOLOR=\"#0000FF\" TEXT=\"#FFFFFF\" LINK=\"#FFFF00\" "
    "ALINK=\"#FF0000\" VLINK=\"#00FF00\">";

// Builds one block outside a page, so the result lacks the separating CR LF that a page puts after
// it.
QByteArray blockHTML(TBlockKind kind, const std::function<void(TWebChunk &)> &setUp) {
  TWebChunk c(kind);
  setUp(c);
  return BuildBlockHTML(c);
}

}  // namespace

// An empty page with no style and the logo off.
TEST(PageHTML, EmptyPage) {
  TWebPage page;
  page.Logo = false;
  // With no title set, the default title is written; the null root asks for the text without an
  // export.
  EXPECT_EQ(BuildPageHTML(page, QString()),
            kHead + lines({"<TITLE>Vornix Express Version 1.5 Document</TITLE>"}) + kMetas +
                lines({"</HEAD>", "<BODY>", "</BODY>", "</HTML>"}));
}

// The first worked example, byte for byte.
TEST(PageHTML, FirstWorkedExample) {
  TWebPage page;
  firstExample(page);
  const QByteArray expected =
      kHead + lines({"<TITLE>My Page</TITLE>"}) + kMetas +
      lines({"</HEAD>",
             "<BODY>",
             "<H1 ALIGN=Center>Welcome</H1>",
             "",
             "Hello<BR>",
             "World<BR>",
             "",
             "See <A HREF=\"page2.html\">my other page</A> too.",
             "",
             "<IMG SRC=\"graphics/photo.jpg\" HEIGHT=100 WIDTH=200 ALIGN=Right ALT=\"Photo\">",
             "<BR>",
             "",
             "<HR WIDTH=50% SIZE=3>",
             "",
             "<CENTER>",
             "<EMBED SRC=\"sounds/tune.wav\"  VOLUME=\"100\" WIDTH=\"144\" HEIGHT=\"61\">",
             "</CENTER>",
             "",
             "</BODY>",
             "</HTML>"});
  EXPECT_EQ(BuildPageHTML(page, QString()), expected);
  // The same heading without the page's separator: one CR LF here, two in the page above.
  EXPECT_EQ(BuildBlockHTML(page.Block(0)), "<H1 ALIGN=Center>Welcome</H1>\r\n");
}

// The second worked example, exported with its style: the styled body tag
// and an empty line, and the files copied into the export root. For the
// view step the body is plain until AddBodyDef styles it.
TEST(PageHTML, SecondWorkedExampleExported) {
  const QString app = vxtest::scratchDir() + "/app2";
  const QString root = vxtest::scratchDir() + "/editor2";
  // The copies are read from HTMLFiles below this folder.
  qputenv("VX_APP_FOLDER", app.toUtf8());
  ASSERT_TRUE(vxtest::writeFile(app + "/HTMLFiles/graphics/a.gif", "GIF-a"));
  ASSERT_TRUE(vxtest::writeFile(app + "/HTMLFiles/backgrnd/Blue.gif", "GIF-blue"));
  // An older file is put in the target place first, so the check below can tell a real copy from
  // one skipped because the name exists.
  ASSERT_TRUE(vxtest::writeFile(root + "/HTMLFiles/Graphics/a.gif", "old"));

  TStyleList styles;
  styles.Styles.append(blueStyle());
  TWebPage page;
  secondExample(page, styles);

  const QByteArray head = kHead + lines({"<TITLE>T</TITLE>"}) + kMetas + lines({"</HEAD>"});
  // The first CR LF ends the tag's line and the second is the empty line that only the export
  // writes.
  EXPECT_EQ(BuildPageHTML(page, root), head + kBlueBody + "\r\n\r\n" + kSecondBody);
  EXPECT_EQ(vxtest::readFile(root + "/HTMLFiles/Graphics/a.gif"), "GIF-a") << "copies overwrite";
  EXPECT_EQ(vxtest::readFile(root + "/HTMLFiles/backgrnd/Blue.gif"), "GIF-blue");

  const QByteArray view = BuildPageHTML(page, QString());
  EXPECT_EQ(view, head + "<BODY>\r\n" + kSecondBody);
  // BuildBodyWithStyle ends its text with CR LF, yet the swapped tag must still be followed by
  // just one, so the rest of the page does not shift.
  EXPECT_EQ(AddBodyDef(view, &styles, 1), head + kBlueBody + "\r\n" + kSecondBody);
  qunsetenv("VX_APP_FOLDER");
}

// Sounds get their folder made in the export root; the logo copies the
// button; a missing source is skipped without harm.
TEST(PageHTML, ExportCopiesSoundsAndLogo) {
  const QString app = vxtest::scratchDir() + "/app3";
  const QString root = vxtest::scratchDir() + "/editor3";
  qputenv("VX_APP_FOLDER", app.toUtf8());
  ASSERT_TRUE(vxtest::writeFile(app + "/HTMLFiles/sounds/tune.wav", "RIFF"));
  ASSERT_TRUE(vxtest::writeFile(app + "/HTMLFiles/graphics/button.gif", "BTN"));
  ASSERT_TRUE(QDir().mkpath(root + "/HTMLFiles/Graphics"));
  // Logo is left at its default here, and the button copied below shows that the default is on.
  TWebPage page;
  // Only the file name decides what is copied: tune.wav is taken from the application's sounds
  // folder, while the HTML keeps the whole path with its slashes turned.
  add(page, bkSound, [](TWebChunk &c) { c.sound().FileName = "C:\\music\\tune.wav"; });
  add(page, bkImage, [](TWebChunk &c) { c.image().FileName = "graphics\\missing.gif"; });
  const QByteArray html = BuildPageHTML(page, root);
  EXPECT_TRUE(html.contains("<EMBED SRC=\"C:/music/tune.wav\""));
  EXPECT_EQ(vxtest::readFile(root + "/HTMLFiles/sounds/tune.wav"), "RIFF");
  EXPECT_EQ(vxtest::readFile(root + "/HTMLFiles/Graphics/Button.gif"), "BTN");
  EXPECT_FALSE(QFileInfo::exists(root + "/HTMLFiles/Graphics/missing.gif"));
  qunsetenv("VX_APP_FOLDER");
}

// Block texts for the conditions of each kind.
TEST(PageHTML, BlockPieces) {
  const struct {
    const char *what;
    QByteArray html;
    QByteArray expected;
  } cases[] = {
      {"image with the default link gets no anchor",
       blockHTML(bkImage, [](TWebChunk &c) { c.image().FileName = "a.gif"; }), "<IMG SRC=\"a.gif\">\r\n"},
      {"image with an empty link gets no anchor",
       blockHTML(bkImage, [](TWebChunk &c) { c.image().LinkURL = ""; }), "<IMG SRC=\"\">\r\n"},
      {"image left-aligned with a link",
       blockHTML(bkImage,
                 [](TWebChunk &c) {
                   c.image().FileName = "a.gif";
                   c.image().LinkURL = "x.html";
                   // Left and right become an ALIGN attribute on the image; centre instead wraps
                   // it in <CENTER> lines, as in the worked examples.
                   c.image().Align = baLeft;
                 }),
       "<A HREF=\"x.html\">\r\n<IMG SRC=\"a.gif\" ALIGN=Left>\r\n</A>\r\n"},
      {"a lone LF gets no <BR>", blockHTML(bkPara, [](TWebChunk &c) { c.para().Text = "a\nb\r\nc"; }),
       "a\nb<BR>\r\nc"},
      {"paragraph fields are copied unescaped",
       blockHTML(bkPara, [](TWebChunk &c) { c.para().Text = "<B>x & y</B>"; }), "<B>x & y</B>"},
      {"bold, underline and italic do not show",
       blockHTML(bkPara,
                 [](TWebChunk &c) {
                   c.para().Text = "x";
                   c.para().Bold = c.para().Italic = c.para().Underline = true;
                 }),
       "x"},
      {"line with the defaults", blockHTML(bkLine, [](TWebChunk &) {}), "<HR SIZE=6>\r\n"},
      {"line with an empty thickness", blockHTML(bkLine, [](TWebChunk &c) { c.line().Thickness = ""; }),
       "<HR SIZE=6>\r\n"},
      {"heading with an empty size", blockHTML(bkHeading,
                                               [](TWebChunk &c) {
                                                 // An empty size falls back to level 1.
                                                 c.heading().Size = "";
                                                 c.heading().Text = "H";
                                               }),
       "<H1>H</H1>\r\n"},
      {"heading level from the size item, new-line flag unused",
       blockHTML(bkHeading,
                 [](TWebChunk &c) {
                   // The leading number picks the level, so "4 (Small)" gives H4.
                   c.heading().Size = "4 (Small)";
                   c.heading().Align = baLeft;
                   c.heading().Return = true;
                 }),
       "<H4 ALIGN=Left></H4>\r\n"},
      {"e-mail with alignment and new line",
       blockHTML(bkEmail,
                 [](TWebChunk &c) {
                   c.email().Address = "a@b";
                   c.email().Align = baRight;
                   c.email().Return = true;
                 }),
       "<DIV ALIGN=Right>\r\n <A HREF=\"mailto:a@b\"></A> \r\n</DIV><BR>\r\n"},
      {"e-mail aligned without new line ends in </DIV>",
       blockHTML(bkEmail, [](TWebChunk &c) { c.email().Align = baLeft; }),
       "<DIV ALIGN=Left>\r\n <A HREF=\"mailto:\"></A> \r\n</DIV>"},
      {"sound right-aligned with new line",
       blockHTML(bkSound,
                 [](TWebChunk &c) {
                   c.sound().FileName = "s.mid";
                   // Right alignment is added at the end of the tag. The two spaces before VOLUME
                   // belong to the expected text and must be kept.
                   c.sound().Align = baRight;
                   c.sound().Return = true;
                 }),
       "<EMBED SRC=\"s.mid\"  VOLUME=\"100\" WIDTH=\"144\" HEIGHT=\"61\" ALIGN=Right>\r\n<BR>\r\n"},
  };
  // EXPECT rather than ASSERT, so one failing row does not hide the rows after it; the row's
  // description names it in the output.
  for (const auto &c : cases) EXPECT_EQ(c.html, c.expected) << c.what;
}

// Colours come out as RRGGBB from 0x00BBGGRR; no background, no attribute.
TEST(PageHTML, BodyWithStyle) {
  TStyleChunk s;
  s.BgColor = 0x00000000;
  s.TextColor = 0x00FFFFFF;
  // Blue FF, green 80, red 00 are written in reverse order as #0080FF.
  s.LinkColor = 0x00FF8000;
  s.ALinkColor = 0xFF000001;  // the top byte is ignored
  s.VLinkColor = 0x00123456;
  EXPECT_EQ(BuildBodyWithStyle(s),
            "<BODY BGCOLOR=\"#000000\" TEXT=\"#FFFFFF\" LINK=\"#0080FF\" ALINK=\"#010000\" "
            "VLINK=\"#563412\">\r\n");
  EXPECT_EQ(BuildBodyWithStyle(blueStyle()), kBlueBody + "\r\n");
}

// AddBodyDef: no selection changes nothing; twice leaves one tag, the
// second style's; "[None]" writes a plain tag; a title holding "<BODY" is
// left alone; a missing ">" replaces to the end; no body tag, no change.
TEST(PageHTML, AddBodyDef) {
  TStyleList styles;
  styles.Styles.append(blueStyle());
  // Colours not set here stay 0, which is why TEXT is expected as #000000 below.
  TStyleChunk red;
  red.Name = "Red";
  red.BgColor = 0x000000FF;
  styles.Styles.append(red);

  TWebPage page;
  page.Logo = false;
  const QByteArray html = BuildPageHTML(page, QString());
  // Position -1 returns the text as it is, unlike 0, which rewrites the tag as a plain one.
  EXPECT_EQ(AddBodyDef(html, &styles, -1), html);
  const QByteArray twice = AddBodyDef(AddBodyDef(html, &styles, 1), &styles, 2);
  EXPECT_EQ(twice.count("<BODY"), 1);
  EXPECT_TRUE(twice.contains("<BODY BGCOLOR=\"#FF0000\" TEXT=\"#000000\""));
  EXPECT_EQ(AddBodyDef(twice, &styles, 0), html);
  EXPECT_EQ(AddBodyDef(twice, &styles, 7), html) << "a missing style is no style";

  // The title comes before the real body tag, so a search from the start of the text would hit it
  // first.
  page.Title = "All about <BODY> tags";
  const QByteArray titled = AddBodyDef(BuildPageHTML(page, QString()), &styles, 2);
  EXPECT_TRUE(titled.contains("<TITLE>All about <BODY> tags</TITLE>"));
  EXPECT_TRUE(titled.contains("</HEAD>\r\n<BODY BGCOLOR=\"#FF0000\""));

  EXPECT_EQ(AddBodyDef("x<BODY bgcolor=red", &styles, 0), "x<BODY>");
  // The search for the tag is case-sensitive.
  EXPECT_EQ(AddBodyDef("<body>lower case</body>", &styles, 1), "<body>lower case</body>");
  EXPECT_EQ(AddBodyDef("no tag", &styles, 1), "no tag");
}

// Title replacement, and the logo added and removed again.
TEST(PageHTML, TitleAndLogo) {
  TWebPage page;
  page.Logo = false;
  const QByteArray html = BuildPageHTML(page, QString());
  EXPECT_TRUE(SetTitleInHTML(html, "New").contains("<HEAD>\r\n<TITLE>New</TITLE>\r\n<META"));
  // Without a closing </TITLE>, everything after <TITLE> is replaced and the closing tag is added.
  EXPECT_EQ(SetTitleInHTML("a<TITLE>old", "t"), "a<TITLE>t</TITLE>");

  // Passing the address explicitly keeps these checks independent of the stored setting.
  const QByteArray site = "http://example.org";
  const QByteArray logo = "<CENTER><BR><BR><A HREF=\"http://example.org\"><IMG SRC=\"graphics/button.gif\" ALT=\"Made with Vornix Express\"></A></CENTER>";
  const QByteArray with = InsertLogo(html, site);
  // The logo and a CR LF go in front of </BODY>, and one more CR LF is added at the end of the
  // whole text.
  EXPECT_TRUE(with.endsWith("<BODY>\r\n" + logo + "\r\n</BODY>\r\n</HTML>\r\n\r\n"));
  // Removal takes out just the logo's own text, so both CR LFs added by InsertLogo stay.
  EXPECT_EQ(RemoveLogo(with, site), QByteArray(html).replace("</BODY>", "\r\n</BODY>") + "\r\n");
  EXPECT_EQ(RemoveLogo(html, site), html);

  // Generated with the logo on, and removed: the page without it (its
  // line's CR LF stays).
  page.Logo = true;
  qputenv("VX_APP_FOLDER", (vxtest::scratchDir() + "/applogo").toUtf8());
  const QByteArray on = BuildPageHTML(page, QString());
  EXPECT_TRUE(on.contains("<BODY>\r\n<CENTER><BR><BR><A HREF=\"http://www.vantrel.com\">"));
  // Here the end has a single CR LF, because BuildPageHTML wrote the logo itself and InsertLogo
  // never added its extra one.
  EXPECT_EQ(RemoveLogo(on), html.left(html.indexOf("</BODY>")) + "\r\n</BODY>\r\n</HTML>\r\n");
  qunsetenv("VX_APP_FOLDER");
}

// The maker's address is a setting with a default.
TEST(PageHTML, MakerSiteURLSetting) {
  EXPECT_EQ(MakerSiteURL(), "http://www.vantrel.com");
  TVornixReg reg;
  // DeleteValue at the end takes only the value's name, so it depends on the section opened here.
  ASSERT_TRUE(reg.OpenSection("General", true));
  ASSERT_TRUE(WriteSetting("General", "MakerSiteURL", "https://maker.example"));
  EXPECT_EQ(MakerSiteURL(), "https://maker.example");
  EXPECT_TRUE(InsertLogo("</BODY></HTML>").contains("HREF=\"https://maker.example\""));
  // Puts the default back; the other tests that expect the default address would fail if the value
  // stayed.
  EXPECT_TRUE(reg.DeleteValue("MakerSiteURL"));
}

// Text beyond ASCII gets a charset line after the Description META; pure
// ASCII stays byte-identical.
TEST(PageHTML, CharsetForNonAscii) {
  TWebPage page;
  page.Logo = false;
  const QByteArray ascii = BuildPageHTML(page, QString());
  EXPECT_FALSE(ascii.contains("charset"));
  // The bytes C3 A9 are one UTF-8 character, enough to call for the charset line.
  add(page, bkPara, [](TWebChunk &c) { c.para().Text = "Caf\xC3\xA9"; });
  const QByteArray utf8 = BuildPageHTML(page, QString());
  EXPECT_TRUE(utf8.contains("CONTENT=\"Vornix Express Document\">\r\n"
                            "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\r\n"
                            "</HEAD>\r\n"));
  // With the blocks gone, only the title can bring in the charset line.
  page.Blocks.clear();
  page.Title = "\xC3\xBC";
  EXPECT_TRUE(BuildPageHTML(page, QString()).contains("charset=UTF-8"));
}

// The page's HTML file is named after its document.
TEST(PageHTML, PageHTMLFileName) {
  qputenv("VX_APP_FOLDER", "/opt/vx");
  TWebPage page;
  // A page without a document name has no HTML file name either.
  EXPECT_EQ(PageHTMLFileName(page), QString());
  // Only the last extension is replaced, so "index.page.vxe" gives "index.page.html"; the
  // document's own folder plays no part.
  page.DocumentName = "/home/u/my.site/index.page.vxe";
  EXPECT_EQ(PageHTMLFileName(page), "/opt/vx/HTMLFiles/index.page.html");
  // With no extension to replace, ".html" is added to the whole name.
  page.DocumentName = "/home/u/plain";
  EXPECT_EQ(PageHTMLFileName(page), "/opt/vx/HTMLFiles/plain.html");
  qunsetenv("VX_APP_FOLDER");
}

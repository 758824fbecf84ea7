#include "document/PageCheck.h"
#include "document/PageHTML.h"
#include "document/StyleList.h"
#include "document/WebPage.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <functional>

using namespace vx;

namespace vx {
void PrintTo(FindingKind kind, std::ostream *os) { *os << FindingKindName(kind); }
}  // namespace vx

namespace {

TWebChunk &add(TWebPage &page, TBlockKind kind, const std::function<void(TWebChunk &)> &setUp = {}) {
  page.InsertBlock(page.Count(), CreateBlock(kind));
  TWebChunk &c = page.Block(page.Count() - 1);
  if (setUp) setUp(c);
  return c;
}

TWebChunk &para(TWebPage &page, const QByteArray &text) {
  return add(page, bkPara, [&](TWebChunk &c) { c.para().Text = text; });
}

TWebChunk &heading(TWebPage &page, const char *size, const QByteArray &text = "Title") {
  return add(page, bkHeading, [&](TWebChunk &c) {
    c.heading().Size = size;
    c.heading().Text = text;
  });
}

TWebChunk &link(TWebPage &page, const QByteArray &text, const QByteArray &url = "menu.html",
                const QByteArray &pre = "") {
  return add(page, bkLink, [&](TWebChunk &c) {
    c.link().LinkText = text;
    c.link().URL = url;
    c.link().PreText = pre;
  });
}

TWebChunk &image(TWebPage &page, const QByteArray &file, const QByteArray &description) {
  return add(page, bkImage, [&](TWebChunk &c) {
    c.image().FileName = file;
    c.image().Description = description;
  });
}

// The HTML the view step shows for the page: generated, then styled.
QByteArray viewHTML(TWebPage &page) { return AddBodyDef(BuildPageHTML(page, QString()), page.Styles, page.StyleIndex); }

std::vector<PageFinding> check(TWebPage &page) { return CheckPage(page, viewHTML(page)); }

std::vector<PageFinding> ofKind(const std::vector<PageFinding> &all, FindingKind kind) {
  std::vector<PageFinding> out;
  for (const PageFinding &f : all)
    if (f.kind == kind) out.push_back(f);
  return out;
}

// A page styled with the given text and link colours on white.
void styled(TWebPage &page, TStyleList &styles, TColor text, TColor link, TColor visited, TColor active) {
  styles.Styles = {{"Paper", "", 0x00FFFFFF, text, link, active, visited}};
  page.Styles = &styles;
  page.StyleIndex = 1;
  para(page, "Hello");
}

using Build = std::function<void(TWebPage &, TStyleList &)>;

struct Row {
  const char *name;
  FindingKind kind;
  Build shows;
  int block;  // where the finding belongs; -1 for none
  Build clean;  // a near miss that must not show it
};

const Row kRows[] = {
    {"picture without description", FindingKind::PictureWithoutDescription,
     [](TWebPage &p, TStyleList &) {
       para(p, "Our shop");
       image(p, "graphics/shop.jpg", " &nbsp; ");
     },
     1, [](TWebPage &p, TStyleList &) { image(p, "graphics/shop.jpg", "The shop from the street"); }},
    {"heading two sizes down", FindingKind::HeadingSkipsLevel,
     [](TWebPage &p, TStyleList &) {
       heading(p, "1 (Largest)");
       para(p, "Text");
       heading(p, "3 (Large)");
     },
     2,
     [](TWebPage &p, TStyleList &) {
       for (const char *s : {"1 (Largest)", "2 (Larger)", "3 (Large)", "2 (Larger)", "1 (Largest)", "2 (Larger)"})
         heading(p, s);
     }},
    {"first heading not the largest", FindingKind::HeadingSkipsLevel,
     [](TWebPage &p, TStyleList &) {
       para(p, "Text");
       heading(p, "2 (Larger)");
     },
     1,
     [](TWebPage &p, TStyleList &) {
       heading(p, "2 (Larger)", " ");  // an empty heading is no step of the outline
       heading(p, "1 (Largest)");
     }},
    {"link text that says nothing", FindingKind::VagueLinkText,
     [](TWebPage &p, TStyleList &) { link(p, "Click <B>HERE</B>!", "menu.html", "For the menu"); }, 0,
     [](TWebPage &p, TStyleList &) { link(p, "Click here for the menu"); }},
    {"link text that is an address", FindingKind::VagueLinkText,
     [](TWebPage &p, TStyleList &) { link(p, "www.example.org/menu"); }, 0,
     [](TWebPage &p, TStyleList &) { link(p, "menu.html is our menu", "menu.html"); }},
    {"link text that is the link's own address", FindingKind::VagueLinkText,
     [](TWebPage &p, TStyleList &) { link(p, "Menu.html/", "menu.html"); }, 0,
     [](TWebPage &p, TStyleList &) { link(p, "Menu", "menu.html"); }},
    {"link without text to click on", FindingKind::VagueLinkText,
     [](TWebPage &p, TStyleList &) { link(p, "", "menu.html", "Our menu"); }, 0,
     [](TWebPage &p, TStyleList &) { link(p, "Our menu"); }},
    {"e-mail link text that says nothing", FindingKind::VagueLinkText,
     [](TWebPage &p, TStyleList &) {
       add(p, bkEmail, [](TWebChunk &c) {
         c.email().Address = "me@example.org";
         c.email().LinkText = "here";
       });
     },
     0,
     [](TWebPage &p, TStyleList &) {
       add(p, bkEmail, [](TWebChunk &c) {
         c.email().Address = "me@example.org";
         c.email().LinkText = "me@example.org";  // the address is a fine text for a mail link
       });
     }},
    {"empty paragraph", FindingKind::EmptyBlock,
     [](TWebPage &p, TStyleList &) {
       para(p, "Text");
       para(p, " \r\n<BR>\r\n ");
     },
     1, [](TWebPage &p, TStyleList &) { para(p, "<IMG SRC=\"graphics/a.gif\" ALT=\"Me\">"); }},
    {"image block without picture", FindingKind::EmptyBlock,
     [](TWebPage &p, TStyleList &) { image(p, "", "A photo"); }, 0,
     [](TWebPage &p, TStyleList &) { image(p, "graphics/a.jpg", "A photo"); }},
    {"empty heading", FindingKind::EmptyBlock, [](TWebPage &p, TStyleList &) { heading(p, "1 (Largest)", "<B> </B>"); },
     0, [](TWebPage &p, TStyleList &) { heading(p, "1 (Largest)", "<B>Hi</B>"); }},
    {"empty link", FindingKind::EmptyBlock, [](TWebPage &p, TStyleList &) { link(p, ""); }, 0,
     [](TWebPage &p, TStyleList &) { link(p, "Our menu"); }},
    {"empty sound block", FindingKind::EmptyBlock,
     [](TWebPage &p, TStyleList &) { add(p, bkSound); }, 0,
     [](TWebPage &p, TStyleList &) {
       add(p, bkSound, [](TWebChunk &c) { c.sound().FileName = "sounds/a.wav"; });
       add(p, bkLine);
     }},
    {"faint text colour", FindingKind::LowContrast,
     [](TWebPage &p, TStyleList &s) { styled(p, s, 0x00777777, 0x00000000, 0x00000000, 0x00000000); }, -1,
     [](TWebPage &p, TStyleList &s) { styled(p, s, 0x00767676, 0x00000000, 0x00000000, 0x00000000); }},
    {"faint visited link colour", FindingKind::LowContrast,
     [](TWebPage &p, TStyleList &s) { styled(p, s, 0x00000000, 0x00800000, 0x0000FFFF, 0x00000080); }, -1,
     [](TWebPage &p, TStyleList &s) { styled(p, s, 0x00000000, 0x00800000, 0x00800080, 0x00000080); }},
    {"script in a paragraph", FindingKind::ScriptElement,
     [](TWebPage &p, TStyleList &) {
       para(p, "Hello");
       para(p, "Visits: <ScRiPt src=\"counter.js\"></script>");
     },
     1, [](TWebPage &p, TStyleList &) { para(p, "Write <!-- <script> --> or &lt;script&gt; to show code"); }},
    {"event attribute in a link text", FindingKind::EventAttribute,
     [](TWebPage &p, TStyleList &) { link(p, "<SPAN\nOnMouseOver=go()>Our menu</SPAN>"); }, 0,
     [](TWebPage &p, TStyleList &) { link(p, "<SPAN data-onclick=\"x\" title=\"onclick=x\">Our menu</SPAN>"); }},
    {"picture typed into a paragraph without a description", FindingKind::PictureWithoutDescription,
     [](TWebPage &p, TStyleList &) {
       para(p, "Hello");
       para(p, "Me: <IMG SRC=\"graphics/me.gif\" WIDTH=20>");
     },
     1,
     [](TWebPage &p, TStyleList &) {
       para(p, "<IMG SRC=\"graphics/line.gif\" ALT=\"\">");  // told to be only decoration
       image(p, "graphics/me.gif", "Me");
     }},
    {"faint colour typed into a paragraph", FindingKind::LowContrast,
     [](TWebPage &p, TStyleList &) { para(p, "Open <FONT COLOR=\"#AAAAAA\">daily</FONT>"); }, 0,
     [](TWebPage &p, TStyleList &) {
       heading(p, "1 (Largest)", "<FONT COLOR=\"#888888\">Welcome</FONT>");  // large text needs only 3 to 1
       para(p, "<FONT COLOR=\"#AAAAAA\"> </FONT><FONT COLOR=\"#595959\">dark enough</FONT>");
       para(p, "<FONT SIZE=5 COLOR=\"888888\">big</FONT>");
     }},
    {"javascript address in an image link", FindingKind::ScriptAddress,
     [](TWebPage &p, TStyleList &) {
       para(p, "Hello");
       image(p, "graphics/a.jpg", "A photo").image().LinkURL = "  JAVA&#x09;script&colon;go()";
     },
     1, [](TWebPage &p, TStyleList &) { image(p, "graphics/a.jpg", "javascript: the book").image().LinkURL = "js.html"; }},
};

}  // namespace

// Each finding shows on a page that has it, at its block, with words to
// read, and not on a page that comes close.
TEST(PageCheck, EachKindShowsWhereItIsAndNowhereElse) {
  for (const Row &row : kRows) {
    SCOPED_TRACE(row.name);
    {
      TWebPage page;
      TStyleList styles;
      row.shows(page, styles);
      const auto found = ofKind(check(page), row.kind);
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0].block, row.block);
      EXPECT_FALSE(found[0].message.isEmpty());
      EXPECT_FALSE(found[0].message.contains(QLatin1Char('%'))) << found[0].message.toStdString();
    }
    {
      TWebPage page;
      TStyleList styles;
      row.clean(page, styles);
      for (const PageFinding &f : ofKind(check(page), row.kind))
        ADD_FAILURE() << "at block " << f.block << ": " << f.message.toStdString();
    }
  }
}

// The messages name what the user sees: the sizes as the heading list
// shows them, the text clicked on, the colour and the style.
TEST(PageCheck, MessagesNameWhatTheUserSees) {
  TWebPage page;
  TStyleList styles;
  styled(page, styles, 0x00000000, 0x00000000, 0x00000000, 0x00C0C0C0);
  heading(page, "1 (Largest)");
  heading(page, "4 (Small)");
  link(page, "click here");
  const auto found = check(page);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].message.toStdString(),
            "This heading is size \"4 (Small)\", but the heading above it is size \"1 (Largest)\". Go down one size "
            "at a time (use \"2 (Larger)\" here), so that people who listen to the page can follow its outline.");
  EXPECT_TRUE(found[1].message.startsWith("The text to click on, \"click here\", says nothing")) << found[1].message.toStdString();
  // Silver on white is 1.8196 to 1; the ratio is cut, never rounded up to the mark.
  EXPECT_TRUE(found[2].message.startsWith("The active link colour of the style \"Paper\" is hard to read on its "
                                          "background colour: their contrast is 1.81 to 1, and text needs at least "
                                          "4.5 to 1."))
      << found[2].message.toStdString();
}

// Active content is found the way a browser would read it: any letter case,
// attributes without quotes or blanks between them, references and blanks
// hidden in the address, and markup a comment or text element does not
// really hide. Text that only looks like it is left alone.
TEST(PageCheck, ActiveContentAsBrowsersReadIt) {
  const struct {
    const char *html;
    std::vector<FindingKind> kinds;
  } cases[] = {
      {"<SCRIPT>go()</SCRIPT>", {FindingKind::ScriptElement}},
      {"<script/src=x.js></script>", {FindingKind::ScriptElement}},
      {"<svg><script>go()</script></svg>", {FindingKind::ScriptElement}},
      {"<img src=x OnError=go()>", {FindingKind::EventAttribute}},
      {"<img/onerror=go()//src=x>", {FindingKind::EventAttribute}},
      {"<img src=\"x\"onerror=\"go()\">", {FindingKind::EventAttribute}},
      {"<body onload\n=\n'go()'>", {FindingKind::EventAttribute}},
      {"<a href=javascript:go()>x</a>", {FindingKind::ScriptAddress}},
      {"<a href=' JaVaScRiPt:go()'>x</a>", {FindingKind::ScriptAddress}},
      {"<a href=\"java\tscr\nipt:go()\">x</a>", {FindingKind::ScriptAddress}},
      {"<a href=\"java script:go()\">x</a>", {FindingKind::ScriptAddress}},
      {"<a href=\"&#106;&#97;&#x76;&#X61;script&#58;go()\">x</a>", {FindingKind::ScriptAddress}},
      {"<a href=\"&#0000106avascript:go()\">x</a>", {FindingKind::ScriptAddress}},
      {"<a href=\"java&Tab;script&colon;go()\">x</a>", {FindingKind::ScriptAddress}},
      {"<a href=\"&NewLine;javascript:go()\">x</a>", {FindingKind::ScriptAddress}},
      {"<a href=\"vbscript:go\">x</a>", {FindingKind::ScriptAddress}},
      {"<form action=javascript:go()><button formaction='javascript:go()'>", {FindingKind::ScriptAddress,
                                                                              FindingKind::ScriptAddress}},
      {"<meta http-equiv=refresh content=\"0;url=javascript:go()\">", {FindingKind::ScriptAddress}},
      {"<svg><animate attributeName=href values=\"x;javascript:go()\"/></svg>", {FindingKind::ScriptAddress}},
      {"<a href=javascript:go() onclick=go()>x</a>", {FindingKind::ScriptAddress, FindingKind::EventAttribute}},
      {"<iframe srcdoc=\"&lt;script&gt;go()&lt;/script&gt;\"></iframe>", {FindingKind::ScriptElement}},
      {"<iframe SrcDoc='<img src=x onerror=go()>'></iframe>", {FindingKind::EventAttribute}},
      // Comments end where browsers end them.
      {"<!--> <script>go()</script> -->", {FindingKind::ScriptElement}},
      {"<!-- x --!> <img src=x onerror=go()>", {FindingKind::EventAttribute}},
      {"<![CDATA[><script>go()</script>]]>", {FindingKind::ScriptElement}},
      // A text element's own end tag ends it, even inside an attribute.
      {"<noscript><p title=\"</noscript><img src=x onerror=go()>\"></noscript>", {FindingKind::EventAttribute}},
      // Inside SVG a style element holds markup.
      {"<svg><style><img src=x onerror=go()></style></svg>", {FindingKind::EventAttribute}},
      // A tag left open at the end still counts: a later edit may close it.
      {"<img src=x onerror=go()", {FindingKind::EventAttribute}},
      // Not active.
      {"<p>Press onclick to start; the javascript: scheme is dangerous</p>", {}},
      {"<!-- <script>go()</script> -->", {}},
      {"<title><script>go()</script></title><textarea><img onerror=go()></textarea>", {}},
      {"<style>a[onclick] { color: red }</style>", {}},
      {"<a href=\"javascript-guide.html\" title=\"Learn javascript: the basics\">guide</a>", {}},
      {"<a href=\"/js/javascript:x\" on=\"x\" one-click=\"x\">x</a>", {}},
      {"<img alt=\"JavaScript: the book\" title='javascript:go()' aria-label=javascript:go()>", {}},
      {"< script>x</script> 1 <script 2", {FindingKind::ScriptElement}},
  };
  TWebPage page;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.html);
    std::vector<FindingKind> kinds;
    for (const PageFinding &f : CheckPage(page, c.html)) {
      if (f.kind == FindingKind::PictureWithoutDescription) continue;  // the IMG tags here have no ALT
      kinds.push_back(f.kind);
      EXPECT_EQ(f.block, -1);
      EXPECT_GE(f.htmlOffset, 0);
    }
    EXPECT_EQ(kinds, c.kinds);
  }
}

// Active content a block wrote belongs to that block; what a hand edit or
// the page's frame holds belongs to none and says where it is. What a hand
// edit took out of a block's HTML is no longer found.
TEST(PageCheck, ActiveContentBelongsToTheBlockThatWroteIt) {
  TWebPage page;
  para(page, "Hello");
  para(page, "Hello");
  para(page, "<img src=x alt=x onerror=go()>");
  link(page, "Our menu", "javascript:go()");
  QByteArray html = viewHTML(page);
  html.replace("</BODY>", "<script>go()</script>\r\n</BODY>");
  html.replace("<TITLE>", "<TITLE onclick=go()>");

  auto found = CheckPage(page, html);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].kind, FindingKind::EventAttribute);
  EXPECT_EQ(found[0].block, 2);
  EXPECT_EQ(found[1].kind, FindingKind::ScriptAddress);
  EXPECT_EQ(found[1].block, 3);
  EXPECT_EQ(found[2].kind, FindingKind::EventAttribute);  // the title's, in the page's head
  EXPECT_EQ(found[2].block, -1);
  EXPECT_EQ(html.mid(found[2].htmlOffset, 7), "onclick");
  EXPECT_EQ(found[3].kind, FindingKind::ScriptElement);
  EXPECT_EQ(found[3].block, -1);
  EXPECT_EQ(html.mid(found[3].htmlOffset, 7), "<script");

  html.replace("<img src=x alt=x onerror=go()>", "<img src=x alt=x>");
  found = CheckPage(page, html);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].kind, FindingKind::ScriptAddress);
  EXPECT_EQ(found[0].block, 3);

  // Without an HTML text the blocks' own HTML is read.
  found = CheckPage(page, QByteArray());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].block, 2);
  EXPECT_EQ(found[1].block, 3);
}

// A clean page, and the empty page, have nothing to report; the logo and
// the frame the program writes are no active content.
TEST(PageCheck, CleanPage) {
  TWebPage empty;
  EXPECT_TRUE(check(empty).empty());

  TWebPage page;
  TStyleList styles;
  styled(page, styles, 0x00000000, 0x00800000, 0x00800080, 0x00000080);  // navy, purple, maroon on white
  page.Logo = true;
  heading(page, "1 (Largest)", "Welcome");
  image(page, "graphics/me.jpg", "Me on my bike").image().LinkURL = "bikes.html";
  link(page, "my bikes", "bikes.html", "See");
  add(page, bkEmail, [](TWebChunk &c) {
    c.email().Address = "me@example.org";
    c.email().LinkText = "Write to me";
  });
  add(page, bkLine);
  add(page, bkSound, [](TWebChunk &c) { c.sound().FileName = "sounds/bell.wav"; });
  EXPECT_TRUE(check(page).empty());
}

// A style's colours are measured against what its visitors see: with a
// background picture, against the picture (its darkest and lightest parts
// and its average, over the style's colour where it lets that through), not
// against the colour the picture covers; a picture that cannot be found
// leaves the colour to be seen. Colours typed into a block are measured
// the same way.
TEST(PageCheck, ColoursAgainstTheBackgroundPicture) {
  const QString app = vxtest::scratchDir() + "/pictures";
  qputenv("VX_APP_FOLDER", QFile::encodeName(app));
  QImage chalk(32, 32, QImage::Format_RGB32);
  chalk.fill(qRgb(0x33, 0x33, 0x33));
  ASSERT_TRUE(vxtest::writeFile(app + "/HTMLFiles/backgrnd/chalk.png", {}));
  ASSERT_TRUE(chalk.save(app + "/HTMLFiles/backgrnd/chalk.png"));
  QImage paper(32, 32, QImage::Format_RGB32);
  paper.fill(qRgb(0xF8, 0xF4, 0xE8));
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) paper.setPixel(x, y, qRgb(0x40, 0x40, 0x40));  // a dark patch
  ASSERT_TRUE(paper.save(app + "/HTMLFiles/backgrnd/paper.png"));

  const auto findings = [](const QByteArray &picture, TColor colour, TColor text, const QByteArray &para) {
    TWebPage page;
    TStyleList styles;
    styles.Styles = {{"Board", picture, colour, text, text, text, text}};
    page.Styles = &styles;
    page.StyleIndex = 1;
    add(page, bkPara, [&](TWebChunk &c) { c.para().Text = para; });
    return CheckPage(page, viewHTML(page));
  };
  // Black text on a white colour under the dark chalk board: unreadable,
  // in each of the style's four colours.
  auto found = findings("backgrnd/chalk.png", 0x00FFFFFF, 0x00000000, "Hello");
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].kind, FindingKind::LowContrast);
  EXPECT_TRUE(found[0].message.contains("on its background picture: their contrast is 1.66 to 1"))
      << found[0].message.toStdString();
  // White text on the board reads well, whatever the colour under it.
  EXPECT_TRUE(findings("backgrnd/chalk.png", 0x00FFFFFF, 0x00FFFFFF, "Hello").empty());
  // The paper's dark patch is under some of the text too.
  found = findings("backgrnd/paper.png", 0x00FFFFFF, 0x00000000, "Hello");
  ASSERT_EQ(found.size(), 4u);
  EXPECT_TRUE(found[0].message.contains("darkest part")) << found[0].message.toStdString();
  // Without its picture the page shows the colour: white on white.
  found = findings("backgrnd/gone.png", 0x00FFFFFF, 0x00FFFFFF, "Hello");
  ASSERT_EQ(found.size(), 4u);
  EXPECT_TRUE(found[0].message.contains("on its background colour")) << found[0].message.toStdString();
  // A colour typed into a paragraph, on the board.
  found = findings("backgrnd/chalk.png", 0x00FFFFFF, 0x00FFFFFF, "Hello <FONT COLOR=navy>there</FONT>");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].block, 0);
  EXPECT_TRUE(found[0].message.startsWith("The colour navy typed into this block")) << found[0].message.toStdString();
  EXPECT_TRUE(findings("backgrnd/chalk.png", 0x00000000, 0x00FFFFFF, "<FONT COLOR=\"#FFFF80\">there</FONT>").empty());
  qunsetenv("VX_APP_FOLDER");
}

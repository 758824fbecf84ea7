#include "platform/HtmlRenderer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>

using namespace vx;

namespace {

// Counts the pixels of a colour in a region.
int countColour(const QImage &img, const QRect &r, QColor c) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (QColor(img.pixel(x, y)) == c) ++n;
  return n;
}

}  // namespace

// The body tag's look is read whatever the letter case; a BODY in the
// title is not the body.
TEST(HtmlRenderer, BodyLook) {
  const HtmlBodyLook look = HtmlRenderer::bodyLook(
      "<HTML><HEAD><TITLE><BODY BGCOLOR=red></TITLE></HEAD>\r\n<body background=\"Backgrnd/Tile.GIF\" "
      "bgcolor=\"#0000FF\" TEXT=\"#FFFFFF\" LINK=\"#FFFF00\" VLINK=\"#00FF00\">");
  EXPECT_EQ(look.BgColor, QColor(0, 0, 255));
  EXPECT_EQ(look.TextColor, QColor(255, 255, 255));
  EXPECT_EQ(look.LinkColor, QColor(255, 255, 0)) << "LINK, not VLINK";
  EXPECT_EQ(look.Background, "Backgrnd/Tile.GIF");
  EXPECT_FALSE(HtmlRenderer::bodyLook("<BODY>").BgColor.isValid());
  EXPECT_TRUE(HtmlRenderer::styleSheetFor(look).contains("a { color: #ffff00; }"));
}

// The body colour fills the page, a background picture is tiled over it,
// pictures are found below the base folder whatever their letter case,
// and the text takes the body's colour.
TEST(HtmlRenderer, PaintsWhatTheSubsetLacks) {
  const QString base = vxtest::scratchDir() + "/render/HTMLFiles";
  QDir().mkpath(base + "/backgrnd");
  QDir().mkpath(base + "/Graphics");
  QImage tile(8, 8, QImage::Format_RGB32);
  tile.fill(QColor(0, 128, 0));
  for (int i = 0; i < 8; ++i) tile.setPixel(i, i, qRgb(255, 0, 0));
  ASSERT_TRUE(tile.save(base + "/backgrnd/Tile.png"));
  QImage pic(20, 20, QImage::Format_RGB32);
  pic.fill(QColor(0, 0, 255));
  ASSERT_TRUE(pic.save(base + "/Graphics/Blue.PNG"));

  HtmlRenderer r;
  r.setBaseFolder(base);
  EXPECT_EQ(r.localFileFor("graphics/blue.png"), base + "/Graphics/Blue.PNG");
  EXPECT_EQ(r.localFileFor("graphics\\BLUE.png"), base + "/Graphics/Blue.PNG");
  EXPECT_EQ(r.localFileFor("http://example.org/blue.png"), QString());
  EXPECT_EQ(r.localFileFor(QUrl::fromLocalFile(base + "/Graphics/Blue.PNG").toString()), base + "/Graphics/Blue.PNG");

  const QImage plain = r.render("<HTML><BODY BGCOLOR=\"#FFFF00\"></BODY></HTML>", QSize(60, 40));
  EXPECT_EQ(countColour(plain, plain.rect(), QColor(255, 255, 0)), 60 * 40);

  const QImage tiled = r.render("<BODY BACKGROUND=\"BACKGRND/tile.png\" BGCOLOR=\"#FFFF00\"></BODY>", QSize(64, 64));
  EXPECT_EQ(QColor(tiled.pixel(40, 40)), QColor(255, 0, 0)) << "the tile repeats across the page";
  EXPECT_EQ(QColor(tiled.pixel(41, 40)), QColor(0, 128, 0));
  EXPECT_EQ(countColour(tiled, tiled.rect(), QColor(255, 255, 0)), 0);

  const QImage withPic = r.render("<BODY><IMG SRC=\"graphics/blue.png\"></BODY>", QSize(100, 60));
  EXPECT_GT(countColour(withPic, QRect(0, 0, 40, 40), QColor(0, 0, 255)), 300);

  const QImage text =
      r.render("<BODY BGCOLOR=\"#000000\" TEXT=\"#FF0000\"><P><B>XXXXXXXX</B></P></BODY>", QSize(200, 60));
  int reddish = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      const QColor c(text.pixel(x, y));
      if (c.red() > 128 && c.green() < 64 && c.blue() < 64) ++reddish;
    }
  EXPECT_GT(reddish, 20);
}

namespace {

// The alignment of the laid-out block that holds `text`; -1 when none does.
int alignmentOf(const QTextDocument &doc, const QString &text) {
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    if (b.text().contains(text)) return static_cast<int>(b.blockFormat().alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter));
  return -1;
}

}  // namespace

// A paragraph the page leaves open ends at the next block, as in a browser:
// its alignment reaches the text in the same paragraph and nothing after.
TEST(HtmlRenderer, OpenParagraphEndsAtTheNextBlock) {
  struct Case {
    const char *html;
    const char *text;
    int align;
  };
  const int left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
  const Case cases[] = {
      {"<P ALIGN=Center>\r\nHello<BR>\r\nSee <A HREF=\"x\">link</A> too.\r\n", "link", centre},
      {"<P ALIGN=Center>\r\nHello\r\n<H1>Head</H1>\r\n", "Head", left},
      {"<P ALIGN=Center>\r\nHello\r\n<H1>Head</H1>\r\nafter head\r\n", "after head", left},
      {"<P ALIGN=Right>\r\nOne\r\n<HR SIZE=3>\r\nafter line\r\n", "after line", left},
      {"<P ALIGN=Right>\r\nTwo\r\n<CENTER>\r\n<B>middle</B>\r\n</CENTER>\r\nafter centre\r\n", "after centre", left},
      {"<P ALIGN=Right>\r\nTwo\r\n<CENTER>\r\n<B>middle</B>\r\n</CENTER>\r\n", "middle", centre},
      {"<P ALIGN=Right>\r\nThree\r\n<DIV ALIGN=Center>\r\nnext\r\n</DIV>\r\nafter div\r\n", "after div", left},
      {"<DIV ALIGN=Center>\r\nnext\r\n</DIV>\r\nafter div\r\n", "after div", left},
      {"<DIV ALIGN=Center>\r\nSee <A HREF=\"x\">it</A> too.\r\n</DIV><BR>\r\n\r\nafter\r\n", "after", left},
      {"<CENTER>\r\n<IMG SRC=\"a.gif\">\r\n</CENTER>\r\n<IMG SRC=\"b.gif\" ALIGN=Right>\r\nafter\r\n", "after", left},
      {"<DIV ALIGN=Right>\r\n<DIV>\r\ninner\r\n</DIV>\r\nouter\r\n</DIV>\r\n", "outer", right},
      {"<p align=right>\r\nFour\r\n<p>\r\nplain\r\n", "plain", left},
      {"<P ALIGN=Right>\r\nFive\r\n<H2 ALIGN=Center>own</H2>\r\n", "own", centre},
      {"<P ALIGN=Right>\r\nFive<BR>\r\nsix\r\n", "six", right},
      // In a cell, the paragraph ends with the cell; a table leaves the
      // paragraph around it open, as browsers do for pages like these.
      {"<TABLE><TR><TD><P ALIGN=Right>cell</TD><TD>next cell</TD></TR></TABLE>\r\n", "next cell", left},
      {"<!-- <P ALIGN=Right> -->\r\nafter comment\r\n", "after comment", left},
  };
  HtmlRenderer r;
  for (const Case &c : cases) {
    const QByteArray page = QByteArray("<HTML><BODY>\r\n") + c.html + "</BODY></HTML>";
    const auto doc = r.document(page, 400);
    EXPECT_EQ(alignmentOf(*doc, c.text), c.align) << c.html;
  }
  // Of the text itself only what a browser does not show goes: the blanks
  // that end or begin a line (they would push an aligned line aside), and
  // a line break that ends a block (it would start another line). A line
  // break alone between blocks is a line of its own; in preformatted text
  // every blank stays.
  const struct {
    const char *html, *form;
  } forms[] = {
      {"<P ALIGN=Right>\r\nOne\r\n<H1>x</H1>", "<P ALIGN=Right>\r\nOne</P><H1>x</H1>"},
      {"a < b <P>c</P> <!-- <p> --> <TABLE>", "a < b<P>c</P> <!-- <p> --><TABLE>"},
      {"<DIV>a</DIV>\r\nb<CENTER>c</CENTER>\r\n</BODY>\r\n", "<DIV>a</DIV><DIV></DIV>\r\nb<CENTER>c</CENTER></BODY>"},
      {"<P ALIGN=\"a>b\">x<UL", "<P ALIGN=\"a>b\">x</P><UL"},
      {"x <BR>\r\n y", "x<BR>y"},
      {"<CENTER>Hello<BR>\r\n</CENTER><P>x<BR><BR></P>", "<CENTER>Hello</CENTER><P>x<BR><DIV>&nbsp;</DIV></P>"},
      {"</DIV><BR>\r\n<DIV>", "</DIV><DIV></DIV><DIV>&nbsp;</DIV><DIV>"},
      {"<PRE>a  \r\n b <BR> </PRE> c ", "<PRE>a  \r\n b <BR> </PRE><DIV></DIV> c"},
  };
  for (const auto &f : forms) EXPECT_EQ(HtmlRenderer::browserForm(f.html), f.form) << f.html;
}

// A sound block shows as a small sound player of the EMBED's size, with the
// sound's name, dimmed when the sound is not found; a hidden one shows
// nothing.
TEST(HtmlRenderer, SoundShowsAsAPlayer) {
  const QString base = vxtest::scratchDir() + "/render-sound/HTMLFiles";
  ASSERT_TRUE(vxtest::writeFile(base + "/Sounds/Tune.WAV", "RIFF"));
  HtmlRenderer r;
  r.setBaseFolder(base);

  const QString form = HtmlRenderer::browserForm(
      "<CENTER>\r\n<EMBED SRC=\"sounds/tune.wav\"  VOLUME=\"100\" WIDTH=\"144\" HEIGHT=\"61\" ALIGN=Right>\r\n</CENTER>");
  EXPECT_FALSE(form.contains("EMBED", Qt::CaseInsensitive)) << form.toStdString();
  EXPECT_TRUE(form.contains("WIDTH=144 HEIGHT=61 ALIGN=\"Right\"")) << form.toStdString();
  EXPECT_TRUE(form.contains("sounds%2Ftune.wav")) << form.toStdString();
  EXPECT_EQ(HtmlRenderer::browserForm("<EMBED SRC=\"a.wav\" HIDDEN=true>x"), "x");

  const QByteArray page = "<HTML><BODY BGCOLOR=\"#FFFFFF\">\r\n<EMBED SRC=\"sounds/tune.wav\"  VOLUME=\"100\" "
                          "WIDTH=\"144\" HEIGHT=\"61\">\r\n</BODY></HTML>";
  const QImage shown = r.render(page, QSize(300, 100));
  int painted = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x)
      if (QColor(shown.pixel(x, y)) != QColor(Qt::white)) ++painted;
  EXPECT_GT(painted, 144 * 61 * 3 / 4) << "the player fills its box";
  EXPECT_EQ(QColor(shown.pixel(200, 90)), QColor(Qt::white)) << "and no more";

  QByteArray missing = page;
  missing.replace("tune.wav", "gone.wav");
  EXPECT_NE(r.render(missing, QSize(300, 100)), shown) << "a sound that is not there looks different";
  EXPECT_EQ(HtmlRenderer::soundPicture(QSize(50, 20), "a.wav", true).size(), QSize(50, 20));
}

// A colour of six digits without its "#", as the style wizard's sample
// writes them, keeps its colour instead of turning black.
TEST(HtmlRenderer, ColourWithoutHash) {
  HtmlRenderer r;
  const auto doc = r.document("<BODY><P><FONT COLOR=\"FF0000\">red</FONT> <font color=00ff00>green</font> "
                              "<FONT COLOR=\"#0000FF\">blue</FONT></BODY>",
                              300);
  QStringList seen;
  for (auto it = doc->begin().begin(); !it.atEnd(); ++it)
    if (!it.fragment().text().trimmed().isEmpty())
      seen << it.fragment().text().trimmed() + "=" + it.fragment().charFormat().foreground().color().name();
  EXPECT_EQ(seen, QStringList({"red=#ff0000", "green=#00ff00", "blue=#0000ff"}));
}

// A line shows as browsers show an HR: as many pixels high as its SIZE, its
// WIDTH a share of the page inside its margins or a number of pixels,
// centred unless ALIGN says otherwise; sunken (a darker top and left edge, a
// lighter bottom and right, the page showing inside) unless NOSHADE or a
// COLOR make it solid.
TEST(HtmlRenderer, LinesShowTheirThickness) {
  const QColor page(Qt::white), dark(0x9A, 0x9A, 0x9A), light(0xEE, 0xEE, 0xEE), grey(0x80, 0x80, 0x80);
  const struct {
    const char *hr;
    QRect box;      // at a width of 400: the page inside a browser's 8-pixel margins is 384 wide
    QColor inside;  // the colour in the middle of the line
  } cases[] = {
      {"<HR WIDTH=50% SIZE=6>", {104, 0, 192, 6}, page},
      {"<HR SIZE=1>", {8, 0, 384, 1}, dark},
      {"<HR>", {8, 0, 384, 2}, dark},
      {"<hr width=\"120\" size=\"3\" align=\"left\">", {8, 0, 120, 3}, page},
      {"<HR WIDTH=80 SIZE=10 ALIGN=Right NOSHADE>", {312, 0, 80, 10}, grey},
      {"<HR WIDTH=150% SIZE=4 COLOR=\"#FF0000\">", {8, 0, 384, 4}, QColor(255, 0, 0)},
      {"<HR SIZE=0 WIDTH=0>", {8, 0, 384, 1}, dark},
  };
  HtmlRenderer r;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.hr);
    const QImage shown = r.render(QByteArray("<HTML><BODY BGCOLOR=\"#FFFFFF\">\r\n") + c.hr + "\r\n</BODY></HTML>",
                                  QSize(400, 80));
    QRect painted;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (QColor(shown.pixel(x, y)) != page) painted |= QRect(x, y, 1, 1);
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_EQ(painted.size(), c.box.size());
    EXPECT_EQ(painted.left(), c.box.left());
    EXPECT_GE(painted.top(), 8) << "a browser's space above the line";
    EXPECT_EQ(QColor(shown.pixel(painted.center())), c.inside);
    if (c.inside == page) {
      EXPECT_EQ(QColor(shown.pixel(painted.center().x(), painted.top())), dark);
      EXPECT_EQ(QColor(shown.pixel(painted.left(), painted.center().y())), dark);
      EXPECT_EQ(QColor(shown.pixel(painted.center().x(), painted.bottom())), light);
      EXPECT_EQ(QColor(shown.pixel(painted.right(), painted.center().y())), light);
    }
  }

  // The text after a thick line starts below it; the page's text is kept.
  // (A colour no anti-aliased letter has.)
  const QColor green(0, 160, 0);
  const QByteArray thick =
      "<HTML><BODY BGCOLOR=\"#FFFFFF\">\r\n<HR SIZE=40 COLOR=\"#00A000\">\r\nafter\r\n</BODY></HTML>";
  const QImage shown = r.render(thick, QSize(200, 120));
  int lastLine = -1, firstText = -1;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QColor c(shown.pixel(x, y));
      if (c == green) lastLine = y;
      if (c != green && c != page && firstText < 0 && lastLine >= 0) firstText = y;
    }
  EXPECT_GT(firstText, lastLine);
  const auto doc = r.document(thick, 200);
  EXPECT_TRUE(doc->toPlainText().contains("after"));
}

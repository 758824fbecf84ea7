// The view step draws a page the way a browser draws it: every shipped
// template in every shipped style, and markup a user may type by hand,
// shown by the view step's display and by Debian's chromium at the same
// width, give the same bands of ink (runs of rows with ink, and how far
// across each reaches) at the same places: every band within 2 rows at its
// top and bottom and 3 columns at its left and right. With
// VX_BROWSER_LOOK_DIR set, both pictures of every page are kept there.
#include "desktop/HtmlViewer.h"
#include "document/PageHTML.h"
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "tests/support/TestSupport.h"
#include "tests/window/ui/support/Chromium.h"
#include "tests/window/ui/support/ShownPages.h"
#include "window/ViewStep.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <vector>

using namespace vx;

namespace {

using vxtest::ShownPage;

// ---- what is compared ----

// A run of rows with ink, and how far the ink reaches across them.
struct Band {
  int top, bottom;  // rows, bottom exclusive
  int left, right;  // columns, right exclusive
};

// What the page would show without its content: the body's colour, its
// picture tiled from the top left.
QImage groundOf(const HtmlBodyLook &look, const QString &folder, QSize size) {
  QImage ground(size, QImage::Format_RGB32);
  ground.fill(look.BgColor.isValid() ? look.BgColor : QColor(Qt::white));
  if (!look.Background.isEmpty()) {
    const QImage tile(folder + QLatin1Char('/') + look.Background);
    if (!tile.isNull()) {
      QPainter p(&ground);
      p.fillRect(ground.rect(), QBrush(tile));
    }
  }
  return ground;
}

// The bands of rows where the picture differs from its ground by more than
// anti-aliasing does.
std::vector<Band> inkBands(const QImage &shot, const QImage &ground) {
  const QImage a = shot.convertToFormat(QImage::Format_RGB32);
  std::vector<Band> bands;
  bool open = false;
  for (int y = 0; y < a.height(); ++y) {
    const QRgb *row = reinterpret_cast<const QRgb *>(a.constScanLine(y));
    const QRgb *under = reinterpret_cast<const QRgb *>(ground.constScanLine(std::min(y, ground.height() - 1)));
    int left = -1, right = -1;
    for (int x = 0; x < a.width() && x < ground.width(); ++x) {
      const int d = std::max({std::abs(qRed(row[x]) - qRed(under[x])), std::abs(qGreen(row[x]) - qGreen(under[x])),
                              std::abs(qBlue(row[x]) - qBlue(under[x]))});
      if (d > 64) {
        if (left < 0) left = x;
        right = x + 1;
      }
    }
    if (left < 0) {
      open = false;
      continue;
    }
    if (!open) bands.push_back({y, y + 1, left, right});
    Band &b = bands.back();
    b.bottom = y + 1;
    b.left = std::min(b.left, left);
    b.right = std::max(b.right, right);
    open = true;
  }
  return bands;
}

std::string describe(const std::vector<Band> &bands) {
  std::string s;
  for (const Band &b : bands)
    s += "[" + std::to_string(b.top) + "-" + std::to_string(b.bottom) + " x " + std::to_string(b.left) + "-" +
         std::to_string(b.right) + "] ";
  return s;
}

// Where the two lists of bands disagree beyond the tolerances, or empty
// when they agree. Bands are matched in order; where one picture's band is
// two of the other's (a line's ink touching the next line's in one of them,
// a picture's pale rows splitting it in one and not the other), the shorter
// side takes in its next band while that one starts within a few rows, and
// the two are compared whole.
struct Verdict {
  std::string why;  // empty when they agree
  int bands = 0;    // compared
  int rows = 0, columns = 0;  // the largest offsets found
};
Verdict compareBands(const std::vector<Band> &a, const std::vector<Band> &b, int rows, int columns) {
  constexpr int kJoinGap = 6;
  const auto join = [](Band x, const Band &y) {
    return Band{x.top, y.bottom, std::min(x.left, y.left), std::max(x.right, y.right)};
  };
  Verdict v;
  const auto say = [&](const char *what, const Band &x, const Band &y) {
    v.why = std::string(what) + ": chromium " + describe({x}) + "view " + describe({y});
    return v;
  };
  const auto note = [&](const Band &x, const Band &y) {
    ++v.bands;
    v.rows = std::max({v.rows, std::abs(x.top - y.top), std::abs(x.bottom - y.bottom)});
    v.columns = std::max({v.columns, std::abs(x.left - y.left), std::abs(x.right - y.right)});
  };
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    Band x = a[i++], y = b[j++];
    if (std::abs(x.top - y.top) > rows) return say("a line starts elsewhere", x, y);
    for (;;) {
      const bool sameRows = std::abs(x.bottom - y.bottom) <= rows;
      const bool sameReach = std::abs(x.left - y.left) <= columns && std::abs(x.right - y.right) <= columns;
      if (sameRows && sameReach) break;
      const bool xCan = i < a.size() && a[i].top - x.bottom <= kJoinGap;
      const bool yCan = j < b.size() && b[j].top - y.bottom <= kJoinGap;
      if (xCan && (!yCan || x.bottom <= y.bottom)) {
        x = join(x, a[i++]);
      } else if (yCan) {
        y = join(y, b[j++]);
      } else {
        return say(sameRows ? "a line reaches elsewhere" : "a line ends elsewhere", x, y);
      }
    }
    // A piece split off below on one side only (a descender past a pale
    // row) belongs to the band before it.
    for (;;) {
      const bool xNear = i < a.size() && a[i].top - x.bottom <= kJoinGap;
      const bool yNear = j < b.size() && b[j].top - y.bottom <= kJoinGap;
      if (xNear == yNear) break;
      if (xNear) x = join(x, a[i++]);
      else y = join(y, b[j++]);
      if (std::abs(x.bottom - y.bottom) > rows || std::abs(x.left - y.left) > columns ||
          std::abs(x.right - y.right) > columns)
        return say("a line ends elsewhere", x, y);
    }
    note(x, y);
  }
  if (i < a.size()) return say("chromium draws more", a[i], a[i]);
  if (j < b.size()) return say("the view draws more", b[j], b[j]);
  return v;
}


// The page as the view step's display draws it at `width`, whole.
QImage viewStepPicture(TViewStep &step, const QByteArray &html, int width) {
  THtmlViewer *viewer = step.controls().ctlHTML;
  viewer->setBorder(false);
  viewer->setScrollBars(false);
  viewer->resize(width, 200);
  viewer->LoadFromString(html);
  const int height = static_cast<int>(std::ceil(viewer->document()->size().height()));
  viewer->resize(width, std::max(height, 100));
  return viewer->viewport()->grab().toImage();
}

// The width a page has in the view step: its display less the border and
// the scroll bar a long page shows.
int viewStepWidth(TViewStep &step) {
  THtmlViewer *viewer = step.controls().ctlHTML;
  viewer->LoadFromString(QByteArray("<HTML><BODY>") + QByteArray(200, 'x').replace("x", "x<BR>") + "</BODY></HTML>");
  step.show();
  const int width = viewer->viewport()->width();
  step.hide();
  return width;
}

// Shows each page in both and compares their bands; prints a line per page.
void compareWithChromium(const std::vector<ShownPage> &pages) {
  TViewStep step;
  step.applyStrings();
  step.controls().ctlHTML->setBaseFolder(vxtest::pageFolder());
  const int width = viewStepWidth(step);
  vxtest::Chromium chromium;
  ASSERT_TRUE(chromium.start()) << chromium.error().toStdString();
  const QString keep = qEnvironmentVariable("VX_BROWSER_LOOK_DIR");
  if (!keep.isEmpty()) QDir().mkpath(keep);
  int n = 0;
  for (const ShownPage &page : pages) {
    SCOPED_TRACE(page.name.toStdString());
    ++n;
    ASSERT_TRUE(chromium.show(QUrl::fromLocalFile(page.file).toString(), width)) << chromium.error().toStdString();
    const QImage theirs = chromium.screenshot();
    ASSERT_FALSE(theirs.isNull()) << "no screenshot from chromium";
    const QImage ours = viewStepPicture(step, page.html, width);
    if (!keep.isEmpty()) {
      theirs.save(keep + QStringLiteral("/%1-chromium.png").arg(n, 3, 10, QLatin1Char('0')));
      ours.save(keep + QStringLiteral("/%1-view.png").arg(n, 3, 10, QLatin1Char('0')));
    }
    const HtmlBodyLook look = HtmlRenderer::bodyLook(page.html);
    const Verdict v = compareBands(inkBands(theirs, groundOf(look, vxtest::pageFolder(), theirs.size())),
                                   inkBands(ours, groundOf(look, vxtest::pageFolder(), ours.size())), 2, 3);
    std::printf("%-40s %3d px wide, %3d bands, largest offset %d rows, %d columns%s%s\n",
                page.name.toUtf8().constData(), width, v.bands, v.rows, v.columns, v.why.empty() ? "" : ": ",
                v.why.c_str());
    EXPECT_TRUE(v.why.empty()) << v.why;
  }
}

}  // namespace

TEST(BrowserLook, ShippedPagesAsChromiumDrawsThem) { compareWithChromium(vxtest::shippedPages()); }

// Markup a user may type into a block or the HTML text: the headings'
// sizes and spaces, line breaks that end a block or stand alone, aligned
// paragraphs and DIVs, rules, preformatted text, pictures beside text.
TEST(BrowserLook, HandTypedMarkupAsChromiumDrawsIt) {
  const char *const bodies[] = {
      "x<H1>Hello</H1>x<H2>Hello</H2>x<H3>Hello</H3>x<H4>Hello</H4>x<H5>Hello</H5>x<H6>Hello</H6>x",
      "<H1>Hello</H1><P>x<P>y<H2>Hello</H2>z",
      "Hello<BR>World<BR><BR>Again<BR>",
      "<DIV ALIGN=Left> <A HREF=\"a.html\">one</A> </DIV><BR><DIV ALIGN=Right> <A HREF=\"b.html\">two</A> "
      "</DIV><BR>x",
      "<P ALIGN=Center>Hello<BR><P ALIGN=Right>World <BR> <P>Three",
      "x<HR>x<HR SIZE=1>x<HR WIDTH=50% SIZE=6>x<HR SIZE=4 NOSHADE>x",
      "<CENTER><IMG SRC=\"graphics/button.gif\"></CENTER><CENTER><IMG SRC=\"graphics/button.gif\"></CENTER>x",
      "<IMG SRC=\"graphics/button.gif\" ALIGN=Right> text<BR>x<BR>y<BR>z",
      "<PRE>Hxg  Hxg\r\n   Hxg</PRE>x",
      "<FONT SIZE=5>Big</FONT> small <B>bold</B> <I>italic</I><BR>x",
      "<P ALIGN=Center>A paragraph long enough to need more than one line at the width of the view step, "
      "so that where its lines break and how each is centred counts as well as where the first one stands. "
      "<P ALIGN=Right>And one to the right, which also takes up more than a single line of the page's width.",
  };
  std::vector<ShownPage> pages;
  for (const char *body : bodies)
    pages.push_back(vxtest::writePage(QString::fromLatin1(body).left(40),
                                      QByteArray("<HTML>\r\n<BODY>\r\n") + body + "\r\n</BODY>\r\n</HTML>\r\n"));
  compareWithChromium(pages);
}

#include "platform/HtmlRenderer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>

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

// The data installed beside the program that this folder's code writes:
// the style list, its background pictures and the templates with their
// thumbnails. The committed files must be what the code below makes; run
// with VX_REGENERATE_DATA=1 to write them again after changing it.
#include "app/Settings.h"
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cmath>
#include <functional>

using namespace vx;

namespace {

QString dataDir() { return vxtest::sourceDir() + "/resources/data"; }
// Only the exact value "1" switches writing on; with the variable unset or set to anything else,
// the tests just compare.
bool regenerate() { return qEnvironmentVariable("VX_REGENERATE_DATA") == "1"; }

// 0x00BBGGRR from a web colour.
TColor rgb(int r, int g, int b) { return TColor(r) | TColor(g) << 8 | TColor(b) << 16; }

// ---- background tiles: every pixel from a formula, so the same code
// always gives the same picture, and each tile repeats without a seam ----

// A small deterministic noise in [0, 1).
double noise(quint32 x) {
  // Unsigned arithmetic wraps on overflow, so the same input gives the same value on every
  // machine. An input of 0 stays 0 through all five steps.
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  // Only the low 24 bits count: the largest result is 0xFFFFFF / 0x1000000, just below 1, so 1
  // itself is never returned.
  return (x & 0xFFFFFF) / double(0x1000000);
}

// Calls pixel once for each position, row by row. Format_RGB32 holds no transparency, and the
// comparison with the committed pictures relies on this same format.
QImage tile(int w, int h, const std::function<QColor(int, int)> &pixel) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, pixel(x, y).rgb());
  return img;
}

QColor mix(QColor a, QColor b, double t) {
  // Keeps every channel between those of a and b, whatever weight a formula yields: 0 gives a, 1
  // gives b.
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Cream writing paper with a faint fibre.
QImage paperTile() {
  const QColor base(0xFB, 0xF6, 0xE9), fibre(0xEA, 0xE0, 0xC8);
  return tile(64, 64, [&](int x, int y) {
    // Numbers the pixels 0 to 4095 so that each gets a noise input of its own; the factor 64 has
    // to follow the tile's width.
    const double n = noise(quint32(y * 64 + x));
    // The wave repeats every 32 pixels across and every 16 down. Both divide 64, so the streaks
    // meet at the tile's edges; another tile size or period has to keep that.
    const double streak = 0.5 + 0.5 * std::sin((x + 2 * y) * 2 * M_PI / 32.0);
    // Squaring the noise leaves most pixels close to the base colour: 0.5 adds about 0.14 instead
    // of 0.28. The whole weight stays below 0.61, so no pixel becomes pure fibre.
    return mix(base, fibre, n * n * 0.55 + streak * 0.06);
  });
}

// A pale sky with soft round clouds that wrap around the edges.
QImage skyTile() {
  const QColor sky(0xDD, 0xEC, 0xFA), cloud(0xFF, 0xFF, 0xFF);
  const struct {
    double cx, cy, r;
  } clouds[] = {{20, 24, 14}, {34, 20, 11}, {70, 66, 16}, {86, 72, 10}, {56, 86, 8}};
  return tile(96, 96, [&](int x, int y) {
    double t = 0;
    for (const auto &c : clouds) {
      // Distance on the torus, so the tile repeats seamlessly.
      double dx = std::abs(x - c.cx), dy = std::abs(y - c.cy);
      // The shorter way round wins: from x = 90 to the cloud at 20 is 70 directly but 26 across
      // the edge. The 96 has to match the tile's size.
      dx = std::min(dx, 96 - dx);
      dy = std::min(dy, 96 - dy);
      const double d = std::sqrt(dx * dx + dy * dy) / c.r;
      // The weight is 1 at a cloud's centre, 0.75 at half its radius, 0 at the rim and negative
      // beyond, where max drops it. Overlapping clouds take the stronger weight, not the sum, so
      // they merge without a bright patch.
      t = std::max(t, 1.0 - d * d);
    }
    return mix(sky, cloud, t * 0.85);
  });
}

// Light green with small scattered leaves.
QImage leavesTile() {
  const QColor ground(0xEE, 0xF6, 0xE6), leaf(0xC6, 0xE0, 0xB4);
  return tile(48, 48, [&](int x, int y) {
    double t = 0;
    for (const auto &c : {std::pair{12.0, 12.0}, std::pair{36.0, 30.0}, std::pair{20.0, 40.0}}) {
      // Signed distance on the torus, so the tile repeats seamlessly.
      auto wrap = [](double d) { return d >= 24 ? d - 48 : d < -24 ? d + 48 : d; };
      // The sign has to survive, because u and v below mix both distances; absolute values as in
      // skyTile would mirror the leaf into a cross. For x = 47 and a centre at 12, the distance 35
      // becomes -13.
      const double dx = wrap(x - c.first), dy = wrap(y - c.second);
      // A leaf: an ellipse turned 45 degrees.
      const double u = (dx + dy) / std::sqrt(2.0), v = (dx - dy) / std::sqrt(2.0);
      // e reaches 1 at the leaf's edge, 6 pixels from the centre along u and about 2.4 along v.
      const double e = (u * u) / 36.0 + (v * v) / 6.0;
      t = std::max(t, 1.0 - e);
    }
    // The weight jumps from 0 to 0.6 at the edge, which gives the leaf a crisp outline, and rises
    // to 1 at its centre.
    return mix(ground, leaf, t > 0 ? 0.6 + 0.4 * t : 0);
  });
}

// The path is relative to the HTMLFiles folder and has to be spelled as in the styles' entries,
// which look for the picture there.
struct Background {
  const char *file;
  std::function<QImage()> make;
};

const Background kBackgrounds[] = {
    {"backgrnd/paper.png", paperTile},
    {"backgrnd/sky.png", skyTile},
    {"backgrnd/leaves.png", leavesTile},
};

// Templates pick their style by these names, so renaming one here means changing defaultTemplates
// too. Silver writes its colours directly in the byte order rgb() produces: 0x00FF0000 equals
// rgb(0, 0, 255).
TStyleList defaultStyles() {
  TStyleList list;
  list.Styles = {
      {"Plain White", "", rgb(255, 255, 255), rgb(0, 0, 0), rgb(0, 0, 255), rgb(255, 0, 0), rgb(128, 0, 128)},
      {"Writing Paper", "backgrnd/paper.png", rgb(0xFB, 0xF6, 0xE9), rgb(0x33, 0x33, 0x33), rgb(0x1F, 0x5F, 0xAF),
       rgb(0xE0, 0x70, 0x20), rgb(0x6A, 0x4A, 0x9C)},
      {"Blue Sky", "backgrnd/sky.png", rgb(0xDD, 0xEC, 0xFA), rgb(0x14, 0x2B, 0x4C), rgb(0x0B, 0x5E, 0xD7),
       rgb(0xF2, 0x8C, 0x28), rgb(0x5A, 0x3E, 0x9E)},
      {"Garden", "backgrnd/leaves.png", rgb(0xEE, 0xF6, 0xE6), rgb(0x1E, 0x3A, 0x1E), rgb(0x2E, 0x6B, 0x2E),
       rgb(0xD9, 0x6A, 0x1B), rgb(0x55, 0x6B, 0x2F)},
      {"Midnight", "", rgb(0x10, 0x18, 0x28), rgb(0xE8, 0xEE, 0xF8), rgb(0xFF, 0xC8, 0x57), rgb(0xFF, 0x7A, 0x59),
       rgb(0x9A, 0xD1, 0xD4)},
      {"Silver", "", 0x00C0C0C0, 0x00000000, 0x00FF0000, 0x000000FF, 0x00FF00FF},
  };
  return list;
}

// ---- templates ----

struct Block {
  TBlockKind kind;
  // Runs after a block of this kind has been created and inserted, and fills in the part of the
  // chunk that belongs to the kind.
  std::function<void(TWebChunk &)> set;
};

// The lambda outlives this call and copies only the pointers, so the texts have to be string
// literals or otherwise last until buildTemplate has run.
Block heading(const char *text, const char *size = "1 (Largest)", quint8 align = baCenter) {
  return {bkHeading, [=](TWebChunk &c) {
            c.Heading().Text = text;
            c.Heading().Size = size;
            c.Heading().Align = align;
          }};
}
Block para(const char *text, quint8 align = baNone, bool ret = false) {
  return {bkPara, [=](TWebChunk &c) {
            c.Para().Text = text;
            c.Para().Align = align;
            c.Para().Return = ret;
          }};
}
Block link(const char *pre, const char *url, const char *text, const char *post) {
  return {bkLink, [=](TWebChunk &c) { c.Link() = {pre, url, text, post, baNone, true}; }};
}
Block email(const char *pre, const char *address, const char *text) {
  return {bkEmail, [=](TWebChunk &c) { c.Email() = {pre, address, text, "", baCenter, true}; }};
}
Block line(const char *width = "", const char *thickness = "2 (Thinner)") {
  return {bkLine, [=](TWebChunk &c) {
            c.Line().Width = width;
            c.Line().Thickness = thickness;
          }};
}

// The thumbnail's name is the template's with ".bmp" added, as in "Club News.vxt.bmp". The style
// has to be a name from defaultStyles.
struct Template {
  const char *file;
  const char *title;
  const char *style;
  std::vector<Block> blocks;
};

std::vector<Template> defaultTemplates() {
  return {
      {"Personal Home Page.vxt",
       "My Home Page",
       "Writing Paper",
       {heading("Welcome to My Home Page"),
        para("Hello, and thanks for stopping by! This is my own little corner of the Web.\r\n"
             "Change this text to tell your visitors who you are.",
             baCenter, true),
        line("80"),
        heading("About Me", "2 (Larger)", baLeft),
        para("Write a few lines about yourself here: where you live, what you do, and what you like.", baLeft,
             true),
        heading("My Favourite Links", "2 (Larger)", baLeft),
        link("Find out more at", "http://www.vantrel.com", "the Vantrel web site", "."),
        link("A page I like:", "http://", "add its name here", ""),
        line("80"),
        email("Send me an e-mail:", "you@example.org", "you@example.org")}},
      {"Club News.vxt",
       "Club News",
       "Blue Sky",
       {heading("Club News"),
        para("The latest news from our club, for members and friends.", baCenter, true),
        line("", "4 (Thick)"),
        heading("Next Meeting", "3 (Large)", baLeft),
        para("Date:\r\nTime:\r\nPlace:", baLeft, true),
        heading("What We Did", "3 (Large)", baLeft),
        para("Write about your last meeting, outing or match here.", baLeft, true),
        line("", "4 (Thick)"),
        email("Questions? Write to", "secretary@example.org", "the club secretary")}},
      {"Business Card.vxt",
       "Business Card",
       "Midnight",
       {heading("Your Company Name"),
        heading("What you do, in a few words", "4 (Small)"),
        line("50", "1 (Thinnest)"),
        para("123 Main Street\r\nYour Town\r\nTelephone: 555 0100", baCenter, true),
        email("Contact us:", "info@example.org", "info@example.org"),
        line("50", "1 (Thinnest)")}},
  };
}

// The page keeps a pointer to styles, so the list has to outlive the page.
void buildTemplate(TWebPage &page, const TStyleList &styles, const Template &t) {
  page.Styles = &styles;
  page.Title = t.title;
  // An unknown style name falls back to the first entry, Plain White; the test then notices, as it
  // compares the opened page's style with the template's.
  page.StyleIndex = styles.IndexOfEntry(t.style).value_or(0);
  for (const Block &b : t.blocks) {
    // Inserting at Count() appends, so the new block is the one at Count() - 1 when set fills it
    // in.
    page.InsertBlock(page.Count(), CreateBlock(b.kind));
    b.set(page.Block(page.Count() - 1));
  }
}

}  // namespace

// The style list holds the default styles, each background exists, and
// every named picture tiles the committed file's pixels.
TEST(DataFiles, StylesAndBackgrounds) {
  const TStyleList styles = defaultStyles();
  const QString file = dataDir() + "/Styles.data";
  // Writing comes first, so a regenerating run also checks the files it has just written.
  if (regenerate()) {
    ASSERT_TRUE(QDir().mkpath(dataDir() + "/HTMLFiles/backgrnd"));
    ASSERT_TRUE(styles.SaveStyles(file));
    for (const Background &b : kBackgrounds) ASSERT_TRUE(b.make().save(dataDir() + "/HTMLFiles/" + b.file, "PNG"));
  }
  EXPECT_EQ(vxtest::readFile(file), styles.Serialize()) << "run with VX_REGENERATE_DATA=1";
  for (const Background &b : kBackgrounds) {
    const QImage committed(dataDir() + "/HTMLFiles/" + b.file);
    ASSERT_FALSE(committed.isNull()) << b.file;
    // The PNG reader may choose another pixel format, and images of different formats compare as
    // unequal, hence the conversion.
    EXPECT_EQ(committed.convertToFormat(QImage::Format_RGB32), b.make()) << b.file;
  }
  for (const TStyleChunk &s : styles.Styles) {
    if (!s.Background.isEmpty()) {
      EXPECT_TRUE(QFileInfo::exists(dataDir() + "/HTMLFiles/" + QString::fromUtf8(s.Background))) << s.Name.data();
    }
  }
}

// The templates open as untitled pages with their blocks and style, and
// each has a thumbnail of the chooser's size.
TEST(DataFiles, Templates) {
  const TStyleList styles = defaultStyles();
  const QString folder = dataDir() + "/Template";
  // Thumbnails show the backgrounds and pictures installed with the program.
  qputenv("VX_APP_FOLDER", dataDir().toUtf8());
  for (const Template &t : defaultTemplates()) {
    TWebPage page;
    buildTemplate(page, styles, t);
    const QString file = folder + "/" + t.file;
    if (regenerate()) {
      ASSERT_TRUE(QDir().mkpath(folder));
      ASSERT_TRUE(page.SaveBuilder(file));
    }
    EXPECT_EQ(vxtest::readFile(file), page.Serialize()) << t.file << ": run with VX_REGENERATE_DATA=1";
    // A second, empty page reads the file, so the checks below see what came from the file and not
    // what buildTemplate set.
    TWebPage opened;
    opened.Styles = &styles;
    EXPECT_EQ(opened.LoadTemplate(file), TPageReadResult::Ok) << t.file;
    EXPECT_TRUE(opened.DocumentName.isEmpty());
    EXPECT_EQ(opened.Count(), static_cast<int>(t.blocks.size()));
    EXPECT_EQ(opened.StyleEntryText(), t.style);
    // A missing or unreadable thumbnail gives a null image of size 0 x 0, which fails the size
    // check as well.
    const QImage thumb(file + ".bmp", "BMP");
    EXPECT_EQ(thumb.size(), QSize(196, 229)) << t.file;
  }
  qunsetenv("VX_APP_FOLDER");
}

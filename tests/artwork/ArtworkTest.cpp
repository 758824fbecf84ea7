// The built artwork against the name table of resources/art/names.txt and
// against how the window uses it: every name at its size, cursors with their
// hot spots, quiet click-free sounds, pieces that lie over larger pictures
// without a seam, and a mascot sprite that leaves the toolbar alone around it.

#include "platform/Canvas.h"
#include "platform/Resources.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QTextStream>
#include <QtEndian>

#include <cmath>

namespace {

using vx::Resources::Kind;

struct Row {
  QString kind, name;
  int width = 0, height = 0;
  QString extra;
};

const std::vector<Row> &table() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> out;
    QFile f(vxtest::sourceDir() + QStringLiteral("/resources/art/names.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
    QTextStream in(&f);
    while (!in.atEnd()) {
      const QString line = in.readLine().trimmed();
      if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
      const QStringList c = line.split(QRegularExpression(QStringLiteral("\\s+")));
      if (c.size() < 4) continue;
      out.push_back({c[0], c[1], c[2].toInt(), c[3].toInt(), c.size() > 4 ? c[4] : QString()});
    }
    return out;
  }();
  return rows;
}

std::vector<Row> rowsOf(const char *kind) {
  std::vector<Row> out;
  for (const Row &r : table())
    if (r.kind == QLatin1String(kind)) out.push_back(r);
  return out;
}

QImage bitmap(const char *name, qreal ratio = 1) {
  return vx::Resources::bitmap(QLatin1String(name), ratio).convertToFormat(QImage::Format_ARGB32);
}

// The ratios of device pixels to picture pixels the artwork is drawn at
// besides 1.
QList<qreal> furtherScales() {
  QList<qreal> scales = vx::Resources::scales();
  scales.removeAll(1.0);
  return scales;
}

// Within the device pixel that a piece's place decides.
bool scaledSize(const QImage &img, int width, int height, qreal ratio) {
  return std::abs(img.width() - width * ratio) < 1 && std::abs(img.height() - height * ratio) < 1;
}

TEST(ArtworkTable, HoldsEveryKindAndNoNameTwice) {
  ASSERT_GT(table().size(), 100u) << "the name table could not be read";
  QSet<QString> seen;
  for (const Row &r : table()) {
    // Lookup ignores case, so two names may not differ by case alone.
    const QString key = r.kind + QLatin1Char('/') + r.name.toLower();
    EXPECT_FALSE(seen.contains(key)) << r.name.toStdString();
    seen.insert(key);
  }
  for (const char *kind : {"bitmap", "cursor", "sound", "anim", "gif"}) EXPECT_FALSE(rowsOf(kind).empty()) << kind;
}

// Every picture is embedded under its name, found in any letter case, at
// exactly the size the table gives; and at each further ratio with that
// many more device pixels, carrying its ratio, ready in place (not decoded
// or copied), unless the table has it drawn at 1x only.
TEST(Artwork, EveryPictureHasItsSize) {
  ASSERT_EQ(furtherScales(), (QList<qreal>{1.5, 2})) << "the ratios the build draws at";
  for (const Row &r : rowsOf("bitmap")) {
    SCOPED_TRACE(r.name.toStdString());
    for (const QString &n : {r.name, r.name.toLower(), r.name.toUpper()}) {
      const QImage img = vx::Resources::bitmap(n);
      ASSERT_FALSE(img.isNull());
      EXPECT_EQ(img.size(), QSize(r.width, r.height));
    }
    for (const qreal ratio : furtherScales()) {
      SCOPED_TRACE(ratio);
      const QImage img = vx::Resources::bitmap(r.name.toLower(), ratio);
      ASSERT_FALSE(img.isNull());
      if (r.extra == QLatin1String("1x")) {
        EXPECT_EQ(img.devicePixelRatio(), 1);
        EXPECT_EQ(img.size(), QSize(r.width, r.height));
        continue;
      }
      EXPECT_EQ(img.devicePixelRatio(), ratio);
      EXPECT_TRUE(scaledSize(img, r.width, r.height, ratio)) << img.width() << " x " << img.height();
      const QResource raw(QStringLiteral(":/vx/@%1x/pixels/bitmaps/%2.px").arg(ratio).arg(r.name));
      ASSERT_TRUE(raw.isValid());
      EXPECT_TRUE(img.constBits() >= raw.data() && img.constBits() < raw.data() + raw.size()) << "decoded or copied";
    }
  }
}

// A cursor's hot spot lies on the hand itself, inside the picture, at every
// ratio (given in picture pixels, where the hand is at each).
TEST(Artwork, CursorsCarryHotSpotsOnTheHand) {
  for (const Row &r : rowsOf("cursor"))
    for (const qreal ratio : vx::Resources::scales()) {
      SCOPED_TRACE(r.name.toStdString() + " at " + std::to_string(ratio));
      const QImage img = vx::Resources::cursor(r.name, ratio);
      ASSERT_FALSE(img.isNull());
      EXPECT_EQ(img.devicePixelRatio(), ratio);
      EXPECT_TRUE(scaledSize(img, r.width, r.height, ratio));
      bool okX = false, okY = false;
      const QPoint given(img.text(QStringLiteral("HotSpotX")).toInt(&okX), img.text(QStringLiteral("HotSpotY")).toInt(&okY));
      ASSERT_TRUE(okX && okY);
      EXPECT_EQ(QStringLiteral("%1,%2").arg(given.x()).arg(given.y()), r.extra);
      const QPoint hot(qRound(given.x() * ratio), qRound(given.y() * ratio));
      ASSERT_TRUE(img.rect().contains(hot));
      // Within a pixel of the hot spot there is hand, not air.
      int solid = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (img.rect().contains(hot + QPoint(dx, dy)) && qAlpha(img.pixel(hot + QPoint(dx, dy))) > 128) ++solid;
      EXPECT_GT(solid, 0);
    }
}

struct Wave {
  bool valid = false;
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};

Wave readWave(const QByteArray &b) {
  Wave w;
  auto u32 = [&](int at) { return qFromLittleEndian<quint32>(b.constData() + at); };
  auto u16 = [&](int at) { return qFromLittleEndian<quint16>(b.constData() + at); };
  if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE" || u32(4) + 8 != quint32(b.size())) return w;
  int at = 12;
  while (at + 8 <= b.size()) {
    const QByteArray id = b.mid(at, 4);
    const quint32 size = u32(at + 4);
    if (at + 8 + qint64(size) > b.size()) return w;
    if (id == "fmt ") {
      w.format = u16(at + 8);
      w.channels = u16(at + 10);
      w.rate = static_cast<int>(u32(at + 12));
      w.bits = u16(at + 22);
    } else if (id == "data") {
      for (quint32 i = 0; i + 1 < size; i += 2) w.samples.push_back(static_cast<int16_t>(u16(at + 8 + int(i))));
      w.valid = w.format != 0;
    }
    at += 8 + int(size) + int(size & 1);
  }
  return w;
}

// Sounds are short 22,050 Hz 16-bit mono WAVE files, quiet (peaks at most
// -12 dBFS, but not silent) and start and end at rest, so they never click.
TEST(Artwork, SoundsAreShortQuietAndClickFree) {
  const double limit = 32767 * std::pow(10.0, -12 / 20.0);
  for (const Row &r : rowsOf("sound")) {
    SCOPED_TRACE(r.name.toStdString());
    const QString path = vx::Resources::sound(r.name);
    ASSERT_FALSE(path.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const Wave w = readWave(f.readAll());
    ASSERT_TRUE(w.valid);
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 22050);
    EXPECT_EQ(w.bits, 16);
    ASSERT_GT(w.samples.size(), 200u);
    EXPECT_LE(w.samples.size() / 22050.0, r.extra.toDouble());
    int peak = 0;
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_LE(peak, limit);
    EXPECT_GE(peak, limit / 8);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_LE(std::abs(w.samples[i]), 330) << "start " << i;
      EXPECT_LE(std::abs(w.samples[w.samples.size() - 1 - i]), 330) << "end " << i;
    }
  }
}

// An animation is its numbered frames at one size and a note of their count.
TEST(Artwork, AnimationFramesAreAllThere) {
  for (const Row &r : rowsOf("anim")) {
    SCOPED_TRACE(r.name.toStdString());
    const int frames = r.extra.toInt();
    ASSERT_GT(frames, 1);
    for (const qreal ratio : vx::Resources::scales())
      for (int i = 1; i <= frames + 1; ++i) {
        const QImage img = vx::Resources::scaledFile(
            QStringLiteral(":/vx/anim/%1_%2.png").arg(r.name).arg(i, 2, 10, QLatin1Char('0')), ratio);
        if (i > frames) {
          EXPECT_TRUE(img.isNull()) << "a frame more than the count";
          continue;
        }
        ASSERT_FALSE(img.isNull()) << i << " at " << ratio;
        EXPECT_EQ(img.devicePixelRatio(), ratio);
        EXPECT_TRUE(scaledSize(img, r.width, r.height, ratio)) << i << " at " << ratio;
      }
    QFile info(QStringLiteral(":/vx/anim/%1.txt").arg(r.name));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(info.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("frames %1\n").arg(frames))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("interval [1-9][0-9]*\n"))));
  }
}

// The logo button lies in the program's data folder as a readable GIF.
TEST(Artwork, LogoButtonIsAGifBesideTheProgram) {
  QString bin = qEnvironmentVariable("VX_BIN_DIR");
  if (bin.isEmpty()) bin = QStringLiteral(VX_BIN_DIR_FALLBACK);
  ASSERT_FALSE(bin.isEmpty());
  for (const Row &r : rowsOf("gif")) {
    QFile f(bin + QLatin1Char('/') + r.extra);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("GIF89a"));
    const QImage img = QImage::fromData(bytes, "GIF");
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(r.width, r.height));
  }
}

// A picture that the window draws over a larger one at a fixed place must
// match it along its whole border, or a seam shows; at every ratio, where
// the piece lands on the device pixel Qt puts a widget at that place.
TEST(Artwork, PiecesMeetTheirBackgroundWithoutASeam) {
  struct Piece {
    const char *piece, *base;
    int x, y;
  };
  const Piece pieces[] = {
      {"Toolbutt1", "Toolbar", 0, 0},        {"Toolbutt2", "Toolbar", 103, 0},
      {"Toolbutt3", "Toolbar", 230, 0},      {"Toolbutt4", "Toolbar", 354, 0},
      {"Toolbutt5", "Toolbar", 481, 0},      {"Toolbutt1", "VX4Toolbar", 0, 0},
      {"Toolbutt2", "VX4Toolbar", 103, 0},   {"VX4Toolbutt3", "VX4Toolbar", 230, 0},
      {"VX4Toolbutt4", "VX4Toolbar", 354, 0}, {"VX4Toolbutt5", "VX4Toolbar", 481, 0},
      {"Web_Rotate1", "Web_Back", 72, 0},    {"Web_Rotate2", "Web_Back", 72, 0},
      {"Web_Rotate3", "Web_Back", 72, 0},    {"Web_Rotate4", "Web_Back", 72, 0},
      {"Web_Upload1", "Web_Back", 297, 32},  {"Web_Upload2", "Web_Back", 312, 81},
      {"Web_Upload3", "Web_Back", 309, 81},  {"Web_Upload4", "Web_Back", 308, 80},
      {"Web_Upload5", "Web_Back", 290, 80},  {"Web_Upload6", "Web_Back", 274, 79},
      {"Web_Upload7", "Web_Back", 271, 79},  {"Web_Upload8", "Web_Back", 250, 80},
      {"Web_Upload9", "Web_Back", 209, 72},  {"Web_LeftUp", "Web_Back", 0, 0},
      {"Web_LeftDn", "Web_Back", 0, 0},      {"Web_RightUp", "Web_Back", 356, 0},
      {"Web_RightDn", "Web_Back", 356, 0},   {"Web_Page", "Web_Back", 320, 114},
      {"Web_PageFlash", "Web_Back", 320, 114},
  };
  for (const qreal ratio : vx::Resources::scales())
    for (const Piece &pc : pieces) {
      SCOPED_TRACE(std::string(pc.piece) + " over " + pc.base + " at " + std::to_string(ratio));
      const QImage piece = bitmap(pc.piece, ratio), base = bitmap(pc.base, ratio);
      ASSERT_FALSE(piece.isNull());
      ASSERT_FALSE(base.isNull());
      const QPoint origin(vx::DevicePixel(pc.x, ratio), vx::DevicePixel(pc.y, ratio));
      int differing = 0;
      for (int y = 0; y < piece.height(); ++y)
        for (int x = 0; x < piece.width(); ++x) {
          const bool border = x == 0 || y == 0 || x == piece.width() - 1 || y == piece.height() - 1;
          const QPoint at = origin + QPoint(x, y);
          if (!border || !base.rect().contains(at)) continue;
          if (piece.pixel(x, y) != base.pixel(at)) ++differing;
        }
      EXPECT_EQ(differing, 0);
    }
}

// The resting rotate buttons are exactly the corners of the web.
TEST(Artwork, RestingButtonsAreTheWebItself) {
  for (const qreal ratio : vx::Resources::scales()) {
    SCOPED_TRACE(ratio);
    const auto at = [ratio](int v) { return vx::DevicePixel(v, ratio); };
    const QImage back = bitmap("Web_Back", ratio);
    EXPECT_EQ(bitmap("Web_LeftUp", ratio), back.copy(0, 0, at(51), at(54)));
    EXPECT_EQ(bitmap("Web_RightUp", ratio), back.copy(at(356), 0, at(356 + 53) - at(356), at(55)));
  }
}

// The mascot sprite is combined into the toolbar by exclusive-or: black
// around the figure leaves the toolbar as it is, and the figure itself
// changes a good part of what it covers.
TEST(Artwork, MascotSpriteIsBlackAroundTheFigure) {
  for (const qreal ratio : vx::Resources::scales()) {
    for (const char *name : {"WindyDog", "WindyDogB"}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(ratio));
      const QImage sprite = bitmap(name, ratio);
      ASSERT_TRUE(scaledSize(sprite, 64, 59, ratio));
      const int w = sprite.width(), h = sprite.height();
      for (int x = 0; x < w; ++x) {
        EXPECT_EQ(sprite.pixel(x, 0) & 0xFFFFFFu, 0u) << "top " << x;
        EXPECT_EQ(sprite.pixel(x, h - 1) & 0xFFFFFFu, 0u) << "bottom " << x;
      }
      for (int y = 0; y < h; ++y) {
        EXPECT_EQ(sprite.pixel(0, y) & 0xFFFFFFu, 0u) << "left " << y;
        EXPECT_EQ(sprite.pixel(w - 1, y) & 0xFFFFFFu, 0u) << "right " << y;
      }
      int figure = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) figure += (sprite.pixel(x, y) & 0xFFFFFFu) != 0;
      EXPECT_GT(figure, w * h / 4);
    }
    // The two are mirror images of each other.
    EXPECT_EQ(bitmap("WindyDog", ratio).mirrored(true, false), bitmap("WindyDogB", ratio));
  }
}

// Every picture, cursor and sound that the program's code asks for by a
// literal name is among the resources, under the right kind.
TEST(Artwork, EveryNameTheCodeAsksForExists) {
  const QRegularExpression uses(QStringLiteral(
      R"re((DrawBitmapResource\s*\([^;]*?,|ShowArt\s*\([^;]*?,|(?:ArtIcon|setBitmap|xorBitmap)\s*\(|Resources::(bitmap|requireBitmap|cursor|sound)\s*\(|PlaySoundResource\s*\()\s*(?:QStringLiteral|QLatin1String)\("([^"]+)"\))re"));
  int found = 0;
  for (const char *folder : {"app", "window", "document", "publish", "platform", "desktop", "program"}) {
    QDirIterator it(vxtest::sourceDir() + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QString code = QString::fromUtf8(f.readAll());
      for (auto m = uses.globalMatch(code); m.hasNext();) {
        const auto hit = m.next();
        const QString call = hit.captured(1), what = hit.captured(2), name = hit.captured(3);
        Kind kind = Kind::Bitmap;
        if (what == QLatin1String("cursor")) kind = Kind::Cursor;
        if (what == QLatin1String("sound") || call.startsWith(QLatin1String("PlaySound"))) kind = Kind::Sound;
        ++found;
        EXPECT_TRUE(vx::Resources::exists(kind, name)) << name.toStdString() << " in " << f.fileName().toStdString();
      }
    }
  }
  EXPECT_GT(found, 0);
}

}  // namespace

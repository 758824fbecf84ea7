// The data installed beside the program: the style list, its background
// pictures, the templates, their pictures and thumbnails. The committed
// files must be what tools/shipdata makes; run this test with
// VX_REGENERATE_DATA=1 (or vx_shipdata --write resources/data) to write them
// again after changing that code.
#include "Art.h"
#include "document/Contrast.h"
#include "document/PageCheck.h"
#include "document/WebPage.h"
#include "tests/support/TestSupport.h"
#include "tools/shipdata/ShippedData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>

#include <algorithm>
#include <cstdlib>

using namespace vx;

namespace {

QString dataDir() { return vxtest::sourceDir() + "/resources/data"; }
QString htmlDir() { return dataDir() + "/HTMLFiles"; }
bool regenerate() { return qEnvironmentVariable("VX_REGENERATE_DATA") == "1"; }

const art::Art &theArt() {
  static art::Art art;
  static const bool loaded = [] {
    QString error;
    const bool ok = shipdata::LoadArt(art, vxtest::sourceDir(), &error);
    if (!ok) ADD_FAILURE() << error.toStdString();
    return ok;
  }();
  (void)loaded;
  return art;
}

// Two pictures are the same drawing when at most one pixel in 200 differs
// by more than 3 in a channel: what the drawing code gives may vary in the
// last bits of anti-aliasing between processors, a changed drawing (even a
// faint tile made a shade darker) differs more.
::testing::AssertionResult sameDrawing(const QImage &committed, const QImage &made) {
  if (committed.size() != made.size())
    return ::testing::AssertionFailure() << "size " << committed.width() << "x" << committed.height() << ", made "
                                         << made.width() << "x" << made.height();
  const QImage a = committed.convertToFormat(QImage::Format_ARGB32);
  const QImage b = made.convertToFormat(QImage::Format_ARGB32);
  qint64 differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    const QRgb *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
    const QRgb *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const int d = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                              std::abs(qBlue(pa[x]) - qBlue(pb[x])), std::abs(qAlpha(pa[x]) - qAlpha(pb[x]))});
      if (d > 3) ++differing;
    }
  }
  if (differing * 200 > qint64(a.width()) * a.height())
    return ::testing::AssertionFailure() << differing << " pixels differ";
  return ::testing::AssertionSuccess();
}

// The names of the files in a folder.
QSet<QString> filesIn(const QString &folder) {
  const QStringList names = QDir(folder).entryList(QDir::Files);
  return QSet<QString>(names.begin(), names.end());
}

}  // namespace

// With VX_REGENERATE_DATA=1 the files are written first; in every run the
// committed ones must be what the code makes, and nothing else lies in
// their folders (a renamed picture or template would linger there).
TEST(ShippedData, CommittedFilesAreWhatTheCodeMakes) {
  if (regenerate()) {
    QString error;
    ASSERT_TRUE(shipdata::WriteShippedData(dataDir(), theArt(), &error)) << error.toStdString();
  }
  const char *again = "; run with VX_REGENERATE_DATA=1";
  EXPECT_EQ(vxtest::readFile(dataDir() + "/Styles.data"), shipdata::Styles().Serialize()) << again;

  QMap<QString, QSet<QString>> expected;
  std::vector<shipdata::Picture> pictures = shipdata::Backgrounds();
  for (shipdata::Picture &p : shipdata::TemplatePictures()) pictures.push_back(std::move(p));
  for (const shipdata::Picture &p : pictures) {
    const QImage committed(htmlDir() + "/" + p.file);
    ASSERT_FALSE(committed.isNull()) << p.file.toStdString() << again;
    EXPECT_TRUE(sameDrawing(committed, p.draw(theArt()))) << p.file.toStdString() << again;
    const QFileInfo info(htmlDir() + "/" + p.file);
    expected[info.absolutePath()].insert(info.fileName());
  }

  // Thumbnails show the pictures installed with the program.
  qputenv("VX_APP_FOLDER", QFile::encodeName(dataDir()));
  const QString templates = dataDir() + "/Template";
  const TStyleList styles = shipdata::Styles();
  for (const shipdata::Template &t : shipdata::Templates()) {
    TWebPage page;
    shipdata::BuildTemplate(page, styles, t);
    const QString file = templates + "/" + t.file;
    EXPECT_EQ(vxtest::readFile(file), page.Serialize()) << t.file.toStdString() << again;
    const QImage thumb(file + ".bmp", "BMP");
    EXPECT_EQ(thumb.size(), QSize(kThumbnailWidth, kThumbnailHeight)) << t.file.toStdString();
    EXPECT_TRUE(sameDrawing(thumb, MakeThumbnail(shipdata::TemplateHTML(page)))) << t.file.toStdString() << again;
    expected[templates].insert(t.file);
    expected[templates].insert(t.file + ".bmp");
  }
  qunsetenv("VX_APP_FOLDER");
  for (auto it = expected.begin(); it != expected.end(); ++it)
    EXPECT_EQ(filesIn(it.key()), it.value()) << it.key().toStdString() << " holds files the code does not make";
}

// Each template opens as an untitled page in its own style, gives the page
// check nothing to report (a template is the example people follow), names
// only pictures that are installed (with their true size, spelt as the files
// are, so a server that minds letter case finds them too), and is written
// the way every browser shows alike: plain ASCII, and every block with its
// own alignment, so none takes on the alignment of an unclosed paragraph
// before it.
TEST(ShippedData, TemplatesOpenWithTheirStyleAndPictures) {
  const TStyleList styles = shipdata::Styles();
  for (const shipdata::Template &t : shipdata::Templates()) {
    SCOPED_TRACE(t.file.toStdString());
    ASSERT_TRUE(styles.IndexOfEntry(t.style).has_value()) << t.style.data();
    TWebPage page;
    page.Styles = &styles;
    ASSERT_EQ(page.LoadTemplate(dataDir() + "/Template/" + t.file), TPageReadResult::Ok);
    EXPECT_TRUE(page.DocumentName.isEmpty());
    EXPECT_EQ(page.StyleEntryText(), t.style);
    EXPECT_EQ(page.Title, t.title);
    const QByteArray html = shipdata::TemplateHTML(page);
    EXPECT_TRUE(std::all_of(html.begin(), html.end(), [](char ch) { return static_cast<signed char>(ch) > 0; }))
        << "a character outside ASCII";
    int pictures = 0;
    for (int i = 0; i < page.Count(); ++i) {
      const TWebChunk &b = page.Block(i);
      switch (b.Kind) {
        case bkImage: {
          ++pictures;
          const QImage img(htmlDir() + "/" + QString::fromUtf8(b.image().FileName));
          ASSERT_FALSE(img.isNull()) << b.image().FileName.data();
          EXPECT_EQ(b.image().Width.toInt(), img.width()) << b.image().FileName.data();
          EXPECT_EQ(b.image().Height.toInt(), img.height()) << b.image().FileName.data();
          EXPECT_FALSE(b.image().Description.isEmpty());
          break;
        }
        case bkPara:
          EXPECT_NE(b.para().Align, baNone) << "block " << i;
          break;
        case bkLink:
          EXPECT_NE(b.link().Align, baNone) << "block " << i;
          break;
        case bkEmail:
          EXPECT_NE(b.email().Align, baNone) << "block " << i;
          break;
        case bkHeading:
          EXPECT_NE(b.heading().Align, baNone) << "block " << i;
          break;
        default:
          break;
      }
    }
    EXPECT_GE(pictures, 1);
    for (const PageFinding &f : CheckPage(page, html))
      ADD_FAILURE() << "block " << f.block << ": " << f.message.toStdString();
  }
}

// Every shipped style reads well: its text and all three link colours reach
// the contrast ratio of 4.5 against its background colour and, where it has
// a picture, against the picture's average and its darkest and lightest
// areas. The tiles themselves are small enough to load at once.
TEST(ShippedData, EveryStyleIsReadable) {
  for (const TStyleChunk &s : shipdata::Styles().Styles) {
    SCOPED_TRACE(s.Name.toStdString());
    std::vector<std::pair<const char *, TColor>> grounds = {{"background colour", s.BgColor}};
    if (!s.Background.isEmpty()) {
      const QImage tile(htmlDir() + "/" + QString::fromUtf8(s.Background));
      ASSERT_FALSE(tile.isNull()) << s.Background.data();
      EXPECT_LE(tile.width() * tile.height(), 256 * 256) << s.Background.data();
      const BehindText behind = BehindTextOn(tile, s.BgColor);
      grounds.push_back({"picture's average", behind.average});
      grounds.push_back({"picture's darkest area", behind.darkest});
      grounds.push_back({"picture's lightest area", behind.lightest});
    }
    const std::pair<const char *, TColor> inks[] = {
        {"text", s.TextColor}, {"link", s.LinkColor}, {"active link", s.ALinkColor}, {"visited link", s.VLinkColor}};
    for (const auto &[inkName, ink] : inks)
      for (const auto &[groundName, ground] : grounds)
        EXPECT_GE(ContrastRatio(ink, ground), kMinimumTextContrast)
            << inkName << " " << ColorToText(ink).data() << " on the " << groundName << " "
            << ColorToText(ground).data();
  }
}

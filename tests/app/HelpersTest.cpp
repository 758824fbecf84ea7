#include "app/Helpers.h"
#include "app/Settings.h"
#include "platform/Canvas.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace vx;

// Positions count from 1. A start below 1 is raised to 1 without shortening the count, so (-5, 2)
// still gives "ab"; a count past the end is cut, so (4, 99) gives "def".
TEST(TextHelpers, MidLeftRightDrop) {
  const QString t = QStringLiteral("abcdef");
  struct Case {
    qsizetype start, count;
    const char *want;
  } mids[] = {{1, 3, "abc"}, {0, 2, "ab"}, {-5, 2, "ab"}, {4, 99, "def"}, {7, 1, ""}, {2, 0, ""}, {2, -1, ""}};
  for (const Case &c : mids) EXPECT_EQ(MidText(t, c.start, c.count), QLatin1String(c.want)) << c.start << c.count;
  EXPECT_EQ(LeftText(t, 2), QStringLiteral("ab"));
  EXPECT_EQ(RightText(t, 2), QStringLiteral("ef"));
  EXPECT_EQ(RightText(t, 10), t);
  EXPECT_EQ(DropRight(t, 2), QStringLiteral("abcd"));
  EXPECT_EQ(DropRight(t, 6), QString());
  EXPECT_EQ(DropRight(QByteArray("page.vxe"), 4), QByteArray("page"));
}

TEST(TextHelpers, StripExtensionAndFindLast) {
  EXPECT_EQ(StripExtension(QStringLiteral("page.vxe")), QStringLiteral("page"));
  EXPECT_EQ(StripExtension(QStringLiteral("page")), QStringLiteral("page"));
  // A dot in a folder name counts too: the cut falls at ".dir", and the page name is lost with it.
  EXPECT_EQ(StripExtension(QStringLiteral("/my.dir/page")), QStringLiteral("/my"));
  const QString t = QStringLiteral("c:/a/b/");
  // Results count from 1, with 0 for not found. In "c:/a/b/" the slashes stand at 3, 5 and 7. A
  // start of 0 passes over the final character and so finds 5, while a start of 7 includes it.
  // From 2 backwards there is no slash.
  EXPECT_EQ(FindLast(0, t, QStringLiteral("/")), 5);
  EXPECT_EQ(FindLast(7, t, QStringLiteral("/")), 7);
  EXPECT_EQ(FindLast(2, t, QStringLiteral("/")), 0);
  EXPECT_EQ(FindLast(0, QString(), QStringLiteral("/")), 0);
}

TEST(TextHelpers, ReplaceFamily) {
  // Three backslashes become two: the first pair shrinks to one, the third has no partner, and the
  // result is not scanned again.
  EXPECT_EQ(ReplaceAll(QStringLiteral("a\\\\\\b"), QStringLiteral("\\\\"), QStringLiteral("\\")),
            QStringLiteral("a\\\\b"));
  // Replaced text is not searched again; otherwise a replacement that contains the search text
  // would never come to an end.
  EXPECT_EQ(ReplaceAll(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa")), QStringLiteral("aaaaaa"));
  EXPECT_EQ(ReplaceAll(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
  EXPECT_EQ(ReplaceAllNoCase(QByteArray("<Body>x<BODY>"), QByteArray("<body>"), QByteArray("<b>")),
            QByteArray("<b>x<b>"));
  // only A to Z fold; other characters keep their case and must match exactly
  EXPECT_EQ(ReplaceAllNoCase(QStringLiteral("ÄBC äbc"), QStringLiteral("äbc"), QStringLiteral("-")),
            QStringLiteral("ÄBC -"));
  // Both markers belong to the part replaced, so the new text has to bring its own. Without an end
  // marker everything from the start marker on is replaced; without a start marker nothing
  // changes.
  EXPECT_EQ(ReplaceBetween(QByteArray("<HEAD><TITLE>Old</TITLE></HEAD>"), QByteArray("<TITLE>"),
                           QByteArray("</TITLE>"), QByteArray("<TITLE>New</TITLE>")),
            QByteArray("<HEAD><TITLE>New</TITLE></HEAD>"));
  EXPECT_EQ(ReplaceBetween(QByteArray("ab<T>cd"), QByteArray("<T>"), QByteArray("</T>"), QByteArray("X")),
            QByteArray("abX"));
  EXPECT_EQ(ReplaceBetween(QByteArray("abc"), QByteArray("<T>"), QByteArray("</T>"), QByteArray("X")),
            QByteArray("abc"));
}

TEST(TextHelpers, StripQuotesAndGetTagAttribute) {
  EXPECT_EQ(StripQuotes(QStringLiteral(" \"x\" ")), QStringLiteral("x"));
  EXPECT_EQ(StripQuotes(QStringLiteral("x\"")), QStringLiteral("x"));
  EXPECT_EQ(StripQuotes(QStringLiteral("\"\"")), QString());
  // A single quote is both the first and the last character, yet may be taken off only once.
  EXPECT_EQ(StripQuotes(QStringLiteral("\"")), QString());
  EXPECT_EQ(StripQuotes(QString()), QString());
  // The name matches in either case, while the value keeps its own. An unquoted value ends at a
  // space, a line break or ">"; a quoted one may hold spaces. A missing attribute and an empty
  // value give the same result.
  struct Case {
    const char *text, *name, *want;
  } cases[] = {
      {"IMG SRC=\"Pics/A.GIF\" ALT=", "src", "Pics/A.GIF"},
      {"<IMG SRC=a.gif>", "SRC", "a.gif"},
      {"<IMG SRC=a.gif WIDTH=3>", "src", "a.gif"},
      {"<IMG SRC=a.gif\r\nWIDTH=3>", "src", "a.gif"},
      {"<IMG SRC=\"my pic.gif\">", "src", "my pic.gif"},
      {"<IMG SRC=", "src", ""},
      {"<IMG WIDTH=3>", "src", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(GetTagAttribute(QByteArray(c.text), QByteArray(c.name)), QByteArray(c.want)) << c.text;
}

TEST(TextHelpers, ColorToHTML) {
  // The lowest byte is red: 0x000080FF has red FF, green 80 and blue 00. The top byte is ignored,
  // as the next case shows.
  EXPECT_EQ(ColorToHTML(0x000080FF), QStringLiteral("FF8000"));
  EXPECT_EQ(ColorToHTML(0xFF123456), QStringLiteral("563412"));
  EXPECT_EQ(ColorToHTML(0), QStringLiteral("000000"));
}

TEST(PathHelpers, JoinPathAndUrl) {
  // Exactly one slash ends up at the joint, even when one side is empty.
  EXPECT_EQ(JoinPath("/a/", "/b"), QStringLiteral("/a/b"));
  EXPECT_EQ(JoinPath("/a", "b"), QStringLiteral("/a/b"));
  EXPECT_EQ(JoinPath("", "b"), QStringLiteral("/b"));
  EXPECT_EQ(JoinPath("/a", ""), QStringLiteral("/a/"));
  EXPECT_EQ(JoinURL("http://x.com/", "p.html"), QStringLiteral("http://x.com/p.html"));
  EXPECT_EQ(JoinURL("http://x.com", "p.html"), QStringLiteral("http://x.com/p.html"));
  EXPECT_TRUE(GetTempFolder().endsWith('/'));
  EXPECT_EQ(PreviewRedirectFileName(), GetTempFolder() + QStringLiteral("~vxxpreview.html"));
}

TEST(PathHelpers, MakeRelativePath) {
  // The last part of the base is a file name and does not count as a folder. From "/prog/b/x" to
  // "/prog/c/y.gif" the shared part is "/prog/", so one "../" leaves "b". When no folder is
  // shared, as with another drive or just the root, the target comes back whole.
  struct Case {
    const char *base, *target, *want;
  } cases[] = {
      {"/prog/htmlfiles/x", "/prog/htmlfiles/graphics/a.jpg", "graphics/a.jpg"},
      {"/prog/b/x", "/prog/c/y.gif", "../c/y.gif"},
      {"/prog/htmlfiles/x", "/prog/htmlfiles/a.jpg", "a.jpg"},
      {"c:/prog/x", "d:/prog/a.jpg", "d:/prog/a.jpg"},
      {"/prog/x", "", ""},
      {"/", "/prog/a.jpg", "/prog/a.jpg"},
  };
  for (const Case &c : cases) EXPECT_EQ(MakeRelativePath(c.base, c.target), QLatin1String(c.want)) << c.target;
}

TEST(PathHelpers, ResolveRelativePath) {
  // The reference starts from the folder of the base file, and each ".." removes one folder: from
  // "/prog/HTMLFiles/sub/", "../../a.gif" leads to "/prog/a.gif". Absolute references ignore the
  // base.
  struct Case {
    const char *base, *ref, *want;
  } cases[] = {
      {"/prog/HTMLFiles/page.html", "graphics/a.gif", "/prog/HTMLFiles/graphics/a.gif"},
      {"/prog/HTMLFiles/page.html", "graphics\\a.gif", "/prog/HTMLFiles/graphics/a.gif"},
      {"/prog/HTMLFiles/page.html", "\"a.gif\"", "/prog/HTMLFiles/a.gif"},
      {"/prog/HTMLFiles/page.html", "../pics/a.gif", "/prog/pics/a.gif"},
      {"/prog/HTMLFiles/sub/page.html", "../../a.gif", "/prog/a.gif"},
      {"/prog/HTMLFiles/page.html", "c:\\pics\\a.gif", "c:/pics/a.gif"},
      {"/prog/HTMLFiles/page.html", "/abs/a.gif", "/abs/a.gif"},
      {"/prog/HTMLFiles/page.html", "graphics//a.gif", "/prog/HTMLFiles/graphics/a.gif"},
  };
  for (const Case &c : cases) EXPECT_EQ(ResolveRelativePath(c.base, c.ref), QLatin1String(c.want)) << c.ref;
}

TEST(FileHelpers, ReadTextFile) {
  const QString f = vxtest::scratchDir() + QStringLiteral("/text.txt");
  // LF, CR and CRLF all come out as CRLF, and a last line without an ending gets one, but an empty
  // file stays empty. A zero byte drops the rest of its line; that case passes its length because
  // a plain C string would stop at the zero.
  struct Case {
    QByteArray in, want;
  } cases[] = {
      {"", ""},
      {"abc", "abc\r\n"},
      {"abc\n", "abc\r\n"},
      {"a\r\nb\rc\nd", "a\r\nb\r\nc\r\nd\r\n"},
      {"a\n\nb", "a\r\n\r\nb\r\n"},
      {QByteArray("ab\0cd\n", 6), "ab\r\n"},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(vxtest::writeFile(f, c.in));
    EXPECT_EQ(ReadTextFile(f), c.want) << c.in.toHex().toStdString();
  }
  EXPECT_EQ(ReadTextFile(vxtest::scratchDir() + QStringLiteral("/missing.txt")), QByteArray());
  EXPECT_THROW(ReadTextFile(vxtest::scratchDir()), EFileError);  // a folder cannot be read
  // The same unreadable folder gives nullopt here instead of an exception, which keeps it distinct
  // from a missing file, read as empty.
  EXPECT_EQ(ReadTextLines(vxtest::scratchDir()), std::nullopt);
  EXPECT_EQ(ReadTextLines(vxtest::scratchDir() + QStringLiteral("/missing.txt")), QByteArray());
  // Relies on the scratch file still holding the last case of the table above.
  EXPECT_EQ(ReadTextLines(f), QByteArray("ab\r\n"));
}

namespace {

// Counts the change notices so that a test can tell one drawing call causes exactly one.
class ImageCanvas final : public Canvas {
 public:
  QImage image{8, 6, QImage::Format_ARGB32};
  int changes = 0;
  QImage &canvasImage() override { return image; }
  void canvasChanged() override { ++changes; }
};

}  // namespace

TEST(Media, DrawBitmapResource) {
  ImageCanvas c;
  c.image.fill(Qt::white);
  DrawBitmapResource(c, QStringLiteral("testdot"), 2, 1);
  EXPECT_EQ(c.changes, 1);
  EXPECT_EQ(c.image.pixelColor(2, 1), QColor(0, 0, 255));
  EXPECT_EQ(c.image.pixelColor(3, 2), QColor(0, 0, 255));
  EXPECT_EQ(c.image.pixelColor(4, 1), QColor(Qt::white));
  EXPECT_THROW(DrawBitmapResource(c, QStringLiteral("Missing"), 0, 0), EResNotFound);
}

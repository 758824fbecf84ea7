#include "desktop/HtmlViewer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace vx;

namespace {

// A folder laid out like the HTML folder, with a tile and a picture whose
// names differ in letter case from what pages write.
QString htmlFolder() {
  static const QString base = [] {
    const QString folder = vxtest::scratchDir() + "/viewer/HTMLFiles";
    QImage tile(16, 16, QImage::Format_RGB32);
    tile.fill(QColor(0, 128, 0));
    tile.setPixel(0, 0, qRgb(255, 0, 0));
    vxtest::writeFile(folder + "/Backgrnd/Dots.PNG", {});
    tile.save(folder + "/Backgrnd/Dots.PNG");
    QImage pic(30, 30, QImage::Format_RGB32);
    pic.fill(QColor(0, 0, 255));
    pic.save(folder + "/Backgrnd/Blue.png");
    return folder;
  }();
  return base;
}

QImage shown(THtmlViewer &viewer) {
  QApplication::processEvents();
  return viewer.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// The page's body colour, its tiled picture (which scrolls with the page),
// its text colour and its pictures are shown, found whatever their case.
TEST(HtmlViewer, ShowsWhatTheBodyAsksFor) {
  THtmlViewer viewer;
  viewer.setBaseFolder(htmlFolder());
  viewer.resize(300, 200);
  viewer.show();

  viewer.LoadFromString("<HTML><BODY BGCOLOR=\"#FFFF00\" TEXT=\"#FF0000\"><P><B>WWWWWWWW</B></P></BODY></HTML>");
  QImage img = shown(viewer);
  EXPECT_EQ(QColor(img.pixel(250, 150)), QColor(255, 255, 0));
  int red = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      const QColor c(img.pixel(x, y));
      red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
  EXPECT_GT(red, 30) << "the text takes the body's colour";

  viewer.LoadFromString("<BODY BACKGROUND=\"backgrnd/dots.png\" BGCOLOR=\"#FFFF00\">" + QByteArray(40, '.') +
                        "<IMG SRC=\"BACKGRND/BLUE.PNG\" ALIGN=Right></BODY>");
  img = shown(viewer);
  EXPECT_EQ(QColor(img.pixel(32, 32)), QColor(255, 0, 0)) << "the tile repeats";
  EXPECT_EQ(QColor(img.pixel(33, 32)), QColor(0, 128, 0));
  int blue = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) blue += QColor(img.pixel(x, y)) == QColor(0, 0, 255);
  EXPECT_GT(blue, 600) << "the picture is found below the base folder";

  // Scrolled down by 5 pixels, the tile's corner moves up with the page.
  viewer.LoadFromString("<BODY BACKGROUND=\"backgrnd/dots.png\">" + QByteArray("<BR>").repeated(60) + "</BODY>");
  shown(viewer);
  ASSERT_GT(viewer.verticalScrollBar()->maximum(), 5);
  viewer.verticalScrollBar()->setValue(5);
  img = shown(viewer);
  EXPECT_EQ(QColor(img.pixel(0, 11)), QColor(255, 0, 0));

  EXPECT_FALSE(viewer.LoadFromFile(htmlFolder() + "/missing.html"));
  EXPECT_TRUE(viewer.document()->toPlainText().isEmpty());
}

// A click on a link in the preview does not leave the page.
TEST(HtmlViewer, LinksAreNotFollowed) {
  ASSERT_TRUE(vxtest::writeFile(htmlFolder() + "/other.html", "<BODY>Other page</BODY>"));
  THtmlViewer viewer;
  viewer.setBaseFolder(htmlFolder());
  viewer.resize(300, 100);
  viewer.show();
  viewer.LoadFromString("<BODY><A HREF=\"other.html\">GoGoGoGoGoGoGo</A></BODY>");
  QApplication::processEvents();
  const QPoint onLink = viewer.cursorRect(QTextCursor(viewer.document()->findBlockByNumber(0))).center() +
                        QPoint(20, 0);
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(t, onLink, viewer.viewport()->mapToGlobal(onLink), Qt::LeftButton,
                  t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewer.viewport(), &e);
  }
  QApplication::processEvents();
  EXPECT_TRUE(viewer.document()->toPlainText().contains("GoGo"));
  EXPECT_TRUE(viewer.source().isEmpty());
}

// A long page shows its start at once and the whole once it is read in the
// background; a page loaded meanwhile wins over the one still being read.
TEST(HtmlViewer, LongPageShowsItsStartFirst) {
  THtmlViewer viewer;
  viewer.resize(300, 200);
  viewer.show();
  QByteArray page = "<HTML><BODY BGCOLOR=\"#FFFF00\">\r\n";
  for (int i = 0; i < 4000; ++i) page += "<P ALIGN=Center>\r\nLine " + QByteArray::number(i) + "\r\n";
  page += "<P>The end</P></BODY></HTML>";
  ASSERT_GT(page.size(), THtmlViewer::kReadAtOnce * 2);

  int shown = 0;
  QObject::connect(&viewer, &THtmlViewer::pageShown, [&] { ++shown; });
  viewer.LoadFromString(page);
  EXPECT_FALSE(viewer.pageComplete());
  EXPECT_TRUE(viewer.document()->toPlainText().contains("Line 0"));
  EXPECT_FALSE(viewer.document()->toPlainText().contains("The end"));
  EXPECT_EQ(viewer.bodyLook().BgColor, QColor(255, 255, 0));
  ASSERT_TRUE(vxtest::waitUntil([&] { return viewer.pageComplete(); }, "the long page to be read whole"));
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(viewer.document()->toPlainText().contains("The end"));
  EXPECT_TRUE(viewer.document()->toPlainText().contains("Line 3999"));

  // Two loads while reading: the last is what stays.
  QByteArray second = page;
  second.replace("The end", "Second end");
  viewer.LoadFromString(page);
  viewer.LoadFromString(second);
  viewer.LoadFromString("<BODY>Short</BODY>");
  EXPECT_TRUE(viewer.pageComplete());
  ASSERT_TRUE(vxtest::waitUntil([&] { return !viewer.isReading(); }, "the reading in the background to end"));
  EXPECT_EQ(shown, 2) << "only the pages still wanted are announced";
  EXPECT_EQ(viewer.document()->toPlainText().trimmed(), "Short");
}

// The display shows a thick line as thick as its SIZE, and half the page
// wide for WIDTH=50% however wide the display is made; also the line of a
// long page, read in the background.
TEST(HtmlViewer, LinesShowTheirThickness) {
  THtmlViewer viewer;
  viewer.setBorder(false);
  viewer.setScrollBars(false);
  viewer.resize(300, 120);
  viewer.show();
  const QColor green(0, 160, 0);
  const auto line = [&] {
    const QImage img = shown(viewer);
    QRect painted;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (QColor(img.pixel(x, y)) == green) painted |= QRect(x, y, 1, 1);
    return painted;
  };
  const QByteArray page = "<HTML><BODY BGCOLOR=\"#FFFFFF\">\r\n<HR WIDTH=50% SIZE=6 COLOR=\"#00A000\">\r\n";
  viewer.LoadFromString(page + "</BODY></HTML>");
  QRect r = line();
  EXPECT_EQ(r.height(), 6);
  EXPECT_NEAR(r.width(), 142, 1);  // half of what the 8-pixel margins leave
  EXPECT_NEAR(r.center().x(), 150, 1);

  viewer.resize(500, 120);
  r = line();
  EXPECT_EQ(r.height(), 6);
  EXPECT_NEAR(r.width(), 242, 1);

  QByteArray longPage = page;
  while (longPage.size() < THtmlViewer::kReadAtOnce * 2) longPage += "<P>More text of a long page.</P>\r\n";
  viewer.LoadFromString(longPage + "</BODY></HTML>");
  ASSERT_TRUE(vxtest::waitUntil([&] { return viewer.pageComplete(); }, "the long page to be read whole"));
  r = line();
  EXPECT_EQ(r.height(), 6);
  EXPECT_NEAR(r.width(), 242, 1);
}

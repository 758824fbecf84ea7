// The pictures the program draws are read in place from the resource data;
// they must be the very pictures their PNG files hold, so that nothing on
// the screen changes for the speed.

#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QResource>

namespace {

using vx::Resources::Kind;

// Every bitmap and cursor, read as the program reads it, equals its PNG
// decoded: the same pixels read back, the same pixels once premultiplied
// for drawing, the same alpha channel or none, the same text keys (the
// cursors' hot spots). The picture lies in the resource data, not in a copy.
TEST(InPlacePictures, EqualTheirPngsAndAreNotCopied) {
  struct Folder {
    Kind kind;
    const char *png, *inPlace;
  };
  int compared = 0;
  for (const Folder &f : {Folder{Kind::Bitmap, ":/vx/bitmaps", ":/vx/pixels/bitmaps"},
                          Folder{Kind::Cursor, ":/vx/cursors", ":/vx/pixels/cursors"}}) {
    QDirIterator it(QLatin1String(f.png), QDir::Files);
    while (it.hasNext()) {
      const QString file = it.next();
      const QString name = QFileInfo(file).completeBaseName();
      SCOPED_TRACE(name.toStdString());
      const QImage png(file, "PNG");
      ASSERT_FALSE(png.isNull());
      const QImage used = f.kind == Kind::Bitmap ? vx::Resources::bitmap(name) : vx::Resources::cursor(name);
      ASSERT_EQ(used.size(), png.size());
      EXPECT_EQ(used.hasAlphaChannel(), png.hasAlphaChannel());
      EXPECT_EQ(used.convertToFormat(QImage::Format_ARGB32), png.convertToFormat(QImage::Format_ARGB32));
      EXPECT_EQ(used, png.convertToFormat(used.format()));
      EXPECT_EQ(used.textKeys(), png.textKeys());
      for (const QString &key : png.textKeys()) EXPECT_EQ(used.text(key), png.text(key)) << key.toStdString();

      const QResource raw(QStringLiteral("%1/%2.px").arg(QLatin1String(f.inPlace), name));
      ASSERT_TRUE(raw.isValid());
      if (used.textKeys().isEmpty()) {
        const uchar *bits = used.constBits();
        EXPECT_TRUE(bits >= raw.data() && bits < raw.data() + raw.size()) << "decoded or copied";
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 90);
}

}  // namespace

// Every seed and every input a fuzz run ever found (tests/document/
// fixtures/fuzz/) goes through the readers with the fuzz targets' checks.
#include "document/PageResources.h"
#include "document/fuzz/PageCheckInput.h"
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>

using namespace vx;

namespace {

// Sorted by name, so failures come in the same order on each run. A missing folder gives an empty
// list, which the tests refuse because a loop over nothing would pass.
QStringList fixtures(const QString &kind) {
  const QDir dir(vxtest::sourceDir() + "/tests/document/fixtures/fuzz/" + kind);
  QStringList out;
  for (const QString &f : dir.entryList(QDir::Files, QDir::Name)) out << dir.filePath(f);
  return out;
}

}  // namespace

TEST(FuzzFixtures, PageReader) {
  const QStringList files = fixtures("page");
  ASSERT_FALSE(files.isEmpty());
  for (const QString &f : files) {
    TWebPage page;
    // The result is ignored, since an input may be damaged. Whatever the page holds afterwards has
    // to serialize to bytes that read back as Ok and serialize to the same bytes again.
    page.ReadFrom(vxtest::readFile(f));
    const QByteArray again = page.Serialize();
    TWebPage back;
    EXPECT_EQ(back.ReadFrom(again), TPageReadResult::Ok) << f.toStdString();
    EXPECT_EQ(back.Serialize(), again) << f.toStdString();
  }
}

TEST(FuzzFixtures, StylesReader) {
  const QStringList files = fixtures("styles");
  ASSERT_FALSE(files.isEmpty());
  for (const QString &f : files) {
    TStyleList list;
    // Here too the input may be refused; the list that remains has to survive writing and parsing
    // unchanged.
    list.Parse(vxtest::readFile(f));
    TStyleList back;
    EXPECT_TRUE(back.Parse(list.Serialize())) << f.toStdString();
    EXPECT_EQ(back.Styles, list.Styles) << f.toStdString();
  }
}

TEST(FuzzFixtures, GatherResources) {
  const QStringList files = fixtures("html");
  ASSERT_FALSE(files.isEmpty());
  for (const QString &f : files) {
    QSet<QString> paths;
    for (const ResourceDetail &r : GatherResourcesFromText(vxtest::readFile(f), "/site/HTMLFiles/page.html")) {
      EXPECT_FALSE(r.Reference.isEmpty()) << f.toStdString();
      // A file that the page refers to several times may be listed only once, so a repeated local
      // path fails.
      EXPECT_FALSE(paths.contains(r.LocalPath)) << f.toStdString();
      paths.insert(r.LocalPath);
    }
  }
}

TEST(FuzzFixtures, PageCheck) {
  const QStringList files = fixtures("check");
  ASSERT_FALSE(files.isEmpty());
  for (const QString &f : files) EXPECT_TRUE(vxfuzz::CheckPageInput(vxtest::readFile(f))) << f.toStdString();
}

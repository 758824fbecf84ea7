#include "platform/FileLookup.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

// Page data name files as a case-blind file system would; the lookup finds
// them whatever the case of each component, and nothing that is not there.
TEST(FileLookup, MatchesEachComponentWithoutCase) {
  const QString root = vxtest::scratchDir() + QStringLiteral("/lookup");
  ASSERT_TRUE(vxtest::writeFile(root + QStringLiteral("/HTMLFiles/graphics/MyPhoto.JPG"), "x"));
  const QString want = root + QStringLiteral("/HTMLFiles/graphics/MyPhoto.JPG");
  EXPECT_EQ(vx::FindFileNoCase(want), want);
  EXPECT_EQ(vx::FindFileNoCase(root + QStringLiteral("/htmlfiles/GRAPHICS/myphoto.jpg")), want);
  EXPECT_EQ(vx::FindFileNoCase(root + QStringLiteral("\\htmlfiles\\graphics\\myphoto.jpg")), want);
  EXPECT_EQ(vx::FindFileNoCase(root + QStringLiteral("/htmlfiles/graphics")),
            root + QStringLiteral("/HTMLFiles/graphics"));
  EXPECT_EQ(vx::FindFileNoCase(root + QStringLiteral("/htmlfiles/sounds/myphoto.jpg")), QString());
  EXPECT_EQ(vx::FindFileNoCase(QString()), QString());
}

/*
 * Looks up pictures and sounds by name and checks both hits and misses.
 */
#include "platform/Resources.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

// Resources are found by name without regard to case.
TEST(Resources, FoundWithoutCase) {
  for (const char *name : {"TestDot_H", "TESTDOT_H", "testdot_h"}) {
    const QImage img = vx::Resources::bitmap(QLatin1String(name));
    ASSERT_FALSE(img.isNull()) << name;
    EXPECT_EQ(img.size(), QSize(3, 2));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 128, 0));
  }
  // Part of a name is no match; bitmap answers a miss with a null image, while requireBitmap
  // throws.
  EXPECT_TRUE(vx::Resources::bitmap(QStringLiteral("TestDot")).isNull());
  EXPECT_THROW(vx::Resources::requireBitmap(QStringLiteral("NoSuchPicture")), vx::EResNotFound);
  EXPECT_FALSE(vx::Resources::sound(QStringLiteral("test_BEEP")).isEmpty());
  // A picture's name finds no sound, only an empty result.
  EXPECT_TRUE(vx::Resources::sound(QStringLiteral("TestDot_H")).isEmpty());
}

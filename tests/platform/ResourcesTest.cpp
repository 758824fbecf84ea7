#include "platform/Resources.h"
#include "platform/SoundPlayer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

// Resources are found by name without regard to case.
TEST(Resources, FoundWithoutCase) {
  for (const char *name : {"TestDot_H", "TESTDOT_H", "testdot_h"}) {
    const QImage img = vx::Resources::bitmap(QLatin1String(name));
    ASSERT_FALSE(img.isNull()) << name;
    EXPECT_EQ(img.size(), QSize(3, 2));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 128, 0));
  }
  EXPECT_TRUE(vx::Resources::bitmap(QStringLiteral("TestDot")).isNull());
  EXPECT_THROW(vx::Resources::requireBitmap(QStringLiteral("NoSuchPicture")), vx::EResNotFound);
  EXPECT_FALSE(vx::Resources::sound(QStringLiteral("test_BEEP")).isEmpty());
  EXPECT_TRUE(vx::Resources::sound(QStringLiteral("TestDot_H")).isEmpty());
}

// The real player takes a sound and returns at once, with or without an
// audio device, and a second sound cuts off the first.
TEST(SoundPlayer, PlaysWithoutWaiting) {
  vx::SoundPlayer &player = vx::SoundPlayer::instance();
  player.playResource(vx::Resources::sound(QStringLiteral("Test_Beep")));
  player.playResource(vx::Resources::sound(QStringLiteral("Test_Beep")));
  QCoreApplication::processEvents();
  player.stop();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_FALSE(player.playFile(QStringLiteral("/no/such/sound.wav")));
}

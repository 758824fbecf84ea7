#include "desktop/SoundPlayer.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace vx;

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

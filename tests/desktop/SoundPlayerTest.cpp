#include "app/Settings.h"
#include "desktop/SoundPlayer.h"
#include "platform/Registry.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

using namespace vx;

namespace {

class RecordingPlayer final : public SoundPlayer {
 public:
  QStringList played;
  void playResource(const QString &p) override { played << p; }
  bool playFile(const QString &) override { return false; }
  bool isPlaying() const override { return false; }
  void stop() override {}
};

}  // namespace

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

// Sounds play only when PlaySounds is exactly "Yes".
TEST(SoundPlayer, PlaySoundResourceObeysSetting) {
  QFile::remove(Registry::defaultFilePath());
  RecordingPlayer rec;
  SoundPlayer::setInstance(&rec);
  TVornixReg().OpenSection("General", true);
  for (const char *setting : {"No", "yes", "ERROR", "Yes"}) {
    WriteSetting("General", "PlaySounds", QLatin1String(setting));
    PlaySoundResource(QStringLiteral("TEST_BEEP"));
    PlaySoundResource(QStringLiteral("NoSuchSound"));
  }
  // A number stored there (no text this program wrote) plays nothing and
  // stops no caller.
  TVornixReg general;
  ASSERT_TRUE(general.OpenSection("General", true));
  general.WriteInteger("PlaySounds", 1);
  EXPECT_NO_THROW(PlaySoundResource(QStringLiteral("TEST_BEEP")));
  SoundPlayer::setInstance(nullptr);
  ASSERT_EQ(rec.played.size(), 1);
  EXPECT_TRUE(rec.played[0].endsWith(QStringLiteral("Test_Beep.wav")));
}

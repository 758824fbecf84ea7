/*
 * Counts what reaches a recording player to show when PlaySoundResource passes a sound on and when
 * it stays silent.
 */
#include "app/Settings.h"
#include "app/ui/Sounds.h"
#include "desktop/SoundPlayer.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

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

// Sounds play only when PlaySounds is exactly "Yes".
TEST(Sounds, PlayOnlyWhenTheSettingSaysYes) {
  // No setting left from an earlier run may decide the outcome.
  QFile::remove(Registry::defaultFilePath());
  RecordingPlayer rec;
  SoundPlayer::setInstance(&rec);
  TVornixReg().OpenSection("General", true);
  // Four settings with two names make eight calls, of which one may arrive: "yes" fails by its
  // case, and the unknown name fails even under "Yes".
  for (const char *setting : {"No", "yes", "ERROR", "Yes"}) {
    WriteSetting("General", "PlaySounds", QLatin1String(setting));
    PlaySoundResource(QStringLiteral("WAVMATE"));
    PlaySoundResource(QStringLiteral("NoSuchSound"));
  }
  // A number stored there (no text this program wrote) plays nothing and
  // stops no caller.
  TVornixReg general;
  ASSERT_TRUE(general.OpenSection("General", true));
  general.WriteInteger("PlaySounds", 1);
  EXPECT_NO_THROW(PlaySoundResource(QStringLiteral("WAVMATE")));
  // Cleared before the ASSERT, which could return early and leave a pointer to rec.
  SoundPlayer::setInstance(nullptr);
  ASSERT_EQ(rec.played.size(), 1);
  EXPECT_TRUE(rec.played[0].endsWith(QStringLiteral("wavMate.wav")));
}

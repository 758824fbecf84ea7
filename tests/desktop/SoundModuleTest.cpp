#include "desktop/SoundPlayer.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

namespace {

bool multimediaLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia.so");
}

// Qt Multimedia is not loaded when a program starts, only with its first
// sound, from the sound module the build lays beside the program. Checked
// in a fresh run of this test program, as other tests here play sounds.
TEST(SoundModule, LoadsMultimediaWithTheFirstSound) {
  if (qEnvironmentVariableIsSet("VX_SOUND_MODULE_CHILD")) {
    EXPECT_FALSE(multimediaLoaded()) << "loaded at start";
    vx::SoundPlayer &player = vx::SoundPlayer::instance();
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(multimediaLoaded()) << "loaded before a sound played";
    player.playResource(vx::Resources::sound(QStringLiteral("Test_Beep")));
    EXPECT_TRUE(multimediaLoaded()) << "the sound module was not found or not loaded";
    player.stop();
    return;
  }
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("VX_SOUND_MODULE_CHILD"), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=SoundModule.LoadsMultimediaWithTheFirstSound")});
  ASSERT_TRUE(child.waitForFinished(30000));
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

}  // namespace

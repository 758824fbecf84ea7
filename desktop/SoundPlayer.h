#pragma once

#include <QString>

namespace vx {

// Plays sounds without waiting: the program's own short effects (WAVE
// resources) and the user's sound files. Starting a sound cuts off the one
// playing. Without an audio device every call is silent and harmless.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;

  // A WAVE resource by its resource path (":/vx/sounds/...").
  virtual void playResource(const QString &resourcePath) = 0;
  // A sound file of the user's; false when it cannot be started.
  virtual bool playFile(const QString &filePath) = 0;
  virtual bool isPlaying() const = 0;
  virtual void stop() = 0;

  // The player the program uses; tests put a recorder in its place.
  static SoundPlayer &instance();
  // Takes no ownership; nullptr restores the real player.
  static void setInstance(SoundPlayer *player);
};

}  // namespace vx

/*
 * Plays one sound at a time through Qt Multimedia: playResource() uses a sound effect object,
 * playFile() a media player with its own audio output. Both are created on first use and kept, and
 * each start first stops both. Callers share one player through instance(), unless setInstance()
 * has put another in its place.
 */
#include "platform/SoundPlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

#include <memory>

namespace vx {

namespace {

class QtSoundPlayer final : public SoundPlayer {
 public:
  void playResource(const QString &resourcePath) override {
    stopAll();
    if (!m_effect) m_effect = std::make_unique<QSoundEffect>();
    // A leading colon marks a Qt resource, so ":/a.wav" becomes "qrc:/a.wav"; other paths are
    // taken as local files.
    const QString url = resourcePath.startsWith(QLatin1Char(':'))
                            ? QStringLiteral("qrc") + resourcePath
                            : QUrl::fromLocalFile(resourcePath).toString();
    m_effect->setSource(QUrl(url));
    m_effect->play();
  }

  bool playFile(const QString &filePath) override {
    stopAll();
    // Checked after stopAll(), so asking for a missing file still silences the current sound.
    if (!QFileInfo::exists(filePath)) return false;
    if (!m_player) {
      m_player = std::make_unique<QMediaPlayer>();
      m_output = std::make_unique<QAudioOutput>();
      m_player->setAudioOutput(m_output.get());
    }
    m_player->setSource(QUrl::fromLocalFile(filePath));
    if (m_player->error() != QMediaPlayer::NoError) return false;
    m_player->play();
    return true;
  }

  bool isPlaying() const override {
    return (m_effect && m_effect->isPlaying()) ||
           (m_player && m_player->playbackState() == QMediaPlayer::PlayingState &&
            m_player->error() == QMediaPlayer::NoError);
  }

  void stop() override { stopAll(); }

 private:
  void stopAll() {
    if (m_effect) m_effect->stop();
    if (m_player) m_player->stop();
  }

  std::unique_ptr<QSoundEffect> m_effect;
  std::unique_ptr<QMediaPlayer> m_player;
  std::unique_ptr<QAudioOutput> m_output;
};

SoundPlayer *g_override = nullptr;

}  // namespace

SoundPlayer &SoundPlayer::instance() {
  if (g_override) return *g_override;
  // Never destroyed: multimedia objects must not outlive the application
  // object's teardown in a static destructor.
  static QtSoundPlayer *player = new QtSoundPlayer;
  return *player;
}

// Null brings the shared player back; ownership stays with the caller.
void SoundPlayer::setInstance(SoundPlayer *player) { g_override = player; }

}  // namespace vx

// The sound player on Qt Multimedia, built as a module of its own: the
// program loads it when the first sound plays, so starting the program does
// not load and bind Qt Multimedia and the audio libraries beneath it.

#include "desktop/SoundPlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

#include <memory>

namespace {

class QtSoundPlayer final : public vx::SoundPlayer {
 public:
  void playResource(const QString &resourcePath) override {
    stopAll();
    if (!m_effect) m_effect = std::make_unique<QSoundEffect>();
    const QString url = resourcePath.startsWith(QLatin1Char(':'))
                            ? QStringLiteral("qrc") + resourcePath
                            : QUrl::fromLocalFile(resourcePath).toString();
    m_effect->setSource(QUrl(url));
    m_effect->play();
  }

  bool playFile(const QString &filePath) override {
    stopAll();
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

}  // namespace

// The module's one entry: a new player, owned by the caller.
extern "C" Q_DECL_EXPORT vx::SoundPlayer *vx_make_sound_player() { return new QtSoundPlayer; }

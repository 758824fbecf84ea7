#include "desktop/SoundPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QtGlobal>

// The main build names the module and its folder; other builds of these
// sources (the fuzz targets) look beside the executable only.
#ifndef VX_SOUND_MODULE_NAME
#define VX_SOUND_MODULE_NAME "libvx_sound.so"
#endif

namespace vx {

namespace {

// The real player lives in a module of its own on Qt Multimedia, loaded when
// the first sound plays: linked into the program, Qt Multimedia and the audio
// libraries beneath it would be loaded and bound at every start. The module
// lies beside the executable, or in the installed tree's private library
// folder; programs run from the build's other folders (the tests) find it
// in the build's program folder. Without the module
// every call is silent, like a machine without an audio device.
class LazySoundPlayer final : public SoundPlayer {
 public:
  void playResource(const QString &resourcePath) override {
    if (SoundPlayer *p = real()) p->playResource(resourcePath);
  }

  bool playFile(const QString &filePath) override {
    SoundPlayer *p = real();
    return p && p->playFile(filePath);
  }

  // Until a sound has played there is nothing to ask or to stop.
  bool isPlaying() const override { return m_real && m_real->isPlaying(); }
  void stop() override {
    if (m_real) m_real->stop();
  }

 private:
  SoundPlayer *real() {
    if (m_tried) return m_real;
    m_tried = true;
    QStringList folders;
    if (QCoreApplication::instance()) {
      const QString exeDir = QCoreApplication::applicationDirPath();
      // Beside the program in its build folder; installed, in the private
      // library folder of the tree (bin/../lib/vxexpress/modules, as
      // cmake/Install.cmake lays it out).
      folders << exeDir << QDir::cleanPath(exeDir + QStringLiteral("/../lib/vxexpress/modules"));
    }
#ifdef VX_SOUND_MODULE_BUILD_DIR
    folders << QStringLiteral(VX_SOUND_MODULE_BUILD_DIR);
#endif
    for (const QString &folder : folders) {
      // Never unloaded: the player's objects live until the process ends.
      auto *module = new QLibrary(folder + QStringLiteral("/" VX_SOUND_MODULE_NAME));
      using Make = SoundPlayer *(*)();
      if (const auto make = reinterpret_cast<Make>(module->resolve("vx_make_sound_player"))) {
        m_real = make();
        return m_real;
      }
      delete module;
    }
    qWarning("Sounds are off: the sound module %s was not found beside the program", VX_SOUND_MODULE_NAME);
    return nullptr;
  }

  bool m_tried = false;
  SoundPlayer *m_real = nullptr;
};

SoundPlayer *g_override = nullptr;

}  // namespace

SoundPlayer &SoundPlayer::instance() {
  if (g_override) return *g_override;
  // Never destroyed: multimedia objects must not outlive the application
  // object's teardown in a static destructor.
  static LazySoundPlayer *player = new LazySoundPlayer;
  return *player;
}

void SoundPlayer::setInstance(SoundPlayer *player) { g_override = player; }

}  // namespace vx

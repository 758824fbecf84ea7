/*
 * Looks up a sound resource and hands its path to the player, staying silent when the setting or
 * the path is missing.
 */
#include "app/ui/Sounds.h"

#include "app/Settings.h"
#include "desktop/SoundPlayer.h"
#include "platform/Resources.h"

namespace vx {

void PlaySoundResource(const QString &name) {
  if (ReadSettingText(QStringLiteral("General"), QStringLiteral("PlaySounds")) != QStringLiteral("Yes")) return;
  const QString path = Resources::sound(name);
  if (path.isEmpty()) return;
  SoundPlayer::instance().playResource(path);
}

}  // namespace vx

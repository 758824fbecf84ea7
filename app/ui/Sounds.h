#pragma once

// The program's own sounds, as the user's settings allow them.

#include <QString>

namespace vx {

// Starts the WAVE resource `name` when General\PlaySounds is exactly "Yes".
void PlaySoundResource(const QString &name);

}  // namespace vx

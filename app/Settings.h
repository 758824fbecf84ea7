#pragma once

#include "platform/RegistryKey.h"

#include <QString>

#include <optional>

namespace vx {

// "Software\Vantrel\Vornix Express" below HKEY_CURRENT_USER.
extern const QString kProductKey;

// The settings object: the registry class with one added operation.
class TVornixReg : public TRegistry {
 public:
  using TRegistry::TRegistry;

  // Closes the open key, opens the product key (creating it when missing)
  // and then, for a non-empty name, its sub-key `name`, creating that only
  // when `create` is set. True when the last key was opened.
  bool OpenSection(const QString &name, bool create);
};

// Writes `value` as text under section\name when the product key exists;
// creates the section when needed. Nothing is written, and no error reported,
// without the product key. True when the value was written.
bool WriteSetting(const QString &section, const QString &name, const QString &value);

// The text under section\name; "ERROR" when the section or value is missing;
// empty text when the product key itself is missing. Raises
// ERegistryException when the value is a number.
QString ReadSetting(const QString &section, const QString &name);

// The text under section\name, for the program's own use: nothing when the
// product key, the section or the value is missing, or when the value is a
// number rather than text (which this program never writes there).
std::optional<QString> ReadSettingText(const QString &section, const QString &name);

// The stored text read as a decimal whole number, tested for non-zero; a
// missing or non-numeric value gives `def`. The product key is created only
// when `def` is true; when it cannot be opened the result is false.
bool ReadSettingBool(const QString &section, const QString &name, bool def);

// The folder of the program, without a trailing separator: $VX_APP_FOLDER
// when set, else the executable's folder, or $XDG_DATA_HOME/Vornix Express
// (seeded from the installed data) when that folder is not writable.
QString AppFolder();
// AppFolder/HTMLFiles.
QString HTMLFolder();

}  // namespace vx

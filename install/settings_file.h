// The settings file "config.avd" as install writes it: through a temporary file in the current
// directory that replaces the old settings only once it is complete.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "play/settings_file.h"
#include "ui/files.h"

namespace install {

// The file and its layout are the play folder's (play/settings_file.h).
using play::kSettingsFileName;

// The places of the file operations whose failures end the program with a runtime error; each
// has a fixed code location (segment in the upper half, offset in the lower).
enum class IoSite : std::uint32_t {
  kCreate = 0x0000'0065,
  kWrite = 0x0000'00D2,
  kClose = 0x0000'02B4,
  kReplace = 0x0000'02C9,
};

// The settings being written: the replacement of "config.avd".
struct SettingsFile {
  ui::Replacement replacement;
};

// Creates the temporary file, replacing a leftover of an earlier run.
void CreateSettingsFile(SettingsFile& file);
// Writes bytes at the end of the temporary file at once, with nothing held back in memory.
void WriteSettingsBytes(SettingsFile& file, std::string_view bytes);
// Closes the temporary file and puts it in the place of "config.avd".
void CloseSettingsFile(SettingsFile& file);
// Closes and removes the temporary file; "config.avd" stays as it was.
void AbandonSettingsFile(SettingsFile& file);
// Removes the temporary file if this run created it. Only async-signal-safe calls: it runs when
// the program is interrupted.
void RemoveTemporarySettings();

}  // namespace install

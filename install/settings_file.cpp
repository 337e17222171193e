// "config.avd" written as a temporary file that replaces the old settings once complete.
#include "install/settings_file.h"

#include "ui/program_exit.h"

namespace install {
namespace {

// Ends the program with "Runtime error N at SSSS:OOOO." when a step failed; the replacement has
// then been abandoned, so the old settings stay as they were.
void CheckStep(const ui::ReplaceResult& result, IoSite site) {
  if (result.code != 0) {
    ui::RuntimeError(result.code, static_cast<std::uint32_t>(site));
  }
}

}  // namespace

void CreateSettingsFile(SettingsFile& file) {
  // Old settings that could not be replaced by writing over them (write-protected, or a
  // directory of that name) fail here, before any question, as a direct create would.
  CheckStep(ui::BeginReplacement(kSettingsFileName, file.replacement), IoSite::kCreate);
}

void WriteSettingsBytes(SettingsFile& file, std::string_view bytes) {
  CheckStep(ui::WriteReplacement(file.replacement, bytes), IoSite::kWrite);
}

void CloseSettingsFile(SettingsFile& file) {
  const ui::ReplaceResult result = ui::CommitReplacement(file.replacement);
  CheckStep(result, result.step == ui::ReplaceStep::kRename ? IoSite::kReplace : IoSite::kClose);
}

void AbandonSettingsFile(SettingsFile& file) {
  ui::AbandonReplacement(file.replacement);
}

void RemoveTemporarySettings() {
  ui::RemoveUnfinishedReplacement();
}

}  // namespace install

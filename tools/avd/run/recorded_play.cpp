// A recording's own lines in a replay.
#include "tools/avd/run/recorded_play.h"

#include "play/settings_file.h"
#include "session/story_fingerprint.h"
#include "ui/display_choice.h"
#include "ui/typed_letters.h"

namespace avd {

namespace {

// Starts from default engine settings, so whatever is not copied here keeps the engine's default.
engine::Settings GameSettings(const session::RecordedSettings& recorded) {
  engine::Settings settings;
  settings.lowercaseInput = recorded.lowercaseInput;
  settings.echoCommands = recorded.echoCommands;
  settings.soundOn = recorded.soundOn;
  // The recorded name is the settings' bytes as UTF-8 (Cp437TextToUtf8): back to the same bytes.
  settings.userName = ui::Cp437TextFromUtf8(recorded.userName).substr(0, play::kUserNameMaxLength);
  return settings;
}

}  // namespace

void UseRecordedPlay(const session::RecordedPlay& recorded, const GivenPlay& given,
                     PlayOptions& play) {
  if (recorded.seed && !given.seed) {
    play.seed = *recorded.seed;
  }
  if (recorded.settings) {
    play.settings = GameSettings(*recorded.settings);
  }
  if (recorded.adapter && !given.adapter) {
    // A recorded name that AdapterNamed does not know leaves the adapter already in play, without
    // an error; phosphor and palette below work the same way.
    if (std::optional<ui::Adapter> adapter = ui::AdapterNamed(*recorded.adapter)) {
      play.adapter = *adapter;
    }
  }
  if (recorded.phosphor && !given.phosphor) {
    if (std::optional<ui::Phosphor> phosphor = ui::PhosphorNamed(*recorded.phosphor)) {
      play.phosphor = *phosphor;
    }
  }
  if (recorded.palette && !given.palette) {
    if (std::optional<ui::Palette> palette = ui::PaletteNamed(*recorded.palette)) {
      play.palette = *palette;
    }
  }
}

// A recording without a fingerprint gives no warning, and the one of DIR is then not worked out at
// all. A mismatch only yields text; the caller decides what to do with it.
std::optional<std::string> OtherStoryWarning(const session::RecordedPlay& recorded,
                                             const std::string& dir) {
  if (!recorded.story) {
    return std::nullopt;
  }
  const std::string here = session::StoryFingerprint(dir);
  if (here == *recorded.story) {
    return std::nullopt;
  }
  return "recorded on another story (" + *recorded.story + ") than the one played (" + here +
         "): it may not come to the same end";
}

}  // namespace avd

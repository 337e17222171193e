// A seam for front doors that tell the game in another form than its pixels (the web page's
// text for a screen reader and its touch keys): what the screen shows besides the window's
// lines, and when it waits for a key. The game itself watches nothing: the watcher in force by
// default does nothing.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {

// The screens that stand until a key is pressed.
enum class KeyPause { kIntro, kBusMap, kFinale };

struct PlayWatcher {
  virtual ~PlayWatcher() = default;
  // The gauge was drawn with these sales figures, as its labels write them ("4.6").
  virtual void GaugeShown(std::string_view /*mrak*/, std::string_view /*vran*/) {}
  // A screen that waits for a key is shown; PauseEnds once that key is taken.
  virtual void PauseStarts(KeyPause /*pause*/) {}
  virtual void PauseEnds(KeyPause /*pause*/) {}
  // Lines the finale writes on its screen, in code page 437: the verdict, later the panel.
  virtual void FinaleLines(std::span<const std::string> /*lines*/) {}
  // The turn's command was read; the next window line is its echo (or its stand-in).
  virtual void CommandTaken(std::string_view /*line*/) {}
  // The input line as it stands after a key, or emptied after a command.
  virtual void InputEdited(std::string_view /*line*/) {}
};

// The watcher that hears the game from now on; nullptr puts back the one that does nothing.
void SetPlayWatcher(PlayWatcher* watcher);
// The watcher in force, never null.
PlayWatcher& Watcher();

}  // namespace engine

// The page's play folders in the browser's storage: the bundled story's refreshed through the
// play folder's module at every start, a story of the player's own taken from the files the page
// staged, and the settings each needs before the game starts.
#pragma once

#include <string>
#include <string_view>

namespace web {

// The name the page gives the player who was never asked, as the launcher gives the login name.
constexpr const char* kDefaultPlayerName = "Igrac";

// What a play folder came to before the game starts there.
struct PreparedFolder {
  // What keeps the story from being played, in the page's words; empty when it can be.
  std::string problem;
  // The settings were written with the defaults: the page says where to change them.
  bool defaultsWritten = false;
};

// Refreshes the bundled story's play folder from the story the page brings, and gives it the
// defaults when it has no settings. Storage left by earlier pages is put in today's places.
PreparedFolder PrepareBundledFolder(std::string_view story, std::string_view play);

// Checks the own story's play folder and gives it settings when it has none: those of the
// bundled story's folder, else the defaults.
PreparedFolder PrepareOwnFolder(std::string_view own, std::string_view bundled);

// What keeps the staged files of a story from being played, in the page's words (the engine's
// files missing named); empty when they make a story.
std::string StagedStoryProblem(std::string_view staged);

// Takes a story the page staged into the own play folder: refreshed from it as any story is.
// Returns what failed, empty when it is taken.
std::string TakeStagedStory(std::string_view staged, std::string_view own);

}  // namespace web

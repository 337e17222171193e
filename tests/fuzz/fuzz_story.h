// What every fuzz target shares: a scratch directory holding a small story, a headless device,
// and one game record whose window is set up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/game.h"

namespace fuzzing {

// A new folder for a target's files, "vran-fuzz-PURPOSE-XXXXXX" under the temporary folder
// ($TMPDIR), removed with all it holds when the target ends. Aborts when none can be made.
std::filesystem::path ScratchFolder(std::string_view purpose);

// Makes (once) a scratch directory with a small scrambled story, enters it, opens the headless
// device and sets up the game's window. Returns the game record.
engine::Game& PrepareStory();

// The input's lines (split at line feeds) as a scrambled data file; control characters, which
// plain story text cannot hold, become `forControl`.
std::string ScrambledLines(std::string_view plain, char forControl);

// Writes bytes as they are to a file of the scratch directory.
void WriteRaw(const std::string& name, std::string_view bytes);

// Runs `body`, taking every way the program can end (fatal errors, runtime errors, the end of
// the game, a wait for a key that never comes) as a normal outcome of the input.
template <typename Body>
void RunGuarded(Body&& body);

}  // namespace fuzzing

#include "tests/fuzz/fuzz_story_inl.h"

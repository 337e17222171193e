// A fixture story in a fresh directory: scrambled data files written from plain lines, a game on
// the headless screen, and what the program wrote to the console and into the window.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game.h"
#include "engine/game_state.h"
#include "engine/text_window.h"
#include "tests/engine/scratch_dir.h"
#include "tests/ui/screen_fixture.h"
#include "ui/program_end.h"

namespace engine::testing {

class StoryTest : public ui::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    engine::SetLineListener([this](std::string_view line) { shown.emplace_back(line); });
    SetStartValues(game.state);
    engine::Init(game.window, 10, 110, ui::GetMaxX() - 20, ui::GetMaxY() - 120, false, false);
  }
  void TearDown() override {
    engine::SetLineListener({});
    ScreenTest::TearDown();
  }

  static void WriteDataFile(const std::string& name, const std::vector<std::string>& lines) {
    ScratchDir::WriteDataFile(name, lines);
  }
  static void WriteBytes(const std::string& name, std::string_view bytes) {
    ScratchDir::WriteBytes(name, bytes);
  }
  static std::string ReadBytes(const std::string& name) { return ScratchDir::ReadBytes(name); }

  // Runs `body`, which must end the program; returns the exit code (-1 when it returned).
  template <typename Body>
  int ExitCodeOf(Body body) {
    try {
      body();
    } catch (const ui::ProgramEnd& end) {
      return end.exitCode;
    }
    return -1;
  }

  ScratchDir scratch;
  const std::filesystem::path& dir = scratch.path;
  std::string& console = scratch.console;  // everything written to the console
  std::vector<std::string> shown;          // every line added to a window, in order
  Game game;
};

}  // namespace engine::testing

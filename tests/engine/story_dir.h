// A fixture story in a fresh directory: scrambled data files written from plain lines, a game on
// the headless screen, and what the program wrote to the console and into the window.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data_file.h"
#include "engine/game.h"
#include "engine/game_state.h"
#include "tests/ui/screen_fixture.h"
#include "ui/console.h"
#include "ui/program_end.h"
#include "ui/text_window.h"

namespace engine::testing {

class StoryTest : public ui::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "vran-story-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    previousDir = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    ui::SetConsoleSink([this](std::string_view text) { console += text; });
    ui::SetLineListener([this](std::string_view line) { shown.emplace_back(line); });
    SetStartValues(game.state);
    ui::Init(game.window, 10, 110, ui::GetMaxX() - 20, ui::GetMaxY() - 120, false, false);
  }
  void TearDown() override {
    ui::SetLineListener({});
    ui::SetConsoleSink({});
    std::filesystem::current_path(previousDir);
    std::filesystem::remove_all(dir);
    ScreenTest::TearDown();
  }

  // Writes plain lines as a scrambled data file, every line ended by CR LF.
  static void WriteDataFile(const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (std::string line : lines) {
      ScrambleLine(line);
      bytes += line;
      bytes += "\r\n";
    }
    WriteBytes(name, bytes);
  }
  static void WriteBytes(const std::string& name, std::string_view bytes) {
    std::FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  static std::string ReadBytes(const std::string& name) {
    std::string bytes;
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
      return bytes;
    }
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
      bytes.push_back(static_cast<char>(c));
    }
    std::fclose(file);
    return bytes;
  }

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

  std::filesystem::path dir;
  std::filesystem::path previousDir;
  std::string console;             // everything written to the console
  std::vector<std::string> shown;  // every line added to a window, in order
  Game game;
};

}  // namespace engine::testing

// A fresh temporary directory that a test works in (the game reads its files from the current
// directory), with what the program writes on the console meanwhile.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/data_file.h"
#include "ui/console.h"

namespace engine::testing {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vran-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "no scratch directory";
      return;
    }
    path = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path);
    ui::SetConsoleSink([this](std::string_view text) { console += text; });
  }
  ~ScratchDir() {
    ui::SetConsoleSink({});
    if (!path.empty()) {
      std::filesystem::current_path(previous_);
      std::filesystem::remove_all(path);
    }
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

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
    ASSERT_NE(file, nullptr) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  // Intro files that show next to nothing: one signature point and four blank pictures of
  // 101 x 121 pixels for each display.
  static void WriteBlankIntroFiles() {
    WriteBytes("potpis.avd", std::string("\x0A\x00\x0A\x00", 4));
    for (auto [name, blockBytes] : {std::pair{"pic1.avd", 6298}, std::pair{"pic1herc.avd", 1579}}) {
      std::string block(static_cast<std::size_t>(blockBytes), '\0');
      block[0] = 100;
      block[2] = 120;
      WriteBytes(name, block + block + block + block);
    }
  }
  // Waits until the files written so far have settled, as those of a story installed before the
  // game starts have: the game keeps what it reads only of files unchanged for two seconds.
  static void WaitUntilSettled() { std::this_thread::sleep_for(std::chrono::milliseconds(2100)); }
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

  std::filesystem::path path;
  std::string console;  // everything written to the console

 private:
  std::filesystem::path previous_;
};

}  // namespace engine::testing

// A fresh temporary directory that a test works in (the game reads its files from the current
// directory), with what the program writes on the console meanwhile.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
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

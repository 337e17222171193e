// The layering of the sources: every include runs down the order ui <- play <- screens, session
// and package <- engine <- the programs (install, launcher, tools, web) <- bench <- tests, no two
// folders of one layer include each other's files, only ui/ knows SDL2, and no files include
// each other in a ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The layer of each top folder; an include may name a file of its own folder or of a lower
// layer only.
const std::map<std::string, int> kLayers = {
    {"ui", 0},      {"play", 1},     {"screens", 2}, {"package", 2}, {"session", 2}, {"engine", 3},
    {"install", 4}, {"launcher", 4}, {"tools", 4},   {"web", 4},     {"bench", 5},   {"tests", 6},
};
// The platform's libraries: the folder that knows each, and those whose files may include it
// too (the benchmarks and tests of that folder's work).
struct PlatformHeader {
  std::string prefix;
  std::string owner;
  std::set<std::string> folders;
};
const std::vector<PlatformHeader> kPlatformHeaders = {
    {"SDL", "ui", {"ui", "bench", "tests"}},
    {"emscripten", "web", {"web", "bench"}},
};

std::string TopFolder(const std::string& path) {
  return path.substr(0, path.find('/'));
}

struct Sources {
  // Each source file (from the tree's root) with the files of the tree it includes.
  std::map<std::string, std::vector<std::string>> includes;
  std::vector<std::string> faults;
};

Sources ReadSources(const fs::path& root) {
  Sources sources;
  const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  for (const auto& [folder, layer] : kLayers) {
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(root / folder, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
      const std::string extension = entry->path().extension().string();
      if (!entry->is_regular_file() || (extension != ".cpp" && extension != ".h")) {
        continue;
      }
      const std::string file = fs::relative(entry->path(), root).string();
      std::vector<std::string>& included = sources.includes[file];
      std::ifstream stream(entry->path());
      std::string line;
      std::smatch match;
      while (std::getline(stream, line)) {
        if (!std::regex_search(line, match, include)) {
          continue;
        }
        const std::string name = match[2];
        if (match[1] == "\"") {
          included.push_back(name);
          continue;
        }
        for (const PlatformHeader& header : kPlatformHeaders) {
          if (name.starts_with(header.prefix) && !header.folders.contains(TopFolder(file))) {
            sources.faults.push_back(file + " includes <" + name + ">, which belongs to " +
                                     header.owner + "/");
          }
        }
      }
    }
  }
  return sources;
}

// The includes that run against the layers.
void CheckLayers(Sources& sources) {
  for (const auto& [file, included] : sources.includes) {
    const std::string from = TopFolder(file);
    for (const std::string& name : included) {
      const std::string to = TopFolder(name);
      const auto layer = kLayers.find(to);
      if (to == from || layer == kLayers.end()) {
        continue;  // its own folder's, or a file the build makes
      }
      if (layer->second >= kLayers.at(from)) {
        sources.faults.push_back(file + " includes " + name + ": " + from + "/ lies below " + to +
                                 "/");
      }
    }
  }
}

// Rings of files that include each other, each told once by the path round it.
void CheckRings(Sources& sources) {
  std::map<std::string, int> state;  // 1 while its includes are followed, 2 when done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& file) {
    state[file] = 1;
    path.push_back(file);
    for (const std::string& name : sources.includes[file]) {
      if (!sources.includes.contains(name)) {
        continue;
      }
      if (state[name] == 1) {
        std::string ring;
        for (auto at = std::find(path.begin(), path.end(), name); at != path.end(); ++at) {
          ring += *at + " -> ";
        }
        sources.faults.push_back("files include each other: " + ring + name);
      } else if (state[name] == 0) {
        visit(name);
      }
    }
    path.pop_back();
    state[file] = 2;
  };
  std::vector<std::string> files;
  for (const auto& [file, included] : sources.includes) {
    files.push_back(file);
  }
  for (const std::string& file : files) {
    if (state[file] == 0) {
      visit(file);
    }
  }
}

std::vector<std::string> LayeringFaults(const fs::path& root) {
  Sources sources = ReadSources(root);
  CheckLayers(sources);
  CheckRings(sources);
  return sources.faults;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

TEST(LayeringTest, TheSourcesIncludeDownTheLayersOnly) {
  const std::vector<std::string> faults = LayeringFaults(VRAN_SOURCE_DIR);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
  EXPECT_GT(ReadSources(VRAN_SOURCE_DIR).includes.size(), 100u);
}

TEST(LayeringTest, EveryKindOfFaultIsFound) {
  vran_test::ScratchFolder tree;
  tree.Write("ui/files.h", "#include \"ui/dos_error.h\"\n");
  tree.Write("ui/dos_error.h", "#pragma once\n");
  tree.Write("ui/graph.cpp", "#include \"play/settings_file.h\"\n");
  tree.Write("play/settings_file.h", "#include \"ui/files.h\"\n");
  tree.Write("engine/a.h", "#include \"engine/b.h\"\n#include <SDL.h>\n");
  tree.Write("engine/b.h", "  #  include \"engine/a.h\"\n#include \"tools/avd/x.h\"\n");
  tree.Write("tools/avd/x.h", "#include \"web/y.h\"\n");
  tree.Write("web/y.h", "#include <emscripten.h>\n#include \"generated/fonts.h\"\n");
  const std::vector<std::string> faults = LayeringFaults(tree.root);
  const std::set<std::string> found(faults.begin(), faults.end());
  const std::set<std::string> expected = {
      "ui/graph.cpp includes play/settings_file.h: ui/ lies below play/",
      "engine/a.h includes <SDL.h>, which belongs to ui/",
      "engine/b.h includes tools/avd/x.h: engine/ lies below tools/",
      "tools/avd/x.h includes web/y.h: tools/ lies below web/",
      "files include each other: engine/a.h -> engine/b.h -> engine/a.h",
  };
  EXPECT_EQ(found, expected) << Joined(faults);
}

}  // namespace

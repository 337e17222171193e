// The engine's cost of one turn, headless: on the bundled story a look around ("gledaj"), a
// move back and forth and the inventory; and the walk of the story at the format's limits.
// Each turn is the whole of it: the scripts, the redraw with its page flips and the gauge, the
// typed command edited in the input line, its lookup and its action.
//
//   game_bench [--story BUILT_STORY_DIR] [Google Benchmark options]
//   game_bench [--story BUILT_STORY_DIR] --play Look|Move|Inventory|LimitsWalk COUNT
//
// --play plays COUNT turns after the first round and nothing else, for a profiler to count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_story.h"
#include "engine/turn_loop.h"
#include "tools/avd/core/temporary_folder.h"
#include "ui/graph.h"
#include "ui/headless_backend.h"

namespace {

std::filesystem::path storyFolder = VRAN_STORY_DIR;

// A play folder made once for the run, filled by `fill`, and removed at its end; its path is
// empty when none could be made.
struct PlayFolder {
  explicit PlayFolder(void (*fill)(const std::filesystem::path&)) : folder("bench") {
    if (folder.Made()) {
      fill(folder.Path());
    }
  }
  avd::TemporaryFolder folder;
};

const std::filesystem::path& BundledFolder() {
  static const PlayFolder bundled(
      [](const std::filesystem::path& path) { bench::CopyStory(storyFolder, path); });
  return bundled.folder.Path();
}

const std::filesystem::path& LimitsFolder() {
  static const PlayFolder limits(bench::WriteLimitsStory);
  return limits.folder.Path();
}

// Plays the commands in turn, `turn` called for each turn to play, in a game started in the
// folder; the first round of them is played before.
template <typename Turns>
void PlayTurns(const std::filesystem::path& folder, const std::vector<std::string>& commands,
               Turns&& turns) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  ui::HeadlessBackend backend(ui::Adapter::kVga);
  ui::AttachBackend(&backend);
  backend.QueueKey(' ');
  auto game = std::make_unique<engine::Game>();
  engine::StartUp(*game);
  std::size_t next = 0;
  for (std::size_t i = 0; i < commands.size() + 1; ++i) {
    backend.QueueText(commands[next++ % commands.size()] + "\r");
    engine::RunTurn(*game);
  }
  turns([&] {
    backend.QueueText(commands[next++ % commands.size()] + "\r");
    engine::RunTurn(*game);
  });
  ui::CloseGraph();
  ui::AttachBackend(nullptr);
  std::filesystem::current_path(previous);
}

struct Scenario {
  const char* name;
  const std::filesystem::path& (*folder)();
  std::vector<std::string> commands;
};

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> scenarios = {
      {"Look", BundledFolder, {"gledaj"}},
      {"Move", BundledFolder, {"istok", "zapad"}},
      {"Inventory", BundledFolder, {"inventar"}},
      {"LimitsWalk", LimitsFolder, {bench::LimitsCommand()}},
  };
  return scenarios;
}

void RunScenario(benchmark::State& state, const Scenario* scenario) {
  const std::filesystem::path& folder = scenario->folder();
  if (folder.empty()) {
    state.SkipWithError("no scratch folder");
    return;
  }
  PlayTurns(folder, scenario->commands, [&](auto turn) {
    for (auto _ : state) {
      turn();
    }
  });
}

int Play(const std::string& name, int count) {
  for (const Scenario& scenario : Scenarios()) {
    if (scenario.name == name) {
      PlayTurns(scenario.folder(), scenario.commands, [&](auto turn) {
        for (int i = 0; i < count; ++i) {
          turn();
        }
      });
      return 0;
    }
  }
  std::fprintf(stderr, "game_bench: no scenario %s\n", name.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--story") == 0 && i + 1 < argc) {
      storyFolder = argv[++i];
    } else if (std::strcmp(argv[i], "--play") == 0 && i + 2 < argc) {
      return Play(argv[i + 1], std::atoi(argv[i + 2]));
    }
  }
  for (const Scenario& scenario : Scenarios()) {
    benchmark::RegisterBenchmark((std::string("BM_") + scenario.name).c_str(), RunScenario,
                                 &scenario)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

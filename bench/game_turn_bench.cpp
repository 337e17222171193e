// The engine's cost of one turn, headless: on the bundled story a look around ("gledaj"), a
// move back and forth and the inventory; and the walk of the story at the format's limits.
// Each turn is the whole of it: the scripts, the redraw with its page flips and the gauge, the
// typed command edited in the input line, its lookup and its action.
//
//   game_bench [--story BUILT_STORY_DIR] [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_story.h"
#include "engine/turn_loop.h"
#include "ui/graph.h"
#include "ui/headless_backend.h"

namespace {

std::filesystem::path storyFolder = VRAN_STORY_DIR;

// A play folder made once for the run and removed at its end.
struct PlayFolder {
  std::filesystem::path path;
  ~PlayFolder() {
    if (!path.empty()) {
      std::filesystem::remove_all(path);
    }
  }
};

const std::filesystem::path& BundledFolder() {
  static PlayFolder folder = [] {
    PlayFolder made{bench::MakeScratchFolder()};
    bench::CopyStory(storyFolder, made.path);
    return made;
  }();
  return folder.path;
}

const std::filesystem::path& LimitsFolder() {
  static PlayFolder folder = [] {
    PlayFolder made{bench::MakeScratchFolder()};
    bench::WriteLimitsStory(made.path);
    return made;
  }();
  return folder.path;
}

// Plays the commands in turn, one per iteration, in a game started in the folder; the first
// round of them is played before timing starts.
void PlayTurns(benchmark::State& state, const std::filesystem::path& folder,
               const std::vector<std::string>& commands) {
  if (folder.empty()) {
    state.SkipWithError("no scratch folder");
    return;
  }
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
  for (auto _ : state) {
    backend.QueueText(commands[next++ % commands.size()] + "\r");
    engine::RunTurn(*game);
  }
  ui::CloseGraph();
  ui::AttachBackend(nullptr);
  std::filesystem::current_path(previous);
}

void BM_Look(benchmark::State& state) {
  PlayTurns(state, BundledFolder(), {"gledaj"});
}
BENCHMARK(BM_Look)->Unit(benchmark::kMicrosecond);

void BM_Move(benchmark::State& state) {
  PlayTurns(state, BundledFolder(), {"istok", "zapad"});
}
BENCHMARK(BM_Move)->Unit(benchmark::kMicrosecond);

void BM_Inventory(benchmark::State& state) {
  PlayTurns(state, BundledFolder(), {"inventar"});
}
BENCHMARK(BM_Inventory)->Unit(benchmark::kMicrosecond);

void BM_LimitsWalk(benchmark::State& state) {
  PlayTurns(state, LimitsFolder(), {bench::kLimitsCommand});
}
BENCHMARK(BM_LimitsWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--story") == 0 && i + 1 < argc) {
      storyFolder = argv[++i];
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

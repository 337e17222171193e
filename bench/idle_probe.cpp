// The game itself in the real SDL window, watched from its backend: how soon its window shows
// (black, as it opens) and then its first picture, how long a phase of the prompt's blinking cursor
// lasts, what a typed command costs in CPU, and what presenting a whole new frame costs. bench_all
// runs it and reads its CPU.
//
//   idle_probe idle SECONDS PLAY_FOLDER     start the game, wait at its prompt, quit
//   idle_probe turns COUNT COMMAND PLAY_FOLDER
//                                           type the command COUNT times, 0.4 s apart
//   idle_probe present COUNT                present COUNT whole new 640x350 frames
//
// The intro is skipped with a space. VRAN_BENCH_EXEC_MICROS, the monotonic clock in
// microseconds when the program was started, gives the start-up time. The results are printed
// as "NAME VALUE" lines.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "engine/turn_loop.h"
#include "ui/graph.h"
#include "ui/palette.h"
#include "ui/program_end.h"
#include "ui/sdl_backend.h"

namespace {

constexpr std::uint64_t kTurnSpacingMicros = 400'000;

// Where the game is, as its key waits tell: a test for a key that finds none, once the intro's
// space is read, is the prompt's input line waiting.
enum class Stage { kIntro, kPrompt, kTurn };

class ProbeBackend : public ui::SdlBackend {
 public:
  std::uint64_t quitAt = ui::kForever;
  std::string command;  // typed at the prompt, then Enter, `turns` times
  int turns = 0;

  std::uint64_t windowShownMicros = 0;        // the window opened, showing black
  std::uint64_t firstPresentMicros = 0;       // the game's first picture in it
  std::vector<std::uint64_t> promptPresents;  // times of the pictures shown at the prompt
  std::vector<double> turnCpuMicros;

  void OpenScreen(int width, int height) override {
    SdlBackend::OpenScreen(width, height);
    if (windowShownMicros == 0) {
      windowShownMicros = NowMicros();
    }
  }

  void Present(const ui::Frame& frame) override {
    SdlBackend::Present(frame);
    const std::uint64_t now = NowMicros();
    if (firstPresentMicros == 0) {
      firstPresentMicros = now;
    }
    if (stage_ == Stage::kPrompt) {
      promptPresents.push_back(now);
    }
  }

  ui::WaitResult WaitForKeys(std::uint64_t deadlineMicros,
                             std::deque<std::uint8_t>& keys) override {
    const std::uint64_t now = NowMicros();
    if (stage_ == Stage::kIntro && !introSkipped_) {
      introSkipped_ = true;
      keys.push_back(' ');
      return ui::WaitResult::kReady;
    }
    const bool poll = deadlineMicros <= now && keys.empty();
    if (poll && stage_ != Stage::kPrompt) {
      ArriveAtPrompt(now);
    }
    if (now >= quitAt) {
      return ui::WaitResult::kQuit;
    }
    if (stage_ == Stage::kPrompt && turns > 0 && now >= nextTurnAt_) {
      for (char c : command) {
        keys.push_back(static_cast<std::uint8_t>(c));
      }
      keys.push_back(13);
      --turns;
      stage_ = Stage::kTurn;
      turnStartNanos_ = bench::OwnCpuNanos();
      return ui::WaitResult::kReady;
    }
    std::uint64_t wake = std::min(deadlineMicros, quitAt);
    if (stage_ == Stage::kPrompt && turns > 0) {
      wake = std::min(wake, std::max(nextTurnAt_, now));
    }
    return SdlBackend::WaitForKeys(wake, keys);
  }

 private:
  void ArriveAtPrompt(std::uint64_t now) {
    if (stage_ == Stage::kTurn) {
      turnCpuMicros.push_back(static_cast<double>(bench::OwnCpuNanos() - turnStartNanos_) / 1000.0);
      if (turns == 0) {
        quitAt = now;
      }
    }
    stage_ = Stage::kPrompt;
    promptPresents.clear();
    nextTurnAt_ = now + kTurnSpacingMicros;
  }

  Stage stage_ = Stage::kIntro;
  bool introSkipped_ = false;
  std::uint64_t nextTurnAt_ = 0;
  std::uint64_t turnStartNanos_ = 0;
};

// Plays the game in the folder until the probe quits it; the results as "NAME VALUE" lines.
int PlayGame(ProbeBackend& backend, const char* folder) {
  if (::chdir(folder) != 0) {
    std::fprintf(stderr, "idle_probe: no folder %s\n", folder);
    return 1;
  }
  ui::AttachBackend(&backend);
  static engine::Game game;
  const int code = engine::GameMain(game);
  ui::AttachBackend(nullptr);
  if (const std::uint64_t exec = bench::ExecMicros();
      exec != 0 && backend.firstPresentMicros > exec) {
    std::printf("window_shown_ms %.2f\nfirst_present_ms %.2f\n",
                static_cast<double>(backend.windowShownMicros - exec) / 1000.0,
                static_cast<double>(backend.firstPresentMicros - exec) / 1000.0);
  }
  std::vector<double> phases;
  for (std::size_t i = 1; i < backend.promptPresents.size(); ++i) {
    phases.push_back(
        static_cast<double>(backend.promptPresents[i] - backend.promptPresents[i - 1]) / 1000.0);
  }
  if (!phases.empty()) {
    std::printf("blink_phase_ms %.2f\n", bench::Median(phases));
  }
  if (!backend.turnCpuMicros.empty()) {
    std::printf("turn_cpu_us %.1f\n", bench::Median(backend.turnCpuMicros));
  }
  return code;
}

// The scene as one picture, its rows side by side.
std::vector<std::uint8_t> Scene(int shift) {
  std::vector<std::uint8_t> pixels(bench::kSceneWidth * bench::kSceneHeight);
  bench::DrawScene(pixels.data(), bench::kSceneWidth, shift);
  return pixels;
}

int PresentFrames(int count) {
  ui::SdlBackend backend(ui::SdlOptions{1280, 960});
  backend.OpenScreen(bench::kSceneWidth, bench::kSceneHeight);
  const std::vector<std::uint8_t> scenes[2] = {Scene(0), Scene(1)};
  ui::Frame frame;
  frame.width = bench::kSceneWidth;
  frame.height = bench::kSceneHeight;
  frame.palette = ui::kEgaColours;
  std::vector<double> wall;
  std::vector<double> cpu;
  for (int i = 0; i < count; ++i) {
    frame.pixels = scenes[i % 2].data();
    const std::uint64_t start = backend.NowMicros();
    const std::uint64_t startCpu = bench::OwnCpuNanos();
    backend.Present(frame);
    wall.push_back(static_cast<double>(backend.NowMicros() - start) / 1000.0);
    cpu.push_back(static_cast<double>(bench::OwnCpuNanos() - startCpu) / 1e6);
  }
  std::printf("present_ms %.3f\npresent_cpu_ms %.3f\n", bench::Median(wall), bench::Median(cpu));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "idle" && argc == 4) {
      ProbeBackend backend;
      backend.quitAt = backend.NowMicros() + static_cast<std::uint64_t>(std::atof(argv[2]) * 1e6);
      return PlayGame(backend, argv[3]);
    }
    if (mode == "turns" && argc == 5) {
      ProbeBackend backend;
      backend.turns = std::atoi(argv[2]);
      backend.command = argv[3];
      return PlayGame(backend, argv[4]);
    }
    if (mode == "present" && argc == 3) {
      return PresentFrames(std::atoi(argv[2]));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "idle_probe: %s\n", error.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: idle_probe idle SECONDS PLAY_FOLDER | turns COUNT COMMAND PLAY_FOLDER | "
               "present COUNT\n");
  return 2;
}

// Measures the CPU the real window takes while the game waits at its prompt: the input cursor
// drawn and erased through the graphics layer, with 130 key polls (about 2.5 ms each) a phase.
//
//   idle_cpu [SECONDS]
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "tools/testcard/test_card.h"
#include "ui/graph.h"
#include "ui/input.h"
#include "ui/program_end.h"
#include "ui/sdl_backend.h"

namespace {

constexpr int kPollsPerPhase = 130;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long MaxResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// One phase of the cursor: "_" in a colour, then up to 130 polls; true when a key came.
bool CursorPhase(int colour, long& polls) {
  ui::SetColor(colour);
  ui::OutTextXY(100, 300, "_");
  for (int poll = 0; poll < kPollsPerPhase; ++poll) {
    ++polls;
    if (ui::KeyPressed()) {
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  ui::SdlBackend backend;
  ui::AttachBackend(&backend);
  try {
    ui::RegisterAllBuiltIns();
    int driver = ui::kVga;
    int mode = ui::kVgaMed;
    ui::InitGraph(driver, mode, "");
    if (ui::GraphResult() != ui::kGrOk) {
      std::fprintf(stderr, "idle_cpu: no window: %s\n", backend.VideoError().c_str());
      return 1;
    }
    ui::DrawTestCard();
    ui::SetTextStyle(ui::kDefaultFont, ui::kHorizDir, 1);
    ui::SetTextJustify(ui::kLeftText, ui::kCenterText);
    ui::Delay(500);  // let the window settle before measuring

    const double cpuStart = CpuSeconds();
    const std::uint64_t start = backend.NowMicros();
    const auto end = start + static_cast<std::uint64_t>(seconds * 1e6);
    long polls = 0;
    while (backend.NowMicros() < end) {
      if (CursorPhase(15, polls) || CursorPhase(0, polls)) {
        break;
      }
    }
    const double wallSeconds = static_cast<double>(backend.NowMicros() - start) / 1e6;
    const double cpu = CpuSeconds() - cpuStart;
    ui::CloseGraph();
    std::printf("idle CPU: %.2f%% of one core over %.1f s (%.3f s CPU)\n",
                100.0 * cpu / wallSeconds, wallSeconds, cpu);
    std::printf("polls: %ld, %.0f us each on average (2500 asked)\n", polls,
                wallSeconds * 1e6 / static_cast<double>(polls));
    std::printf("max resident memory: %ld MB\n", MaxResidentMegabytes());
  } catch (const ui::ProgramEnd& end) {
    return end.exitCode;
  }
  return 0;
}

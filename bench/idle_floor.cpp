// The floor the game's idle and presenting costs are held against: a minimal SDL2 program
// showing this game's screen. A 640x350 picture of colour indices, SDL's own scaled blit into
// a 1280x960 window on the pure-CPU path (no accelerated renderer, the window's own surface),
// asleep in SDL_WaitEventTimeout except to blink a cursor every 325 ms.
//
//   idle_floor idle SECONDS     show the picture, blink, quit after SECONDS
//   idle_floor present COUNT    present COUNT whole new frames
//
// Prints "NAME VALUE" lines as idle_probe does (VRAN_BENCH_EXEC_MICROS as there).
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "ui/palette.h"

namespace {

constexpr int kWidth = bench::kSceneWidth;
constexpr int kHeight = bench::kSceneHeight;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 960;
constexpr std::uint64_t kPhaseMicros = 325'000;
constexpr int kCursorX = 200;
constexpr int kCursorY = 300;

struct Screen {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // the window's own
  SDL_Surface* picture = nullptr;  // 640x350 colour indices with the 16 colours as palette
  SDL_Surface* colours = nullptr;  // the picture in the window's pixel format
};

void FillScene(Screen& screen, int shift) {
  bench::DrawScene(static_cast<std::uint8_t*>(screen.picture->pixels),
                   static_cast<std::size_t>(screen.picture->pitch), shift);
}

// Scales the picture's rows [top, bottom) into the window and shows them.
void Show(Screen& screen, int top, int bottom) {
  SDL_Rect source{0, top, kWidth, bottom - top};
  const int firstRow = top * kWindowHeight / kHeight;
  const int endRow = (bottom * kWindowHeight + kHeight - 1) / kHeight;
  SDL_Rect target{0, firstRow, kWindowWidth, endRow - firstRow};
  // SDL scales only between surfaces of one format: the indices are turned to colours first.
  SDL_Rect unscaled = source;
  if (SDL_BlitSurface(screen.picture, &source, screen.colours, &unscaled) != 0 ||
      SDL_BlitScaled(screen.colours, &source, screen.surface, &target) != 0) {
    std::fprintf(stderr, "idle_floor: %s\n", SDL_GetError());
  }
  if (top == 0 && bottom == kHeight) {
    SDL_UpdateWindowSurface(screen.window);
  } else {
    SDL_UpdateWindowSurfaceRects(screen.window, &target, 1);
  }
}

bool Open(Screen& screen) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "idle_floor: %s\n", SDL_GetError());
    return false;
  }
  screen.window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kWindowWidth, kWindowHeight, 0);
  screen.surface = screen.window != nullptr ? SDL_GetWindowSurface(screen.window) : nullptr;
  screen.picture = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 8, SDL_PIXELFORMAT_INDEX8);
  screen.colours =
      screen.surface == nullptr
          ? nullptr
          : SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, screen.surface->format->format);
  if (screen.surface == nullptr || screen.picture == nullptr || screen.colours == nullptr) {
    std::fprintf(stderr, "idle_floor: no window surface: %s\n", SDL_GetError());
    return false;
  }
  SDL_Color colours[16];
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t rgb = ui::kEgaColours[static_cast<std::size_t>(i)];
    colours[i] = SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb), 255};
  }
  SDL_SetPaletteColors(screen.picture->format->palette, colours, 0, 16);
  return true;
}

int Idle(Screen& screen, double seconds) {
  FillScene(screen, 0);
  Show(screen, 0, kHeight);
  if (const std::uint64_t exec = bench::ExecMicros(); exec != 0) {
    // Its first picture is also the window's first.
    const double shown = static_cast<double>(bench::MonotonicMicros() - exec) / 1000.0;
    std::printf("window_shown_ms %.2f\nfirst_present_ms %.2f\n", shown, shown);
  }
  const std::uint64_t end = bench::MonotonicMicros() + static_cast<std::uint64_t>(seconds * 1e6);
  std::uint64_t nextBlink = bench::MonotonicMicros() + kPhaseMicros;
  std::uint8_t cursor = 15;
  std::uint64_t lastBlink = 0;
  std::vector<double> phases;
  while (true) {
    const std::uint64_t now = bench::MonotonicMicros();
    if (now >= end) {
      break;
    }
    if (now >= nextBlink) {
      cursor = cursor == 15 ? 1 : 15;
      auto* pixels = static_cast<std::uint8_t*>(screen.picture->pixels);
      for (int y = kCursorY; y < kCursorY + 2; ++y) {
        std::fill_n(pixels + y * screen.picture->pitch + kCursorX, 8, cursor);
      }
      Show(screen, kCursorY, kCursorY + 2);
      if (lastBlink != 0) {
        phases.push_back(static_cast<double>(now - lastBlink) / 1000.0);
      }
      lastBlink = now;
      nextBlink += kPhaseMicros;
      continue;
    }
    SDL_Event event;
    const std::uint64_t wake = std::min(nextBlink, end);
    if (SDL_WaitEventTimeout(&event, static_cast<int>((wake - now + 999) / 1000)) != 0 &&
        event.type == SDL_QUIT) {
      break;
    }
  }
  std::printf("blink_phase_ms %.2f\n", bench::Median(phases));
  return 0;
}

int Present(Screen& screen, int count) {
  std::vector<std::uint8_t> scenes[2];
  const std::size_t bytes = static_cast<std::size_t>(screen.picture->pitch) * kHeight;
  for (int shift = 0; shift < 2; ++shift) {
    FillScene(screen, shift);
    const auto* pixels = static_cast<const std::uint8_t*>(screen.picture->pixels);
    scenes[shift].assign(pixels, pixels + bytes);
  }
  std::vector<double> wall;
  std::vector<double> cpu;
  for (int i = 0; i < count; ++i) {
    std::copy(scenes[i % 2].begin(), scenes[i % 2].end(),
              static_cast<std::uint8_t*>(screen.picture->pixels));
    const std::uint64_t start = bench::MonotonicMicros();
    const std::uint64_t startCpu = bench::OwnCpuNanos();
    Show(screen, 0, kHeight);
    wall.push_back(static_cast<double>(bench::MonotonicMicros() - start) / 1000.0);
    cpu.push_back(static_cast<double>(bench::OwnCpuNanos() - startCpu) / 1e6);
  }
  std::printf("present_ms %.3f\npresent_cpu_ms %.3f\n", bench::Median(wall), bench::Median(cpu));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (argc != 3 || (mode != "idle" && mode != "present")) {
    std::fprintf(stderr, "usage: idle_floor idle SECONDS | present COUNT\n");
    return 2;
  }
  Screen screen;
  if (!Open(screen)) {
    return 1;
  }
  const int code =
      mode == "idle" ? Idle(screen, std::atof(argv[2])) : Present(screen, std::atoi(argv[2]));
  SDL_FreeSurface(screen.colours);
  SDL_FreeSurface(screen.picture);
  SDL_DestroyWindow(screen.window);
  SDL_Quit();
  return code;
}

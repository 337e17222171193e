// A headless graphics device for tests: open it in a mode, draw, read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ui/graph.h"
#include "ui/graph_state.h"
#include "ui/headless_backend.h"
#include "ui/input.h"
#include "ui/png_writer.h"

namespace ui::testing {

// Registers every built-in piece and opens the device on a headless backend of this adapter
// (VGA 640x350 in 16 colours, EGA mono 640x350, Hercules 720x348).
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(Adapter::kVga); }
  void TearDown() override {
    CloseGraph();
    AttachBackend(nullptr);
  }

  void Open(Adapter adapter) {
    CloseGraph();
    DiscardWaitingKeys();
    backend = std::make_unique<HeadlessBackend>(adapter);
    AttachBackend(backend.get());
    ASSERT_EQ(RegisterAllBuiltIns(), kGrOk);
    int driver = kVga;
    int mode = kVgaMed;
    if (adapter == Adapter::kHercules) {
      driver = kHercMono;
      mode = kHercMonoHi;
    } else if (adapter == Adapter::kEgaMono) {
      driver = kEgaMono;
      mode = 0;
    }
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), kGrOk);
  }

  // The stored index of screen pixel (x, y) of a page, whatever the viewport.
  static int Pixel(int page, int x, int y) {
    const GraphicsState& g = Device();
    return g.pages[page][static_cast<std::size_t>(y) * g.width + x];
  }
  static int Pixel(int x, int y) { return Pixel(Device().activePage, x, y); }

  // Number of pixels of a page that are not 0.
  static int CountLit(int page) {
    int count = 0;
    for (auto value : Device().pages[page]) {
      count += value != 0 ? 1 : 0;
    }
    return count;
  }

  // Writes a page to a PNG under the build's test-output folder, for looking at.
  static std::string SavePage(const std::string& name, int page) {
#ifdef VRAN_TEST_OUTPUT_DIR
    std::string dir = VRAN_TEST_OUTPUT_DIR;
#else
    std::string dir = ".";
#endif
    std::filesystem::create_directories(dir);
    std::string path = dir + "/" + name + ".png";
    WritePagePng(path, page);
    return path;
  }

  std::unique_ptr<HeadlessBackend> backend;
};

}  // namespace ui::testing

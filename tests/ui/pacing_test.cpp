// Keys, delays, page flips and the speaker, on the headless backend's virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "screen_fixture.h"
#include "ui/input.h"
#include "ui/program_end.h"

namespace ui::testing {
namespace {

// Scripts keys at chosen times, runs the input, delay, page and sound calls, and then reads the
// clock, the count of presented frames and the tones from the backend. Time moves only as these
// calls spend it, so exact microseconds can be expected. Many tests queue a key ten seconds ahead,
// so that the queue is not empty while they wait. A refresh is 14,285 microseconds, the fraction
// being cut off, so 70 of them make 999,950.
constexpr std::uint64_t kRefresh = 1'000'000 / 70;

using PacingTest = ScreenTest;

TEST_F(PacingTest, KeyPressedLeavesTheKeyWaiting) {
  backend->QueueKey('a');
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  // Allows a second of waiting with the queue empty, so that this poll can answer false; once the
  // limit is used up, polling throws OutOfKeys instead.
  backend->SetIdleLimitMicros(1'000'000);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(PacingTest, ExtendedKeysArriveAsZeroThenScanCode) {
  backend->QueueExtendedKey(kScanF1);
  backend->QueueExtendedKey(kScanUp);
  backend->QueueKey(13);
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed()) << "the scan code is still waiting";
  EXPECT_EQ(ReadKey(), kScanF1);
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), kScanUp);
  EXPECT_EQ(ReadKey(), 13);
}

TEST_F(PacingTest, PollingWithoutAKeySleepsAboutTwoAndAHalfMilliseconds) {
  // Due well after the 325 ms of polling below, so each poll finds nothing and spends its 2,500
  // microseconds.
  backend->QueueKey('z', 1'000'000);
  std::uint64_t before = backend->NowMicros();
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(backend->NowMicros() - before, 2'500u);
  // 130 polls, one phase of the input cursor, take about a third of a second.
  for (int i = 0; i < 129; ++i) {
    KeyPressed();
  }
  EXPECT_NEAR(static_cast<double>(backend->NowMicros() - before), 325'000.0, 1.0);
}

TEST_F(PacingTest, AKeyScriptedForLaterArrivesThenAndReadKeyWaitsForIt) {
  backend->QueueKey('x', 1'000'000);
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'x');
  // The first poll has already moved the clock to 2,500; ReadKey moves it on to the moment the key
  // is due and no further.
  EXPECT_EQ(backend->NowMicros(), 1'000'000u);
}

TEST_F(PacingTest, DelayTakesItsTimeAndKeysTypedMeanwhileStayWaiting) {
  backend->QueueKey('q', 40'000);
  Delay(100);
  // The key arriving at 40 ms neither shortens the delay nor is lost in it.
  EXPECT_EQ(backend->NowMicros(), 100'000u);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'q');
}

TEST_F(PacingTest, PageFlipsHappenAtRefreshTicks) {
  backend->QueueKey(13, 10'000'000);
  SetVisualPage(1);
  EXPECT_EQ(backend->NowMicros(), kRefresh);
  SetVisualPage(0);
  EXPECT_EQ(backend->NowMicros(), 2 * kRefresh);
  // The first pass asks for page 0, which is already visible, and still takes a refresh; without
  // that the total would fall short of 70.
  for (int i = 0; i < 68; ++i) {
    SetVisualPage(i % 2);
  }
  // Seventy flips take one second: a page-flipped animation runs at 70 frames a second.
  EXPECT_EQ(backend->NowMicros(), 70 * kRefresh);
}

TEST_F(PacingTest, DrawingIntoTheVisiblePageIsShownAtMostOncePerRefresh) {
  backend->QueueKey(13, 10'000'000);
  KeyPressed();  // shows the cleared screen
  int shown = backend->PresentedFrames();
  for (int i = 0; i < 100; ++i) {
    PutPixel(i, 0, 15);
    KeyPressed();  // 2.5 ms each: 250 ms in all
  }
  int frames = backend->PresentedFrames() - shown;
  // 100 polls of 2.5 ms make 250 ms, or about 17.5 refreshes; the margin allows for where the
  // first refresh falls.
  EXPECT_GE(frames, 16);
  EXPECT_LE(frames, 18);
  EXPECT_EQ(backend->ShownPixels()[0], 15);
}

TEST_F(PacingTest, EveryKindOfDrawingIntoTheVisiblePageIsShown) {
  struct Case {
    const char* name;
    void (*draw)();
  };
  // Static because the drawing functions are plain pointers: a lambda that captures a local
  // variable could not be converted to one.
  static std::vector<std::uint8_t> image;
  const Case cases[] = {
      {"Line", [] { Line(0, 0, 50, 20); }},
      {"Bar", [] { Bar(10, 10, 20, 20); }},
      {"FillEllipse", [] { FillEllipse(100, 100, 10, 10); }},
      {"OutTextXY", [] { OutTextXY(200, 200, "VRAN"); }},
      {"PutImage",
       [] {
         // The first four bytes are the header, 9 and 9 for a picture of 10 by 10 pixels, each
         // with its low byte first. They must be set after the fill, which overwrites them with
         // 0xFF.
         image.assign(ImageSize(0, 0, 9, 9), 0xFF);
         image[0] = 9;
         image[1] = 0;
         image[2] = 9;
         image[3] = 0;
         PutImage(300, 300, image, kCopyPut);
       }},
      {"ClearViewPort", [] { ClearViewPort(); }},
  };
  backend->QueueKey(13, 10'000'000);
  for (const Case& c : cases) {
    // 20 ms is longer than one refresh, so earlier drawing has been shown before the count is
    // taken. The same wait after drawing may span two refreshes, yet just one new frame is
    // expected.
    Delay(20);
    int shown = backend->PresentedFrames();
    c.draw();
    Delay(20);
    EXPECT_EQ(backend->PresentedFrames(), shown + 1) << c.name;
  }
}

TEST_F(PacingTest, DrawingIntoTheHiddenPageIsNotShown) {
  backend->QueueKey(13, 10'000'000);
  KeyPressed();
  int shown = backend->PresentedFrames();
  SetActivePage(1);
  Bar(0, 0, 100, 100);
  Delay(100);
  EXPECT_EQ(backend->PresentedFrames(), shown);
  SetVisualPage(1);
  EXPECT_EQ(backend->PresentedFrames(), shown + 1);
  EXPECT_EQ(backend->ShownPixels()[0], 15);
}

// A held display goes on showing its picture through drawing, delays and page flips; the hold
// ends by showing the visible page at once, as it is then. Closing graphics ends a hold.
TEST_F(PacingTest, AHeldDisplayShowsNothingUntilReleased) {
  backend->QueueKey(13, 10'000'000);
  Delay(20);
  const int shown = backend->PresentedFrames();
  HoldDisplay(true);
  Bar(0, 0, 10, 10);
  Delay(100);
  SetActivePage(1);
  Bar(20, 0, 30, 10);
  // Flips during a hold still change which page is visible; the last one leaves page 1, and that
  // is what the release must show.
  SetVisualPage(1);
  SetVisualPage(0);
  SetVisualPage(1);
  KeyPressed();
  EXPECT_EQ(backend->PresentedFrames(), shown);
  EXPECT_EQ(backend->ShownPixels()[0], 0);
  HoldDisplay(false);
  EXPECT_EQ(backend->PresentedFrames(), shown + 1);
  EXPECT_EQ(backend->ShownPixels()[20], 15) << "page 1, shown last";
  // Page 0 has its bar at this pixel and page 1 does not, so a 0 here proves which page came up.
  EXPECT_EQ(backend->ShownPixels()[0], 0);
  HoldDisplay(true);
  CloseGraph();
  Open(Adapter::kVga);
  Delay(20);
  EXPECT_GT(backend->PresentedFrames(), 0) << "a new start shows again";
}

TEST_F(PacingTest, ChangingTheBackgroundColourIsShown) {
  backend->QueueKey(13, 10'000'000);
  Delay(20);
  SetBkColor(7);
  Delay(20);
  // No pixel was drawn: a palette change alone must bring a new picture, with entry 0 now holding
  // the colour of number 7.
  EXPECT_EQ(backend->ShownPalette()[0], 0xAAAAAAu);
}

TEST_F(PacingTest, TonesLastUntilTheNextToneOrSilence) {
  backend->QueueKey(13, 10'000'000);
  Sound(300);
  Delay(150);
  // Ends the first tone and starts the second at the same moment, 150 ms, with no gap. The delay
  // after NoSound must add nothing to the second tone's length.
  Sound(500);
  Delay(150);
  NoSound();
  Delay(10);
  const auto& tones = backend->Tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].hertz, 300);
  EXPECT_EQ(tones[0].startMicros, 0u);
  EXPECT_EQ(tones[0].durationMicros, 150'000u);
  EXPECT_EQ(tones[1].hertz, 500);
  EXPECT_EQ(tones[1].startMicros, 150'000u);
  EXPECT_EQ(tones[1].durationMicros, 150'000u);
}

TEST_F(PacingTest, ClosingTheWindowEndsTheProgramWithExitCodeZero) {
  backend->RequestQuit();
  try {
    ReadKey();
    // FAIL records the failure and returns from the test; it is reached only if ReadKey comes back
    // without throwing.
    FAIL() << "ReadKey returned after the window was closed";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, 0);
  }
  EXPECT_FALSE(backend->ScreenOpen());
}

TEST_F(PacingTest, WaitingWithNoKeyLeftIsReported) {
  EXPECT_THROW(ReadKey(), OutOfKeys);
  backend->SetIdleLimitMicros(100'000);
  // The loop has no exit of its own. At 2.5 ms a poll, the 100 ms limit is used up after about 40
  // polls.
  EXPECT_THROW(
      {
        while (true) {
          KeyPressed();
        }
      },
      OutOfKeys);
}

}  // namespace
}  // namespace ui::testing

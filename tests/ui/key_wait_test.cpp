// A wait for a key over a stretch of time sees what the polls it replaces saw: on the headless
// backend the same tests for a key, the same waits between them, the same pictures shown, each
// at the same moment of the clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/graph.h"
#include "ui/headless_backend.h"
#include "ui/input.h"
#include "ui/program_end.h"

namespace ui {
namespace {

constexpr int kPolls = 130;
constexpr std::uint64_t kPhase = kPolls * kKeyPollMicros;

// The headless backend, noting when it shows a picture.
class TracingBackend : public HeadlessBackend {
 public:
  std::vector<std::string> trace;

  void Note(const std::string& what) { trace.push_back(what + " " + std::to_string(NowMicros())); }
  void Present(const Frame& frame) override {
    Note("show");
    HeadlessBackend::Present(frame);
  }
};

// What a case sets up before the phases: keys, limits, callbacks that queue keys.
struct Case {
  const char* name;
  std::function<void(TracingBackend&)> prepare;
  const char* ending;  // how the phases end
};

// Three blink phases as the input line has them, a "_" drawn into the shown page before each;
// each phase waits by `wait`, which says whether a key came. Returns the trace.
std::vector<std::string> Trace(const Case& c, const std::function<bool()>& wait) {
  DiscardWaitingKeys();
  TracingBackend backend;
  AttachBackend(&backend);
  RegisterAllBuiltIns();
  int driver = kVga;
  int mode = kVgaMed;
  InitGraph(driver, mode, "");
  backend.SetOnWaitForKey([&] { backend.Note(backend.WaitIsBlocking() ? "block" : "poll"); });
  backend.SetOnTimePasses([&] { backend.Note("pass"); });
  c.prepare(backend);
  try {
    for (int phase = 0; phase < 3; ++phase) {
      SetColor(phase % 2 == 0 ? 15 : 1);
      OutTextXY(100, 100, "_");
      if (wait()) {
        backend.Note("key");
        break;
      }
      backend.Note("none");
    }
  } catch (const OutOfKeys&) {
    backend.Note("out of keys");
  } catch (const ProgramEnd&) {
    backend.Note("end");
  }
  CloseGraph();
  AttachBackend(nullptr);
  return backend.trace;
}

bool Polls() {
  for (int i = 0; i < kPolls; ++i) {
    if (KeyPressed()) {
      return true;
    }
  }
  return false;
}

bool OneWait() {
  return KeyPressedWithin(kPhase);
}

TEST(KeyWaitTest, OneWaitSeesWhatThePollsItReplacesSaw) {
  const Case cases[] = {
      {"no key", [](TracingBackend& b) { b.QueueKey('x', 10'000'000); }, "none 975000"},
      {"a key between two polls", [](TracingBackend& b) { b.QueueKey('x', 401'234); },
       "key 401234"},
      {"a key at a poll", [](TracingBackend& b) { b.QueueKey('x', 375'000); }, "key 375000"},
      {"a key in the first phase", [](TracingBackend& b) { b.QueueKey('x', 7'000); }, "key 7000"},
      {"a key typed ahead", [](TracingBackend& b) { b.QueueKey('x'); }, "key 0"},
      {"a key queued at the 200th poll",
       [](TracingBackend& b) {
         b.SetOnWaitForKey([&b, polls = 0]() mutable {
           b.Note("poll");
           if (++polls == 200) {
             b.QueueKey('x', b.NowMicros() + 1'000);
           }
         });
       },
       "key 498500"},
      {"no key left", [](TracingBackend& b) { b.SetIdleLimitMicros(500'000); },
       "out of keys 500000"},
      {"the window closed",
       [](TracingBackend& b) {
         b.QueueKey('x', 10'000'000);
         b.RequestQuit();
       },
       "end 0"}};
  for (const Case& c : cases) {
    const std::vector<std::string> polled = Trace(c, Polls);
    const std::vector<std::string> waited = Trace(c, OneWait);
    EXPECT_EQ(waited, polled) << c.name;
    ASSERT_FALSE(polled.empty());
    EXPECT_EQ(polled.back(), c.ending) << c.name;
  }
}

TEST(KeyWaitTest, APhaseTakesItsTimeAndAKeyEndsItAtOnce) {
  TracingBackend backend;
  AttachBackend(&backend);
  backend.QueueKey('x', kPhase + 1'234);
  EXPECT_FALSE(KeyPressedWithin(kPhase));
  EXPECT_EQ(backend.NowMicros(), kPhase);
  EXPECT_TRUE(KeyPressedWithin(kPhase));
  EXPECT_EQ(backend.NowMicros(), kPhase + 1'234);
  EXPECT_EQ(ReadKey(), 'x');
  AttachBackend(nullptr);
}

}  // namespace
}  // namespace ui

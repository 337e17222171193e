// Feeding a keys file to the headless backend as the program asks for keys, and the backend's
// wait and tone hooks the feeding relies on.
#include "tools/avd/run/key_feeder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/graph.h"
#include "ui/headless_backend.h"
#include "ui/input.h"

namespace avd {
namespace {

// The tests play the part of the program: Feed parses a keys text and ties the feeder to a
// headless backend, and the test then reads, polls or delays through the ui calls. Time is the
// backend's own clock, which starts at zero and moves with waits and delays, so arrival times can
// be compared to the microsecond. Each shot is only recorded, its path in shots and its time at
// the same index in shotMicros.
class KeyFeederTest : public ::testing::Test {
 protected:
  // Waiting keys are kept outside the fixture, so they are dropped before the new backend is
  // attached.
  void SetUp() override {
    ui::DiscardWaitingKeys();
    ui::AttachBackend(&backend);
  }
  // The backend is a member and dies with the fixture; detaching it here keeps ui from holding a
  // pointer to a destroyed object.
  void TearDown() override { ui::AttachBackend(nullptr); }

  // The feeder keeps a pointer to the script, and the shot callback uses this, so script and
  // feeder are members that outlive the call. A failed ASSERT leaves only Feed, not the test that
  // called it.
  void Feed(const std::string& text) {
    KeysError error;
    ASSERT_TRUE(ParseKeysFile(text, script, error)) << error.message;
    feeder.script = &script;
    feeder.takeShot = [this](const KeyStep& step) {
      shots.push_back(step.shotPath);
      shotMicros.push_back(backend.NowMicros());
    };
    StartFeeding(feeder, backend);
  }

  // Polls like the input line's cursor until a key is waiting, then reads it.
  std::uint8_t PollKey() {
    // The loop has no limit of its own: it ends with a key, or with the OutOfKeys that KeyPressed
    // throws once the idle limit has passed.
    while (!ui::KeyPressed()) {
    }
    return ui::ReadKey();
  }

  ui::HeadlessBackend backend;
  KeysScript script;
  KeyFeeder feeder;
  std::vector<std::string> shots;
  std::vector<std::uint64_t> shotMicros;
};

TEST_F(KeyFeederTest, KeysBeforeTheFirstWaitAreTypedAhead) {
  Feed("ab\n{Wait 100}\nc\n");
  // Three codes wait: a, b and the Enter that ends the line. The c stays back behind the wait.
  EXPECT_EQ(backend.PendingKeys(), 3u);
  EXPECT_EQ(ui::ReadKey(), 'a');
  EXPECT_EQ(ui::ReadKey(), 'b');
  EXPECT_EQ(ui::ReadKey(), 13);
  EXPECT_EQ(backend.PendingKeys(), 0u);
}

TEST_F(KeyFeederTest, KeysAfterAWaitArriveThatLongAfterTheProgramWaits) {
  Feed("a\n{Wait 500}\nb\n{Wait 200}\n{Wait 300}\n{F1}\n");
  ui::ReadKey();
  ui::ReadKey();
  ui::Delay(1000);  // a delay is no wait for a key: nothing is queued meanwhile
  EXPECT_EQ(backend.PendingKeys(), 0u);
  std::uint64_t waitedFrom = backend.NowMicros();
  EXPECT_EQ(ui::ReadKey(), 'b');  // a blocking wait
  EXPECT_EQ(backend.NowMicros(), waitedFrom + 500'000);
  EXPECT_EQ(ui::ReadKey(), 13);
  waitedFrom = backend.NowMicros();
  // F1 sends two codes, 0 and then 59; the 0 is the one that ends the polling.
  EXPECT_EQ(PollKey(), 0);  // a polling wait; the two waits add up
  EXPECT_GE(backend.NowMicros(), waitedFrom + 500'000);
  // Polling notices the key only at its next look, so the time may run up to 10 ms past the 500.
  EXPECT_LT(backend.NowMicros(), waitedFrom + 510'000);
  EXPECT_EQ(ui::ReadKey(), 59);
  EXPECT_THROW(ui::ReadKey(), ui::OutOfKeys);
}

TEST_F(KeyFeederTest, AFileThatStartsWithAWaitHoldsBackItsFirstKeys) {
  Feed("{Wait 250}kraj\n");
  EXPECT_EQ(backend.PendingKeys(), 0u);
  EXPECT_EQ(ui::ReadKey(), 'k');
  EXPECT_EQ(backend.NowMicros(), 250'000u);
}

TEST_F(KeyFeederTest, ShotsAreTakenWhenTheProgramNextWaits) {
  Feed("a\n{Shot one.png}\n{Shot two.png}\nb\n{Shot three.png}\n");
  ui::ReadKey();
  ui::ReadKey();
  // Both codes of the first line are read, but the program has not waited again yet.
  EXPECT_TRUE(shots.empty());
  std::uint64_t waitedFrom = backend.NowMicros();
  EXPECT_EQ(PollKey(), 'b');
  // While polling, the shot waits one display refresh for the screen to catch up.
  ASSERT_EQ(shots, (std::vector<std::string>{"one.png", "two.png"}));
  EXPECT_GE(shotMicros[0], waitedFrom + kShotSettleMicros);
  // Takes the Enter after b, so that the next read really has to wait.
  ui::ReadKey();
  waitedFrom = backend.NowMicros();
  EXPECT_THROW(ui::ReadKey(), ui::OutOfKeys);  // a blocking wait shoots at once
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shotMicros[2], waitedFrom);
}

TEST_F(KeyFeederTest, ShotsAfterAWaitAreTakenThatLongIntoAPollingWait) {
  Feed("{Wait 300}{Shot a.png}{Wait 200}{Shot b.png}x\n");
  EXPECT_EQ(PollKey(), 'x');
  ASSERT_EQ(shots, (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_GE(shotMicros[0], 300'000 + kShotSettleMicros);
  EXPECT_LT(shotMicros[0], 310'000 + kShotSettleMicros);
  // The second shot is due at 300 + 200 = 500 ms plus one settling time. The settling of the first
  // shot does not push it back.
  EXPECT_GE(shotMicros[1], 500'000 + kShotSettleMicros);
  EXPECT_LT(shotMicros[1], 510'000 + kShotSettleMicros);
  EXPECT_LT(backend.NowMicros(), 520'000 + kShotSettleMicros) << "the key followed at once";
}

TEST_F(KeyFeederTest, TimedShotsAreTakenDuringDelaysBetweenKeyTests) {
  Feed("{Wait 550}{Shot a.png}{Wait 300}{Shot b.png}x\n");
  // This test for a key starts the waits at time 0; the delays below would not start them.
  EXPECT_FALSE(ui::KeyPressedNow());  // the waits begin here
  // Twenty delays of 100 ms make 2 seconds, well past the second shot's time of 850 ms plus
  // settling.
  for (int frame = 0; frame < 20; ++frame) {
    ui::Delay(100);
  }
  EXPECT_EQ(backend.PendingKeys(), 0u) << "keys come only when the program tests for them";
  ASSERT_EQ(shots, (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_GE(shotMicros[0], 550'000 + kShotSettleMicros);
  EXPECT_LE(shotMicros[0], 750'000u);
  EXPECT_GE(shotMicros[1], 850'000 + kShotSettleMicros);
  EXPECT_LE(shotMicros[1], 1'050'000u);
  EXPECT_EQ(PollKey(), 'x');
}

TEST_F(KeyFeederTest, ABlockingWaitTakesADelayedShotAtOnce) {
  Feed("a{Wait 5000}{Shot a.png}\n");
  ui::ReadKey();
  EXPECT_EQ(ui::ReadKey(), 13);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shotMicros[0], 0u) << "nothing changes on the screen while the game blocks";
  // The shot did not wait, but the Enter after it still arrives only when the full 5000 ms are
  // over.
  EXPECT_EQ(backend.NowMicros(), 5'000'000u);
}

TEST_F(KeyFeederTest, PollingAfterTheLastKeyRunsOutOfKeys) {
  Feed("a\n");
  backend.SetIdleLimitMicros(1'000'000);
  EXPECT_EQ(PollKey(), 'a');
  EXPECT_EQ(PollKey(), 13);
  EXPECT_THROW(PollKey(), ui::OutOfKeys);
}

TEST_F(KeyFeederTest, TonesAreReportedAsTheyEnd) {
  std::vector<ui::ToneRecord> heard;
  backend.SetOnTone([&heard](const ui::ToneRecord& tone) { heard.push_back(tone); });
  backend.QueueKey(13, 10'000'000);
  ui::Sound(300);
  ui::Delay(150);
  EXPECT_TRUE(heard.empty());
  // A new tone ends the one before it: the first lasted from 0 to 150 ms, and the second runs from
  // there for 40 ms until NoSound.
  ui::Sound(500);
  ui::Delay(40);
  ui::NoSound();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].hertz, 300);
  EXPECT_EQ(heard[0].durationMicros, 150'000u);
  EXPECT_EQ(heard[1].hertz, 500);
  EXPECT_EQ(heard[1].startMicros, 150'000u);
  EXPECT_EQ(heard[1].durationMicros, 40'000u);
}

}  // namespace
}  // namespace avd

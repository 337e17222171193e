// The recording of a session on the headless clock: the keys the game took, a wait before each
// key it waited for outside its input line (the intro's, the finale's) and none at the prompt or
// typed ahead, how it was played, and where it ended; keys the game never read are left out.
// (That recordings replay to the same end is tried with avd, on every walkthrough.)
#include "engine/session_recorder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/game.h"
#include "engine/session.h"
#include "engine/session_transcript.h"
#include "engine/turn_loop.h"
#include "session/keys_file.h"
#include "session/recording.h"
#include "session/story_fingerprint.h"
#include "tests/engine/session_story.h"
#include "ui/backend_tap.h"
#include "ui/graph.h"
#include "ui/headless_backend.h"
#include "ui/input.h"

namespace engine {
namespace {

constexpr std::uint64_t kSecond = 1'000'000;

class SessionRecorderTest : public testing::SessionStoryTest {
 protected:
  // Plays the keys, each run at its time of the game's clock, recording into "session.keys";
  // the recording's text.
  std::string Record(const std::vector<std::pair<std::uint64_t, std::string>>& keys,
                     bool closeAtEnd = false) {
    ui::BackendTap tap(*backend);
    ui::AttachBackend(&tap);
    ui::DiscardWaitingKeys();
    Session session;
    session.Attach(game);
    SessionRecorder recorder("session.keys", tap, {});
    std::string problem;
    EXPECT_TRUE(recorder.Start(problem)) << problem;
    session.Listen(recorder);
    for (const auto& [at, text] : keys) {
      backend->QueueText(text, at);
    }
    if (closeAtEnd) {
      backend->SetOnWaitForKey([this] {
        if (backend->PendingKeys() == 0) {
          backend->RequestQuit();
        }
      });
    }
    try {
      exitCode = GameMain(game);
    } catch (const ui::OutOfKeys&) {
    }
    ui::AttachBackend(backend.get());
    return ReadBytes("session.keys");
  }

  // The recording's lines that are keys, the comments left out.
  static std::string KeyLines(const std::string& text) {
    std::string keys;
    std::string_view rest = text;
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      if (!line.starts_with('#')) {
        keys += std::string(line) + "\n";
      }
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return keys;
  }

  int exitCode = -1;
};

TEST_F(SessionRecorderTest, WaitsStandBeforeTheKeysTheGameWaitedForOutsideItsInputLine) {
  const std::string text = Record({{3 * kSecond, " "},
                                   {20 * kSecond, "uzmi kljuc\r"},
                                   {40 * kSecond, "idi\r"},
                                   {45 * kSecond, "x"}});
  EXPECT_EQ(exitCode, 0);
  // The intro's key three seconds in, the finale's five seconds after the command, each from
  // where the game first looked for a key; the prompt's keys came late, which does not matter.
  EXPECT_TRUE(std::regex_match(KeyLines(text),
                               std::regex("\\{Wait 29[0-9][0-9]\\}\\{Space\\}\nuzmi kljuc\nidi\n"
                                          "\\{Wait 49[0-9][0-9]\\}\\{Code 120\\}\n")))
      << KeyLines(text);
  EXPECT_NE(text.find("# expect end exit 0\n# expect room 1\n# expect score 5\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("# expect flag 3\n"), std::string::npos);
  EXPECT_NE(text.find("# expect not flag 4\n"), std::string::npos);
  EXPECT_NE(text.find("# expect carried 4\n"), std::string::npos);
}

TEST_F(SessionRecorderTest, SaysHowTheSessionWasPlayed) {
  const std::string text = Record({{0, " kraj\r"}});
  const session::RecordedPlay play = session::ReadRecordedPlay(text);
  EXPECT_EQ(play.story, session::StoryFingerprint(""));
  EXPECT_EQ(play.seed, 1u) << "the headless backend's seed";
  ASSERT_TRUE(play.settings);
  EXPECT_TRUE(play.settings->lowercaseInput);
  EXPECT_TRUE(play.settings->echoCommands);
  EXPECT_FALSE(play.settings->soundOn);
  EXPECT_EQ(play.settings->userName, "igrac");
  EXPECT_EQ(play.adapter, "vga");
  EXPECT_FALSE(play.phosphor);
}

TEST_F(SessionRecorderTest, KeysTheGameNeverReadAreLeftOut) {
  // The quit ends the game with "sever" typed ahead behind it.
  const std::string text = Record({{0, " kraj\rsever\r"}});
  EXPECT_EQ(KeyLines(text), "{Space}\nkraj\n");
}

TEST_F(SessionRecorderTest, AtEachPromptTheFileEndsThere) {
  // The game waits for keys after the command: the recording so far replays to this prompt.
  const std::string text = Record({{0, " sever\r"}});
  EXPECT_EQ(KeyLines(text), "{Space}\nsever\n");
  EXPECT_NE(text.find("# expect end out of keys\n# expect room 2\n"), std::string::npos) << text;
}

TEST_F(SessionRecorderTest, AClosedWindowIsReplayedAsKeysRunningOut) {
  const std::string text = Record({{0, " cekaj\r"}}, true);
  EXPECT_EQ(exitCode, 0);
  EXPECT_NE(text.find("# expect end out of keys\n"), std::string::npos) << text;
  EXPECT_NE(text.find("# expect flag 11\n"), std::string::npos) << text;
}

TEST_F(SessionRecorderTest, UndoAndLookingBackAreRecordedAsTheirKeys) {
  const std::string text =
      Record({{0, std::string(" uzmi kljuc\r\x1A") + std::string("\0I\0Q", 4) + "kraj\r"}});
  EXPECT_EQ(KeyLines(text), "{Space}\nuzmi kljuc\n{Undo}{PgUp}{PgDn}kraj\n");
  EXPECT_NE(text.find("# expect not flag 3\n"), std::string::npos);
}

TEST_F(SessionRecorderTest, AFileThatCannotBeWrittenIsSaidAtTheStart) {
  ui::BackendTap tap(*backend);
  SessionRecorder recorder((dir / "no" / "such" / "folder.keys").string(), tap, {});
  std::string problem;
  EXPECT_FALSE(recorder.Start(problem));
  EXPECT_NE(problem.find("cannot write the recording"), std::string::npos);
}

// The transcript: every window line, its mark kept, in UTF-8, added to what the file held.
TEST_F(SessionRecorderTest, TheTranscriptAppendsEachLineAsUtf8) {
  WriteBytes("log.txt", "before\n");
  Session session;
  session.Attach(game);
  SessionTranscript transcript("log.txt", {});
  std::string problem;
  ASSERT_TRUE(transcript.Start(problem)) << problem;
  session.Listen(transcript);
  backend->QueueText(" uzmi kljuc\rkraj\r");
  EXPECT_EQ(GameMain(game), 0);
  std::string expected = "before\n";
  for (const std::string& line : shown) {
    expected += line + "\n";
  }
  EXPECT_EQ(ReadBytes("log.txt"), expected);
  EXPECT_EQ(shown.back(), "Ne ide bas...") << "the quit's own answer, never shown, is in it too";

  LineHistory history;
  history.lines = {"#Naslov", "\x82t\x82", "$ <X>"};
  history.added = 7;
  EXPECT_EQ(TranscriptText(history, 5), "\xC3\xA9t\xC3\xA9\n$ <X>\n");
}

// An undo's line is written out at once: the next prompt may be long in coming.
TEST_F(SessionRecorderTest, TheTranscriptHoldsAnUndosLineAtOnce) {
  Session session;
  session.Attach(game);
  SessionTranscript transcript("log.txt", {});
  std::string problem;
  ASSERT_TRUE(transcript.Start(problem)) << problem;
  session.Listen(transcript);
  backend->QueueText(" uzmi kljuc\r\x1a");
  EXPECT_THROW(GameMain(game), ui::OutOfKeys);
  EXPECT_TRUE(ReadBytes("log.txt").ends_with("\n" + std::string(kUndoneLine) + "\n"))
      << ReadBytes("log.txt");
}

}  // namespace
}  // namespace engine

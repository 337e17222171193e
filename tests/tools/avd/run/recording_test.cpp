// Recordings through avd: every walkthrough of the bundled story played headless and recorded
// (avd run --record) replays under avd test to the same end, and under avd run to the same
// lines; a recording plays with its own seed, settings and display; on a changed story it
// warns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/avd/avd_process.h"

namespace {

namespace fs = std::filesystem;

using avd_test::Quoted;
using avd_test::ReadFile;
using avd_test::RunResult;

// Plays stories with avd run, then plays recordings back and compares what the game showed.
// PlayFolder gives a play its own copy of the story with its own config.avd, and GameLines cuts an
// output down to the lines that two equal plays must share. The seed, the settings and the display
// stand in a recording as lines that begin with #, ahead of the keys. The tests leave these off
// the command line, or give the folder other settings, to see that the recording's own are used.
class RecordingTest : public avd_test::WorkFolderTest {
 protected:
  RecordingTest() : WorkFolderTest("avd-recording") {}

  // A copy of the built story with settings of its own, to play in.
  fs::path PlayFolder(const std::string& name, const std::string& settings) {
    const fs::path folder = work / name;
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(VRAN_STORY_DIR)) {
      // The built story's config.avd is left out because the config command writes one from the
      // given settings just below.
      if (entry.path().extension() == ".avd" && entry.path().filename() != "config.avd") {
        fs::copy_file(entry.path(), folder / entry.path().filename());
      }
    }
    // Every call writes the same settings.txt, so it has to be turned into config.avd before the
    // next call replaces it.
    std::ofstream(work / "settings.txt") << settings;
    EXPECT_EQ(Avd("config settings.txt " + Quoted(folder / "config.avd")).status, 0);
    return folder;
  }

  // The lines of avd run's output that say what the game showed and how it ended.
  static std::string GameLines(const std::string& out) {
    std::string lines;
    std::string_view rest = out;
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      // These markers stand for the story's text, the end state and the console. Other lines, such
      // as those that list tones, are dropped.
      if (line.starts_with("| ") || line.starts_with("= ") || line.starts_with("> ")) {
        lines += std::string(line) + "\n";
      }
      // A last line without a line break still counts: end is npos then, the line is all that
      // remains, and the loop stops on an empty rest.
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return lines;
  }

  static constexpr const char* kSettings =
      "lowercaseInput 1\nechoCommands 1\nuserName Igrac\nsoundOn 0\n";
};

TEST_F(RecordingTest, EveryWalkthroughRecordedReplaysToTheSameEnd) {
  std::vector<fs::path> walkthroughs;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(VRAN_STORY_SOURCE_DIR) / "walkthroughs")) {
    walkthroughs.push_back(entry.path());
  }
  // An empty folder would let the loop pass without playing anything.
  ASSERT_FALSE(walkthroughs.empty());
  for (const fs::path& walkthrough : walkthroughs) {
    SCOPED_TRACE(walkthrough.filename().string());
    // The stem keeps the plays apart: band20.keys gives band20-play, band20.rec.keys and
    // band20-replay, so a replay meets nothing that the first play may have left in its folder.
    const std::string name = walkthrough.stem().string();
    const fs::path recording = work / (name + ".rec.keys");
    RunResult played = Avd("run --seed 7 --dir " + Quoted(PlayFolder(name + "-play", kSettings)) +
                           " --record " + Quoted(recording) + " " + Quoted(walkthrough));
    ASSERT_EQ(played.status, 0) << played.err;
    const std::string text = ReadFile(recording);
    EXPECT_NE(text.find("# seed 7\n"), std::string::npos);
    EXPECT_NE(text.find("# expect end exit 0\n"), std::string::npos);

    RunResult tested = Avd("test " + Quoted(VRAN_STORY_SOURCE_DIR) + " " + Quoted(recording));
    EXPECT_EQ(tested.status, 0) << tested.out;
    EXPECT_EQ(tested.out, "avd test: 1 keys file passed\n");
    EXPECT_EQ(tested.err, "") << "no warning: the source builds the story recorded";

    // No seed is given here, so the 7 has to come from the recording for the lines to agree.
    RunResult replayed = Avd("run --dir " + Quoted(PlayFolder(name + "-replay", kSettings)) + " " +
                             Quoted(recording));
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(GameLines(replayed.out), GameLines(played.out));
  }
}

TEST_F(RecordingTest, ARecordingPlaysWithItsSeedSettingsAndDisplay) {
  const fs::path folder = PlayFolder("play", kSettings);
  std::ofstream(work / "hints.keys")
      << "# seed 31\n"
      << "# settings lowercaseInput 0 echoCommands 0 soundOn 0 userName Neko Drugi\n"
      << "# adapter herc\n"
      << "{Space}\narrrghhhh\narrrghhhh\narrrghhhh\nkraj\n";
  RunResult recorded = Avd("run --dir " + Quoted(folder) + " --screenshot shot.png hints.keys");
  EXPECT_EQ(recorded.status, 0) << recorded.err;
  EXPECT_NE(recorded.out.find("| $ ---\n"), std::string::npos) << "the recording's echo, off";
  EXPECT_EQ(recorded.out.find("| $ <"), std::string::npos);
  // The PNG's header: 720 pixels wide, the Hercules screen.
  const std::string shot = ReadFile(work / "shot.png");
  ASSERT_GE(shot.size(), 24u);
  // A PNG stores its width in four bytes from offset 16, highest first. The last two are enough
  // here: 2 * 256 + 208 = 720.
  EXPECT_EQ(static_cast<unsigned char>(shot[18]) * 256 + static_cast<unsigned char>(shot[19]), 720);

  RunResult seeded = Avd("run --dir " + Quoted(folder) + " --seed 31 hints.keys");
  RunResult other = Avd("run --dir " + Quoted(folder) + " --seed 32 hints.keys");
  EXPECT_EQ(GameLines(seeded.out), GameLines(recorded.out)) << "the recording's seed";
  // The hints asked for with arrrghhhh depend on the seed, which makes the difference between 31
  // and 32 visible.
  EXPECT_NE(GameLines(other.out), GameLines(recorded.out)) << "--seed stands over it";
}

TEST_F(RecordingTest, ARecordingOnAChangedStoryWarns) {
  const fs::path recording = work / "short.keys";
  ASSERT_EQ(
      Avd("run --dir " + Quoted(PlayFolder("play", kSettings)) + " --record " + Quoted(recording) +
          " " + Quoted(fs::path(VRAN_STORY_SOURCE_DIR) / "walkthroughs" / "band20.keys"))
          .status,
      0);
  const fs::path changed = PlayFolder("changed", kSettings);
  // One byte added to a data file is enough to make this another story.
  std::ofstream(changed / "13txt.avd", std::ios::app) << "x";

  RunResult run = Avd("run --dir " + Quoted(changed) + " " + Quoted(recording));
  EXPECT_NE(run.err.find("avd: warning: " + recording.string() + ": recorded on another story ("),
            std::string::npos)
      << run.err;
  RunResult tested = Avd("test " + Quoted(changed) + " " + Quoted(recording));
  EXPECT_NE(tested.err.find("recorded on another story"), std::string::npos) << tested.err;
  EXPECT_EQ(tested.status, 0) << "a warning, not a failure: " << tested.out;

  // The counterpart: an unchanged copy in a folder of another name gives no warning, so the
  // content decides and not the place.
  RunResult same =
      Avd("run --dir " + Quoted(PlayFolder("same", kSettings)) + " " + Quoted(recording));
  EXPECT_EQ(same.err.find("another story"), std::string::npos) << same.err;
}

}  // namespace

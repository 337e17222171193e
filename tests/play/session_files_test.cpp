// The launcher's files beside the game's: the sessions' names, which sort by time, the sessions
// folder that nothing leads out of, and the launcher's own settings read from damaged text.
#include "play/session_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play/launcher_settings.h"
#include "tests/scratch_folder.h"

namespace play {
namespace {

TEST(SessionFilesTest, NamesAreTheStartInUtcAndSortAsTheStarts) {
  struct Case {
    std::int64_t seconds;
    int number;
    std::string name;
  };
  // The third start is 37845 seconds into its day: 10 hours, 30 minutes and 45 seconds, hence
  // T103045Z.
  const Case cases[] = {
      {0, 1, "19700101T000000Z-01.keys"},
      {951'825'600, 2, "20000229T120000Z-02.keys"},  // a leap day
      {1'777'631'445, 99, "20260501T103045Z-99.keys"},
      {4'102'444'799, 10, "20991231T235959Z-10.keys"},
  };
  std::vector<std::string> names;
  for (const Case& c : cases) {
    EXPECT_EQ(SessionFileName(c.seconds, c.number), c.name);
    EXPECT_TRUE(IsSessionFileName(c.name));
    names.push_back(c.name);
  }
  // Text order equals time order only because all the fields have a fixed width and run from year
  // to second.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // Without the leading zero "-9" would sort after "-10". The next line shows that the time
  // outweighs the number.
  EXPECT_LT(SessionFileName(1'777'631'445, 9), SessionFileName(1'777'631'445, 10));
  EXPECT_LT(SessionFileName(1'777'631'445, 99), SessionFileName(1'777'631'446, 1));
  // Each name breaks the pattern in one way: no time at all, another ending, a one-digit number,
  // small t and z, a letter among the digits, a character in front.
  for (const char* other :
       {"moja.keys", "20260501T103045Z-01.txt", "20260501T103045Z-1.keys",
        "20260501t103045z-01.keys", "2026050xT103045Z-01.keys", "x20260501T103045Z-01.keys"}) {
    EXPECT_FALSE(IsSessionFileName(other)) << other;
  }
}

TEST(SessionFilesTest, NothingIsWrittenOrRemovedThroughALinkAtTheSessionsName) {
  vran_test::ScratchFolder scratch;
  // The file has a valid session name and an early date, so code that followed the link could take
  // it for an old session of its own.
  scratch.Write("elsewhere/20200101T000000Z-01.keys", "not ours");
  scratch.Write("play/komande.avd", "k");
  scratch.Link(scratch.At("elsewhere"), "play/sessions");
  // Each start has a second of its own, so the refusals don't come from a name already taken.
  for (int start = 0; start < 25; ++start) {
    const SessionFile file = StartSessionFile(scratch.At("play"), 1'777'631'445 + start);
    EXPECT_EQ(file.path, "");
    EXPECT_EQ(file.error, scratch.At("play/sessions") + " is not a folder");
  }
  EXPECT_EQ(scratch.Files("elsewhere"),
            (std::map<std::string, std::string>{{"20200101T000000Z-01.keys", "not ours"}}));
}

TEST(SessionFilesTest, AFolderThatCannotBeWrittenGivesNoSessionAndSaysWhy) {
  vran_test::ScratchFolder scratch;
  scratch.Write("play/komande.avd", "k");
  ::chmod(scratch.At("play").c_str(), 0555);
  // The play folder is read-only here, so the sessions folder can't be made in it. Root would pass
  // the mode bits, hence the unprivileged user.
  EXPECT_TRUE(vran_test::AsUnprivilegedUser([&scratch] {
    const SessionFile file = StartSessionFile(scratch.At("play"), 0);
    return file.path.empty() &&
           file.error.starts_with("cannot make " + scratch.At("play/sessions"));
  }));
  ::chmod(scratch.At("play").c_str(), 0755);
}

TEST(LauncherSettingsTest, SpeechIsReadFromWhatLinesSayIt) {
  struct Case {
    std::string text;
    bool speak;
  };
  // The last line that sets it wins, so 1 and then 0 gives false. The value must match whole:
  // "speak 12" isn't read as "speak 1". Blanks around a line and a carriage return don't count,
  // and unreadable text gives the default, false.
  const Case cases[] = {
      {"", false},
      {"speak 1\n", true},
      {"# a comment\r\nspeak 1\r\n", true},
      {"  speak 1  ", true},
      {"speak 1\nspeak 0\n", false},
      {"speak yes\n", false},
      {"speak 12\n", false},
      {"\x01\x02\xff", false},
      {LauncherSettingsText({.speak = true}), true},
      {LauncherSettingsText({.speak = false}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LauncherSettingsFromText(c.text).speak, c.speak) << c.text;
  }
  vran_test::ScratchFolder scratch;
  // With no file there yet, reading gives the default rather than an error.
  EXPECT_FALSE(ReadLauncherSettings(scratch.At("")).speak) << "none kept";
  ASSERT_EQ(WriteLauncherSettings(scratch.At(""), {.speak = true}), 0);
  EXPECT_TRUE(ReadLauncherSettings(scratch.At("")).speak);
}

}  // namespace
}  // namespace play

// A recording's settings line put to use by a replay: the name comes back as the very bytes of
// the settings it was recorded with, its code page 437 letters unfolded.
#include "tools/avd/run/recorded_play.h"

#include <gtest/gtest.h>

#include <string>

namespace avd {
namespace {

TEST(RecordedPlayTest, TheRecordedNamePlaysWithItsSettingsBytes) {
  struct Case {
    std::string name;   // as the recording writes it, in UTF-8
    std::string bytes;  // the name the replay plays with
  };
  const Case cases[] = {
      {"M\xC3\xBCller", "M\x81ller"},                        // Müller, ü being 0x81
      {"M\xC3\xBCller M\xC3\xBCller", "M\x81ller M\x81ll"},  // at most 11 characters
      {"Igrac", "Igrac"},
  };
  for (const Case& c : cases) {
    const session::RecordedPlay recorded = session::ReadRecordedPlay(
        "# settings lowercaseInput 1 echoCommands 0 soundOn 1 userName " + c.name + "\n");
    PlayOptions play;
    UseRecordedPlay(recorded, GivenPlay{}, play);
    ASSERT_TRUE(play.settings.has_value()) << c.name;
    EXPECT_EQ(play.settings->userName, c.bytes) << c.name;
    EXPECT_TRUE(play.settings->lowercaseInput);
    EXPECT_FALSE(play.settings->echoCommands);
    EXPECT_TRUE(play.settings->soundOn);
  }
}

}  // namespace
}  // namespace avd

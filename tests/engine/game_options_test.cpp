// The game's command line: the adapter, the phosphor, the palette, fullscreen and help, and the
// arguments it refuses.
#include "engine/game_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// One accepted command line and the options it must yield. An empty adapter means that the
// arguments named none. The palette stands last with a default, so rows that don't concern it can
// leave it out; a field added after it needs a default too, or every row must be extended.
struct OptionsCase {
  std::vector<std::string> arguments;
  std::optional<ui::Adapter> adapter;
  ui::Phosphor phosphor;
  bool fullscreen;
  bool help;
  ui::Palette palette = ui::Palette::kOriginal;
};

// The rows mix both spellings, "--adapter herc" and "--adapter=egamono". A repeated option is no
// error and its last value holds: vga followed by ega gives kEga, and contrast followed by
// original gives kOriginal.
TEST(GameOptionsTest, TakesTheAdapterThePhosphorFullscreenAndHelp) {
  const OptionsCase cases[] = {
      {{}, std::nullopt, ui::Phosphor::kWhite, false, false},
      {{"--adapter", "herc"}, ui::Adapter::kHercules, ui::Phosphor::kWhite, false, false},
      {{"--adapter=egamono", "--phosphor", "amber"},
       ui::Adapter::kEgaMono,
       ui::Phosphor::kAmber,
       false,
       false},
      {{"--phosphor=green", "--fullscreen"}, std::nullopt, ui::Phosphor::kGreen, true, false},
      {{"--adapter", "vga", "--adapter", "ega"},
       ui::Adapter::kEga,
       ui::Phosphor::kWhite,
       false,
       false},
      {{"--help"}, std::nullopt, ui::Phosphor::kWhite, false, true},
      {{"--palette", "contrast"},
       std::nullopt,
       ui::Phosphor::kWhite,
       false,
       false,
       ui::Palette::kContrast},
      {{"--palette=contrast", "--palette=original", "--adapter=herc"},
       ui::Adapter::kHercules,
       ui::Phosphor::kWhite,
       false,
       false,
       ui::Palette::kOriginal},
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    GameOptions options;
    std::string error;
    // A refused line ends the test here and prints the parser's message, since the comparisons
    // below mean something only after a successful parse.
    ASSERT_TRUE(ParseGameOptions(c.arguments, options, error)) << error;
    EXPECT_EQ(options.display.adapter, c.adapter);
    EXPECT_EQ(options.display.phosphor, c.phosphor);
    EXPECT_EQ(options.fullscreen, c.fullscreen);
    EXPECT_EQ(options.help, c.help);
    EXPECT_EQ(options.display.palette, c.palette);
  }
}

// Each row must make ParseGameOptions return false and leave a message that quotes the offending
// option or value.
TEST(GameOptionsTest, RefusesWhatItCannotTakeNamingIt) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // A missing value and an empty one are different cases: "--adapter" as the last word needs a
  // value, while "--adapter=" has one, the empty string, which is refused as an unknown adapter. A
  // switch given a value, such as "--fullscreen=1", is refused as a whole word.
  const Case cases[] = {
      {{"--adapter"}, "--adapter needs a value"},
      {{"--adapter", "cga"}, "unknown adapter \"cga\" (vga, ega, egamono or herc)"},
      {{"--adapter="}, "unknown adapter \"\""},
      {{"--phosphor", "blue"}, "unknown phosphor \"blue\" (white, green or amber)"},
      {{"--palette"}, "--palette needs a value"},
      {{"--palette", "high"}, "unknown palette \"high\" (original or contrast)"},
      {{"--fullscreen=1"}, "unknown argument --fullscreen=1"},
      {{"story"}, "unknown argument story"},
      {{"-h"}, "unknown argument -h"},
      {{"--record"}, "--record needs a value"},
      {{"--transcript="}, "--transcript needs a file name"},
      {{"--speak=1"}, "unknown argument --speak=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    GameOptions options;
    std::string error;
    EXPECT_FALSE(ParseGameOptions(c.arguments, options, error));
    // Only the start of the message is compared, so a row may stop early, as the "--adapter=" row
    // does before the list of choices. A message shorter than expected still fails, because substr
    // then returns all of it.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
  }
}

// The list a front door reads the player's words by is the one the game takes values by: each
// option of it needs the next word, and no other option takes one.
TEST(GameOptionsTest, TheOptionsWithAValueAreThoseThatTakeOne) {
  for (std::string_view name : kGameOptionsWithValue) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(GameOptionTakesValue(name));
    GameOptions options;
    std::string error;
    // The name stands alone, so there is no next word to take and the parse must fail with exactly
    // this message.
    EXPECT_FALSE(ParseGameOptions({std::string(name)}, options, error));
    EXPECT_EQ(error, std::string(name) + " needs a value");
  }
  // "--adapter=vga" already carries its value, so the word after it is an argument of its own. A
  // name without its dashes is no option.
  for (const char* name : {"--fullscreen", "--speak", "--help", "--adapter=vga", "adapter", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(GameOptionTakesValue(name));
  }
}

TEST(GameOptionsTest, TakesTheSessionsAids) {
  GameOptions options;
  std::string error;
  ASSERT_TRUE(
      ParseGameOptions({"--record", "a.keys", "--transcript=igra.txt", "--speak"}, options, error))
      << error;
  EXPECT_EQ(options.record, "a.keys");
  EXPECT_EQ(options.transcript, "igra.txt");
  EXPECT_TRUE(options.speak);
  // The same object is parsed into again on purpose: an empty command line must put back the
  // defaults, not keep the values of the parse before.
  ASSERT_TRUE(ParseGameOptions({}, options, error));
  EXPECT_EQ(options.record, "");
  EXPECT_EQ(options.transcript, "");
  EXPECT_FALSE(options.speak);
}

// What a front door passes on is read back as the options it was made of, in both spellings.
TEST(GameOptionsTest, TheArgumentsOfOptionsReadBackAsThem) {
  struct Case {
    std::vector<std::string> given;
    std::vector<std::string> written;
  };
  // The written form leaves out defaults, so white and original vanish, and has its own order,
  // whatever order was given. Values follow as separate words, which keeps "a b.keys" one argument
  // and lets "-t.txt" begin with a dash.
  const Case cases[] = {
      {{}, {}},
      {{"--phosphor", "white", "--palette=original"}, {}},
      {{"--speak", "--record=a b.keys", "--adapter", "egamono", "--phosphor=amber"},
       {"--adapter", "egamono", "--phosphor", "amber", "--record", "a b.keys", "--speak"}},
      {{"--transcript", "-t.txt", "--fullscreen", "--palette", "contrast", "--help"},
       {"--palette", "contrast", "--fullscreen", "--transcript", "-t.txt", "--help"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.given));
    GameOptions options;
    std::string error;
    ASSERT_TRUE(ParseGameOptions(c.given, options, error)) << error;
    const std::vector<std::string> written = GameArguments(options);
    EXPECT_EQ(written, c.written);
    GameOptions again;
    ASSERT_TRUE(ParseGameOptions(written, again, error)) << error;
    // Writing the reread options must give the same list again. An option that GameArguments
    // forgot would be missing from both lists, so it is the comparison with c.written that catches
    // it.
    EXPECT_EQ(GameArguments(again), written);
  }
}

TEST(GameOptionsTest, UsageNamesEveryOptionAndKey) {
  // This list is kept by hand: a new option, value or key is checked against the usage text only
  // once it is added here.
  for (const char* option :
       {"--adapter", "--phosphor", "--palette", "--fullscreen", "--help",         "vga",
        "ega",       "egamono",    "herc",      "white",        "green",          "amber",
        "original",  "contrast",   "--record",  "--transcript", "--speak",        "F11",
        "F12",       "PgUp",       "PgDn",      "Ctrl+Z",       "SPEECHD_ADDRESS"}) {
    EXPECT_NE(kGameUsage.find(option), std::string_view::npos) << option;
  }
}

}  // namespace
}  // namespace engine

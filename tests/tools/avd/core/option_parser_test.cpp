// The one option parser of avd's commands: where options may stand, what ends them, their values.
#include "tools/avd/core/option_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace avd {
namespace {

constexpr OptionSpec kKnown[] = {{"--dir", true}, {"--tones", false}};

// The options as "NAME=VALUE" (or "NAME" alone), for comparing in one line.
std::vector<std::string> Given(const ParsedArguments& parsed) {
  std::vector<std::string> given;
  for (const GivenOption& option : parsed.options) {
    given.push_back(option.value.empty() ? option.name : option.name + "=" + option.value);
  }
  return given;
}

TEST(OptionParserTest, OptionsStandAnywhereAndDoubleDashEndsThem) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> options;
    std::vector<std::string> positional;
  };
  const Case cases[] = {
      {{}, {}, {}},
      {{"a", "--tones", "b", "--dir", "d"}, {"--tones", "--dir=d"}, {"a", "b"}},
      // A value is the next argument, even when it looks like an option.
      {{"--dir", "--tones", "k"}, {"--dir=--tones"}, {"k"}},
      {{"--dir", "a", "--dir", "b"}, {"--dir=a", "--dir=b"}, {}},
      // One dash is no option, and after "--" nothing is.
      {{"-x", "-", "--", "--tones", "--"}, {}, {"-x", "-", "--tones", "--"}},
  };
  for (const Case& c : cases) {
    ParsedArguments parsed;
    std::optional<std::string> problem = ParseArguments(c.arguments, kKnown, parsed);
    ASSERT_FALSE(problem) << *problem;
    EXPECT_EQ(Given(parsed), c.options);
    EXPECT_EQ(parsed.positional, c.positional);
  }
}

TEST(OptionParserTest, TheFirstProblemIsReported) {
  struct Case {
    std::vector<std::string> arguments;
    const char* problem;
  };
  const Case cases[] = {
      {{"--turbo", "k"}, "unknown option --turbo"},
      {{"--tones=1"}, "unknown option --tones=1"},
      {{"k", "--dir"}, "--dir needs a value"},
      {{"--width", "--dir"}, "unknown option --width"},
  };
  for (const Case& c : cases) {
    ParsedArguments parsed;
    EXPECT_EQ(ParseArguments(c.arguments, kKnown, parsed), c.problem);
  }
}

}  // namespace
}  // namespace avd

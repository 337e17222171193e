// The command record's response lines: printed up to the first empty one, never past the sixth.
#include "engine/command_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/story_dir.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;
using CommandRecordTest = testing::StoryTest;

TEST_F(CommandRecordTest, PrintResponsesStopsAtTheFirstEmptyLine) {
  struct Case {
    Lines responses;  // lines 1..6
    Lines printed;
  };
  const Case cases[] = {
      {{"A", "", "C", "", "", ""}, {"A"}},
      {{"", "B", "", "", "", ""}, {}},
      {{"1", "2", "3", "4", "5", "6"}, {"1", "2", "3", "4", "5", "6"}},
  };
  for (const Case& c : cases) {
    CommandParser record;
    for (int k = 1; k <= kResponseLineCount; ++k) {
      record.responseLines[k].Assign(c.responses[static_cast<std::size_t>(k - 1)]);
    }
    shown.clear();
    PrintResponses(record, game.window);
    EXPECT_EQ(shown, c.printed);
  }
}

}  // namespace
}  // namespace engine

// What `avd test` shows about a keys file that failed, to say where its play went wrong: the
// line after which an expectation stopped holding, the first command the story did not answer
// itself, and the window's last lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/avd/core/conversion.h"
#include "tools/avd/core/story_data.h"
#include "tools/avd/run/story_run.h"
#include "tools/avd/test/expectations.h"

namespace avd {

// How many of the window's lines a failure shows.
constexpr std::size_t kWindowLinesShown = 10;

// One play of a keys file: the file's text, the play's outcome and the story's names.
struct PlayReport {
  std::string_view keysText;
  const PlayOutcome& outcome;
  const StoryNames& names;
};

// " (it stopped holding at line 12: sever)" for the expectation written at LINE, when it held as
// some turn began and stopped holding later; empty when that cannot be told (it never held, or it
// is not of the state).
std::string WhenItStoppedHolding(const PlayReport& report,
                                 const std::vector<Expectation>& expectations, int line);

// A note at the line of the first command the story did not answer itself, or none.
std::vector<LineIssue> FirstUnanswered(const PlayReport& report);

// "KEYS: the window's last 10 lines:" and those lines as avd run prints them ("| LINE").
std::vector<std::string> LastWindowLines(const std::string& keysFile, const PlayOutcome& outcome);

}  // namespace avd

// `avd check DIR`: the mistakes in a story that the game itself never reports.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/avd/core/story_data.h"
#include "tools/avd/source/story_source.h"

namespace avd {

extern const std::string_view kCheckUsage;

struct Finding {
  Origin origin;
  bool error = true;  // false: a warning, or a note
  std::string message;
  bool note = false;  // said only when asked for: nothing is wrong
  Origin other;       // another line the finding is about (empty: none)
};

struct CheckOptions {
  // Notes of the pairs of commands and objects that no line answers, which the game answers
  // with its own fallback "Tu nesto ne stima, zar ne?".
  bool unanswered = false;
};

// Everything wrong with STORY, in the order of its files and lines. What follows only from a
// mistake of its source already said (STORY's mistakes) is left out.
std::vector<Finding> CheckStoryData(const StoryData& story, const CheckOptions& options = {});

// The findings about the story in DIR, a source folder (it has story.txt) or a folder of data
// files: the mistakes its source reader found among them, in the order of files and lines.
// False, with a message to ERR, when DIR cannot be read.
bool CheckStoryFolder(const std::string& dir, const CheckOptions& options,
                      std::vector<Finding>& findings, std::ostream& err);

// The findings about the story read from the source folder DIR into SOURCE, as
// CheckStoryFolder gives them, for a caller that goes on to build the same source.
std::vector<Finding> CheckStorySource(const std::string& dir, const StorySource& source,
                                      const CheckOptions& options = {});

// "DIR/FILE:LINE: error: MESSAGE" ("warning:", "note:"); a control character that a message
// quotes from a data file is written as '?', so that it cannot break the line.
std::string FindingLine(const std::string& dir, const Finding& finding);

// Writes a FindingLine for each of FINDINGS to OUT, its places in SHOWN (the story as the user
// named it); returns the number of errors among them.
int PrintFindings(const std::string& shown, const std::vector<Finding>& findings,
                  std::ostream& out);

// Checks the story in DIR and writes a FindingLine for each finding to OUT, its places in
// SHOWN_AS (the story as the user named it) when given, else in DIR; returns 1 when there was
// an error, else 0.
int CheckStory(const std::string& dir, std::ostream& out, const CheckOptions& options = {},
               const std::string& shownAs = "");

// The arguments after "check": [--unanswered] DIR. Returns the exit status (2 for a bad
// command line).
int CheckCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace avd

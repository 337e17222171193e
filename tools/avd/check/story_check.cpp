// `avd check DIR`: reads a story from its source folder or its data files, runs every rule
// on it and on what it says of its package, and prints the findings in the order of their
// files and lines.
#include "tools/avd/check/story_check.h"

#include <algorithm>

#include "tools/avd/check/story_check_package.h"
#include "tools/avd/check/story_check_rules.h"
#include "tools/avd/source/story_source.h"

namespace avd {

const std::string_view kCheckUsage =
    "  avd check DIR            the mistakes in the story in DIR (a story folder with\n"
    "                           story.txt, a folder of data files or a story package .vran)\n"
    "                           that the game never reports, as FILE:LINE: error|warning:\n"
    "                           MESSAGE, and what the story's package lacks; exit status 1\n"
    "                           when there was an error\n";

namespace {

// One finding a line: a control character that a message quotes from a data file is written
// as '?', so that it cannot break the line.
void PrintFinding(const Finding& finding, std::ostream& out) {
  out << finding.origin.file;
  if (finding.origin.line != 0) {
    out << ":" << finding.origin.line;
  }
  std::string message = finding.message;
  std::replace_if(
      message.begin(), message.end(), [](char c) { return static_cast<unsigned char>(c) < 32; },
      '?');
  out << (finding.error ? ": error: " : ": warning: ") << message << "\n";
}

// A story folder holds story.txt; anything else is taken for a folder of data files. What is
// said of the story's package goes into PACKAGE_FINDINGS.
bool ReadStory(const std::string& dir, StoryData& story, bool& readerError, std::ostream& out,
               std::vector<Finding>& packageFindings) {
  if (IsStorySourceFolder(dir)) {
    StorySource source;
    readerError = !ReadStorySource(dir, source, out);
    story = std::move(source.data);
    CheckPackagePlan(dir, source.packagePlan, packageFindings);
    return true;
  }
  readerError = false;
  if (!ReadStoryDataFolder(dir, story, out)) {
    readerError = true;
    return false;
  }
  CheckStoryRecord(dir, packageFindings);
  return true;
}

// In the order of their files and lines.
void SortFindings(std::vector<Finding>& findings) {
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    if (a.origin.file != b.origin.file) {
      return a.origin.file < b.origin.file;
    }
    return a.origin.line < b.origin.line;
  });
}

}  // namespace

std::vector<Finding> CheckStoryData(const StoryData& story) {
  std::vector<Finding> findings;
  std::vector<Clause> clauses = StoryClauses(story);
  CheckFiles(story, findings);
  CheckWordLists(story, findings);
  CheckActionFiles(story, findings);
  CheckScriptFiles(story, findings);
  CheckItems(story, clauses, findings);
  CheckClauses(story, clauses, findings);
  CheckPassages(story, clauses, findings);
  CheckPoints(story, clauses, findings);
  CheckAnswers(story, clauses, findings);
  CheckScriptOverlaps(story, clauses, findings);
  CheckReach(story, clauses, findings);
  SortFindings(findings);
  return findings;
}

int CheckStory(const std::string& dir, std::ostream& out) {
  StoryData story;
  bool readerError = false;
  std::vector<Finding> findings;
  if (!ReadStory(dir, story, readerError, out, findings)) {
    return 1;
  }
  bool error = readerError;
  std::vector<Finding> storyFindings = CheckStoryData(story);
  findings.insert(findings.end(), storyFindings.begin(), storyFindings.end());
  SortFindings(findings);
  for (const Finding& finding : findings) {
    PrintFinding(finding, out);
    error = error || finding.error;
  }
  return error ? 1 : 0;
}

}  // namespace avd

// `avd check DIR`: reads a story from its source folder, its data files or its package, runs
// every rule on it and on what it says of its package, and prints the findings in the order of
// their files and lines.
#include "tools/avd/check/story_check.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <tuple>

#include "tools/avd/check/story_check_package.h"
#include "tools/avd/check/story_check_rules.h"
#include "tools/avd/core/option_parser.h"
#include "tools/avd/core/story_files.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/pack/story_input.h"
#include "tools/avd/source/story_source.h"

namespace avd {

const std::string_view kCheckUsage =
    "  avd check [--unanswered] DIR\n"
    "                           the mistakes in the story in DIR (a story folder with\n"
    "                           story.txt, a folder of data files or a story package .vran)\n"
    "                           that the game never reports, as DIR/FILE:LINE: error|warning:\n"
    "                           MESSAGE, and what the story's package lacks; exit status 1\n"
    "                           when there was an error; --unanswered adds a note for each\n"
    "                           command whose pairs with some objects no line answers (the game\n"
    "                           says \"Tu nesto ne stima, zar ne?\")\n";

namespace {

bool ByPlace(const Finding& a, const Finding& b) {
  if (a.origin.file != b.origin.file) {
    return a.origin.file < b.origin.file;
  }
  return a.origin.line < b.origin.line;
}

// A finding on a line that had a mistake of its own, or that lost an item to one, follows from
// that mistake.
bool FollowsFromMistake(const StoryData& story, const Finding& finding) {
  const SourceMistakes& mistakes = story.mistakes;
  return mistakes.OnMistakenLine(finding.origin) ||
         (!finding.other.file.empty() && mistakes.OnMistakenLine(finding.other));
}

// The source reader's messages become findings, and so does what is said of the story's
// package.
void AddSourceFindings(const std::string& dir, const StorySource& source,
                       std::vector<Finding>& findings) {
  for (const SourceMessage& message : source.messages) {
    findings.push_back({message.origin, message.error, message.text, false, {}});
  }
  CheckPackagePlan(dir, source.packagePlan, findings);
}

// The rules' findings about STORY after those of reading it, all in the order of their files
// and lines.
void AddRuleFindings(const StoryData& story, const CheckOptions& options,
                     std::vector<Finding>& findings) {
  for (Finding& finding : CheckStoryData(story, options)) {
    findings.push_back(std::move(finding));
  }
  std::stable_sort(findings.begin(), findings.end(), ByPlace);
}

// A story folder holds story.txt; anything else is taken for a folder of data files.
bool ReadStory(const std::string& dir, StoryData& story, std::vector<Finding>& findings,
               std::ostream& err) {
  if (IsStorySourceFolder(dir)) {
    StorySource source;
    std::ostringstream said;
    ReadStorySource(dir, source, said);
    AddSourceFindings(dir, source, findings);
    story = std::move(source.data);
    return true;
  }
  if (!ReadStoryDataFolder(dir, story, err)) {
    return false;
  }
  CheckStoryRecord(dir, findings);
  return true;
}

}  // namespace

std::vector<Finding> CheckStoryData(const StoryData& story, const CheckOptions& options) {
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
  if (options.unanswered) {
    NoteUnansweredPairs(story, findings);
  }
  // A line written once may stand in many places (`on COMMAND *` in every pair it answers):
  // what is wrong with it is said once.
  std::set<std::tuple<std::string, int, bool, std::string>> said;
  std::erase_if(findings, [&](const Finding& finding) {
    return FollowsFromMistake(story, finding) ||
           !said.insert({finding.origin.file, finding.origin.line, finding.error, finding.message})
                .second;
  });
  std::stable_sort(findings.begin(), findings.end(), ByPlace);
  return findings;
}

bool CheckStoryFolder(const std::string& dir, const CheckOptions& options,
                      std::vector<Finding>& findings, std::ostream& err) {
  StoryData story;
  findings.clear();
  if (!ReadStory(dir, story, findings, err)) {
    return false;
  }
  AddRuleFindings(story, options, findings);
  return true;
}

std::vector<Finding> CheckStorySource(const std::string& dir, const StorySource& source,
                                      const CheckOptions& options) {
  std::vector<Finding> findings;
  AddSourceFindings(dir, source, findings);
  AddRuleFindings(source.data, options, findings);
  return findings;
}

std::string FindingLine(const std::string& dir, const Finding& finding) {
  std::string kind = finding.note ? ": note: " : finding.error ? ": error: " : ": warning: ";
  return PlaceIn(dir, finding.origin) + kind + Printable(finding.message);
}

int PrintFindings(const std::string& shown, const std::vector<Finding>& findings,
                  std::ostream& out) {
  int errors = 0;
  for (const Finding& finding : findings) {
    out << FindingLine(shown, finding) << "\n";
    errors += finding.error ? 1 : 0;
  }
  return errors;
}

int CheckStory(const std::string& dir, std::ostream& out, const CheckOptions& options,
               const std::string& shownAs) {
  std::vector<Finding> findings;
  if (!CheckStoryFolder(dir, options, findings, out)) {
    return 1;
  }
  return PrintFindings(shownAs.empty() ? dir : shownAs, findings, out) > 0 ? 1 : 0;
}

int CheckCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  constexpr OptionSpec kOptions[] = {{"--unanswered", false}};
  ParsedArguments parsed;
  std::optional<std::string> problem = ParseArguments(arguments, kOptions, parsed);
  if (!problem && parsed.positional.size() != 1) {
    problem = "check takes one folder or package";
  }
  if (problem) {
    err << ToolName() << ": " << *problem << "\nusage:\n" << WithToolName(kCheckUsage);
    return 2;
  }
  CheckOptions options;
  options.unanswered = !parsed.options.empty();
  // A package is checked from its files unpacked, its places named inside it ("x.vran/...").
  const std::string& named = parsed.positional.front();
  OpenedStory story;
  if (!OpenStory(named, story, err)) {
    return 1;
  }
  return CheckStory(story.dir, out, options, story.unpacked ? named : "");
}

}  // namespace avd

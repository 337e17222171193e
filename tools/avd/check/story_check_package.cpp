// The package's part of `avd check`: the story's IFID and record, missing or incomplete.
#include "tools/avd/check/story_check_package.h"

#include <filesystem>

#include "package/bounded_file.h"
#include "package/ifiction.h"
#include "package/package_rules.h"
#include "play/story_files.h"
#include "tools/avd/check/story_check_rules.h"

namespace avd {

namespace {

namespace fs = std::filesystem;

// Puts all the missing fields into one warning instead of one for each. HOW is added straight
// after "package", so it must bring its own leading space or be empty.
void WarnAboutMissingFields(const Origin& origin, const package::StoryMetadata& metadata,
                            std::string_view how, std::vector<Finding>& findings) {
  std::vector<std::string> missing = package::MissingFields(metadata);
  if (missing.empty()) {
    return;
  }
  std::string names;
  for (std::size_t i = 0; i < missing.size(); ++i) {
    // The separator depends on the place in the list: nothing before the first name, " and "
    // before the last, ", " between. Three names give "a, b and c", two give "a and b", and one
    // stands alone.
    names += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
  }
  AddWarning(findings, origin,
             "the story's record has no " + names + " for its package" + std::string(how));
}

}  // namespace

void CheckPackagePlan(const std::string& src, const PackagePlan& plan,
                      std::vector<Finding>& findings) {
  const Origin story{"story.txt", 0};
  if (plan.metadata.ifid.empty()) {
    AddWarning(findings, story,
               "no ifid, which names the story in its package and its play folders: declare "
               "one, such as ifid " +
                   package::NewIfid() + " (made just now)");
  }
  WarnAboutMissingFields(story, plan.metadata,
                         " (title, author, language, headline, first-published and description "
                         "lines of story.txt)",
                         findings);
  if (plan.cover.empty()) {
    return;
  }
  std::string bytes;
  if (std::string mistake = CoverMistake(src, plan, bytes); !mistake.empty()) {
    AddWarning(findings, plan.coverOrigin, mistake);
  }
}

void CheckStoryRecord(const std::string& dir, std::vector<Finding>& findings) {
  const std::string name(play::kStoryRecordName);
  // With an error_code the lookup reports a failure there instead of throwing out of the check.
  std::error_code error;
  fs::path path = fs::path(dir) / name;
  if (!fs::exists(path, error)) {
    return;
  }
  std::string bytes;
  std::string problem;
  package::StoryMetadata metadata;
  // The record is parsed only when the file could be read within the size limit. Either step
  // leaves its reason in problem, and the return keeps a record that did not read from also being
  // reported for missing fields.
  if (!package::ReadBoundedFile(path.string(), play::kLargestStoryFile, bytes, problem) ||
      !package::ReadIFiction(bytes, metadata, problem)) {
    AddError(findings, {name, 0}, problem);
    return;
  }
  WarnAboutMissingFields({name, 0}, metadata, "", findings);
}

}  // namespace avd

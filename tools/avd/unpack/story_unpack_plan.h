// What the parts of `avd unpack` share: the data files by their role, the generated names and
// the warnings about what will not build back as it is.
#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/command_parser.h"
#include "tools/avd/core/story_data.h"
#include "tools/avd/unpack/story_unpack_items.h"

namespace avd {

struct UnpackPlan {
  UnpackPlan(const StoryData& story, std::ostream& errors) : data(story), err(errors) {}

  const StoryData& data;
  std::ostream& err;

  // The data files by role: action files by command, script files, passage files by prefix
  // ("03"), and the files copied as they are (intro files and files of no role).
  std::map<int, const DataFile*> actionFiles;
  std::map<std::string, const DataFile*> scriptFiles;
  std::map<std::string, const DataFile*> passageFiles;
  std::vector<std::string> copies;
  const DataFile* pronunciations = nullptr;  // izgovor.avd, when izgovor.txt can say it

  References references;
  UnpackNames names;
  // Whether poeni.avd's first line is what the flags' points make, and those points.
  bool pointsByFlags = false;
  std::map<int, int> points;
  std::map<std::string, int> lines;  // the lines directives
  std::set<std::string> warned;      // files already warned about

  // "avd: warning: FILE: MESSAGE".
  void Warn(const std::string& file, const std::string& message);
};

// The line of a data file, empty past its end (as the game reads it).
const std::string& LineOf(const DataFile& file, int number);

// Names every room, flag, object and command the story.txt will declare, and passages.
void MakeNames(UnpackPlan& plan);
// The lines directives for the files whose line count differs from what build makes.
void PlanLineCounts(UnpackPlan& plan);

// The source files' text.
std::string StorySourceText(const UnpackPlan& plan);
std::string ActionsSourceText(UnpackPlan& plan);
std::string ScriptsSourceText(UnpackPlan& plan);
std::string IntroSourceText(const UnpackPlan& plan);

}  // namespace avd

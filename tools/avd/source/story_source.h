// Reading a story's source folder (story.txt, actions*.txt, scripts.txt, text/NN*.txt,
// intro.txt, izgovor.txt) into the lines of its data files, and what story.txt says of its
// package.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/avd/core/story_data.h"
#include "tools/avd/source/package_plan.h"

namespace avd {

// How the intro's files are made, from intro.txt.
struct IntroPlan {
  std::vector<std::string> signatureArguments;  // what `avd signature` takes before OUT
  std::string signatureBytes;                   // potpis.avd as those arguments make it
  Origin signatureOrigin;
  std::vector<std::string> pictures;  // four image paths, relative to the story folder
  Origin picturesOrigin;
  std::vector<std::string> copies;  // files put into the data folder as they are
  std::vector<Origin> copyOrigins;
};

// A mistake (or a warning) found while reading a source file.
struct SourceMessage {
  Origin origin;
  bool error = true;
  std::string text;
};

struct StorySource {
  StoryData data;
  IntroPlan intro;
  std::vector<SourceMessage> messages;  // in the order they were found
  PackagePlan packagePlan;
};

// Whether DIR is a story's source folder: it holds story.txt, of whatever kind (one that is no
// regular file is an error of the source, never a reason to take DIR for data files).
bool IsStorySourceFolder(const std::string& dir);

// Reads the story folder SRC. Every mistake that stops a build, and every warning, is kept in
// STORY's messages and written to ERR as "SRC/FILE:LINE: error: MESSAGE" (or "warning:");
// returns false when there was an error.
bool ReadStorySource(const std::string& src, StorySource& story, std::ostream& err);

// "SRC/FILE:LINE: error: MESSAGE": a message as every command of avd writes it.
std::string MessageLine(const std::string& src, const SourceMessage& message);

}  // namespace avd

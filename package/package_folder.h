// A story package unpacked into a folder: its data files beside story.iFiction, the cover and
// the descriptions, as `avd pack` takes a data folder, as avd unpacks a package to play it and
// as the page stages the entries it unzipped.
#pragma once

#include <string>
#include <vector>

#include "package/story_package.h"

namespace package {

// Reads the package files of the folder DIR: every data file (by its name, in small letters;
// never config.avd), story.iFiction, which must be there, and the cover and the descriptions
// when they are. IGNORED gets the other files' names. False with what is wrong in PROBLEM,
// naming the file: a file that cannot be read or is past the bounds, a record that does not
// read, two data files of one name in different cases, or whatever CheckStoryPackage finds.
bool ReadStoryFolder(const std::string& dir, StoryPackage& package,
                     std::vector<std::string>& ignored, std::string& problem);

// Writes every file of PACKAGE, and its record as story.iFiction, into the folder DIR (made
// when missing), each replaced only once it is whole. False with the file that could not be
// written in PROBLEM.
bool WriteStoryFolder(const StoryPackage& package, const std::string& dir, std::string& problem);

}  // namespace package

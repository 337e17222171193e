// A story package as a .vran file, written and read through libzip: the writer gives the same
// bytes for the same package, the reader takes nothing a package must not hold and unpacks no
// more than the bounds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "package/story_package.h"

namespace package {

// Writes PACKAGE into the file PATH, replacing it only once the new file is whole: "mimetype"
// first and stored, then story.iFiction and the files in their order, deflated (stored as they
// are when STORED, for a server that compresses what it sends), all dated 1980-01-01 (the
// earliest date a zip can hold) so that the bytes depend on the package alone. False with what
// is wrong in PROBLEM: the package would be refused (CheckStoryPackage) or the file cannot be
// written.
bool WriteStoryPackage(const StoryPackage& package, const std::string& path, std::string& problem,
                       bool stored = false);

// Reads the package in the file PATH. False with what is wrong in PROBLEM, naming the entry
// where it is one: see CheckPackageDirectory for the records, then entries that unpack past
// the bounds or damaged, and a story.iFiction that is no record. IGNORED gets the names of the
// entries a package has no use for (the settings, other files), which are not unpacked.
bool ReadStoryPackage(const std::string& path, StoryPackage& package,
                      std::vector<std::string>& ignored, std::string& problem);
// The same for a package's bytes.
bool ReadStoryPackageBytes(std::string_view bytes, StoryPackage& package,
                           std::vector<std::string>& ignored, std::string& problem);

// True when the file PATH starts as a story package does (its first entry "mimetype" holding
// the type), whatever its name.
bool LooksLikeStoryPackage(const std::string& path);

}  // namespace package

// A story's iFiction record (the Treaty of Babel's bibliographic XML), as a package's
// story.iFiction holds it: its writer and its reader, side by side.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "package/cover_image.h"
#include "package/story_metadata.h"

namespace package {

// The story format's name in the record.
inline constexpr std::string_view kFormatName = "vran4";

// The record of METADATA, with the cover's section when the package has a cover of this size.
// Empty fields are left out; the description's paragraphs are divided by <br/>.
std::string WriteIFiction(const StoryMetadata& metadata, const std::optional<ImageSize>& cover);

// The metadata of the record's first story. False with what is wrong in PROBLEM for a document
// that is no iFiction record, or one whose IFID is no UUID in capitals. The texts come back with
// their blanks made single spaces; a field the record lacks stays empty.
bool ReadIFiction(std::string_view document, StoryMetadata& metadata, std::string& problem);

}  // namespace package

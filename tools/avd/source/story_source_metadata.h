// The declarations of story.txt for the story's package, read and written side by side: the
// reader takes them into the source's PackagePlan, the writer gives the lines `avd unpack`
// puts into the story.txt of an unpacked package.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "package/story_metadata.h"
#include "tools/avd/source/story_source_reader.h"

namespace avd {

// The keywords, for the message about an unknown declaration.
extern const char* const kPackageKeywords;

// Reads LINE when its first word is one of the package's declarations into the reader's
// PackagePlan (writing its mistakes as errors); false when it is none of them.
bool ReadPackageDeclaration(SourceReader& reader, const SourceLine& line,
                            const std::vector<Word>& words);

// The lines of story.txt that declare METADATA, the cover file COVER (empty: none) and the
// DESCRIPTIONS (the text of each description entry by its name), with a comment above them.
std::string PackageDeclarations(const package::StoryMetadata& metadata, const std::string& cover,
                                const std::map<std::string, std::string>& descriptions);

}  // namespace avd

// The names of play folders: the bundled story's, and that of any other story, made of what
// the story is (where its folder lies, or the IFID of its package) so that two stories never
// share one.
#pragma once

#include <string>
#include <string_view>

namespace play {

// The bundled story's play folder keeps the name it has always had, and with it the positions.
constexpr const char* kBundledPlayFolderName = "vran4";

// The play folder of a story known by `identity` (what tells it from every other story: the
// real path of its folder, or the identifier a story package carries): `label` in safe
// characters (letters, digits, ".", "_" and "-", one "_" for each other byte, no leading dot,
// "story" when nothing is left, at most 48 bytes), "-", and a short digest of the identity. The
// digest makes two stories of one label different and keeps every story out of the bundled
// one's folder. Bytes are taken as they are, so no locale changes a name.
std::string PlayFolderName(std::string_view label, std::string_view identity);

// The play folder of a story folder, by its real path: its last name and the path's digest.
std::string StoryFolderPlayName(std::string_view realPath);

// The IFID of the bundled story, as its source declares it.
extern const std::string_view kBundledStoryIfid;

// Whether the story package of this IFID is the bundled story, which keeps its play folder
// whatever file it comes in.
bool IsBundledStory(std::string_view ifid);

// The play folder of a story package, by the IFID that names the story wherever it goes (a UUID
// in capitals, checked by the package's reader): the bundled story's for its IFID, else the
// IFID itself, so that the same story under any file name has one play folder and two stories
// never share one. Any byte of the IFID that is no letter, digit, "." "_" or "-" becomes "_".
std::string PackagePlayFolderName(std::string_view ifid);

}  // namespace play

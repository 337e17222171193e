// The names of play folders: the bundled story's, and that of any other story, made of what
// the story is so that two stories never share one.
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

}  // namespace play

// What a story package (a .vran file) holds and the bounds of reading one: the one statement of
// these rules, which every reader of packages calls, whatever does its unzipping. What a story's
// files are, which of them the game needs and how large they may be are the play folder's rules
// (play/story_files.h), which a package keeps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "play/story_files.h"

namespace package {

// The type of a story package, as its first entry holds it and the desktop knows it.
inline constexpr std::string_view kMimeType = "application/x-vran4-story";
inline constexpr std::string_view kFileExtension = ".vran";

// The entries besides the story's files (its data files and its record, play::kStoryRecordName).
inline constexpr std::string_view kMimetypeEntry = "mimetype";
inline constexpr std::string_view kCoverEntry = "cover.png";
// Plain-text descriptions of the intro's four pictures, from left to right, and of the bus map,
// for players who cannot see them.
inline constexpr std::array<std::string_view, 5> kDescriptionEntries = {
    "picture-1.txt", "picture-2.txt", "picture-3.txt", "picture-4.txt", "bus-map.txt"};

// Reading stops as soon as one entry has given more than play::kLargestStoryFile bytes or all of
// them more than play::kLargestStory, whatever their records claim. A package file larger than
// the entries' bound with room for their records is refused before it is read.
inline constexpr std::uint64_t kMebibyte = 1 << 20;
inline constexpr std::uint64_t kLargestPackage = play::kLargestStory + kMebibyte;

// "16 MiB", as messages give a bound.
std::string Mebibytes(std::uint64_t bytes);

enum class EntryKind { kMimetype, kMetadata, kCover, kDescription, kDataFile, kOther };

// What an entry of this plain name is. Data files are known by the play folder's rule
// (play::StoryDataFileName), without regard to case as DOS names are; every other entry by its
// exact name.
EntryKind KindOfEntry(std::string_view name);

// Whether an entry of KIND is unpacked into a package's files: all but "mimetype", which only
// types the file, and the entries a package has no use for.
bool IsUnpackedEntry(EntryKind kind);

// An entry's name as a package's files hold it and a play folder takes it: a data file's in
// small letters, every other as it is.
std::string StoredName(std::string_view name);

// What is wrong with an entry's name, or nothing (an empty text): a package holds plain file
// names only, so that no entry reaches outside the folder it is unpacked into.
std::string EntryNameProblem(std::string_view name);

// A package's first bytes hold, from this offset on, the name "mimetype" and the type: the
// magic by which desktops know a package.
inline constexpr std::size_t kMagicOffset = 30;
std::string MagicText();
// Whether the bytes start as a story package does: a zip's first record, the magic after it.
bool StartsAsStoryPackage(std::string_view bytes);

// What an entry's name is said to be in messages: the name, with any control character as '?'.
std::string ShownName(std::string_view name);

}  // namespace package

// What a story package holds: the kinds of its entries by name and the names no entry may have.
#include "package/package_rules.h"

#include <algorithm>

namespace package {

namespace {

bool IsControl(char c) {
  // char may be signed: without the cast the bytes of a UTF-8 letter could be negative, count as
  // below 32 and be taken for control characters.
  auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == 127;
}

}  // namespace

std::string Mebibytes(std::uint64_t bytes) {
  // Whole division rounds down: 16777216 bytes give "16 MiB", and so does anything more that stays
  // below 17 MiB.
  return std::to_string(bytes / kMebibyte) + " MiB";
}

std::string StoredName(std::string_view name) {
  return play::StoryDataFileName(name).value_or(std::string(name));
}

EntryKind KindOfEntry(std::string_view name) {
  if (name == kMimetypeEntry) {
    return EntryKind::kMimetype;
  }
  if (name == play::kStoryRecordName) {
    return EntryKind::kMetadata;
  }
  if (name == kCoverEntry) {
    return EntryKind::kCover;
  }
  if (std::find(kDescriptionEntries.begin(), kDescriptionEntries.end(), name) !=
      kDescriptionEntries.end()) {
    return EntryKind::kDescription;
  }
  return play::StoryDataFileName(name) ? EntryKind::kDataFile : EntryKind::kOther;
}

bool IsUnpackedEntry(EntryKind kind) {
  return kind != EntryKind::kMimetype && kind != EntryKind::kOther;
}

std::string EntryNameProblem(std::string_view name) {
  if (name.empty()) {
    return "an entry without a name";
  }
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
    return "a path, where a package holds plain file names only";
  }
  // With slashes ruled out, these two names could still mean a folder instead of a file in it.
  if (name == "." || name == "..") {
    return "not a file name";
  }
  // This refuses a zero byte too, so a name passed on as a C string is not cut short.
  if (std::any_of(name.begin(), name.end(), IsControl)) {
    return "a control character in the name";
  }
  return "";
}

std::string MagicText() {
  return std::string(kMimetypeEntry) + std::string(kMimeType);
}

bool StartsAsStoryPackage(std::string_view bytes) {
  // The size is tested before substr, which throws for an offset past the end.
  return bytes.starts_with("PK\x03\x04") && bytes.size() >= kMagicOffset &&
         bytes.substr(kMagicOffset).starts_with(MagicText());
}

std::string ShownName(std::string_view name) {
  std::string shown(name);
  std::replace_if(shown.begin(), shown.end(), IsControl, '?');
  return shown;
}

}  // namespace package

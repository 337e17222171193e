// What a story package holds: the kinds of its entries by name, the data files a story needs and
// the names no entry may have.
#include "package/package_rules.h"

#include <algorithm>

namespace package {

namespace {

bool IsControl(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == 127;
}

std::string SmallLetters(std::string_view text) {
  std::string small(text);
  std::transform(small.begin(), small.end(), small.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return small;
}

}  // namespace

std::string Mebibytes(std::uint64_t bytes) {
  return std::to_string(bytes / kMebibyte) + " MiB";
}

bool IsDataFileName(std::string_view name) {
  return play::StoryDataFileName(name).has_value();
}

std::string StoredDataFileName(std::string_view name) {
  return play::StoryDataFileName(name).value_or(SmallLetters(name));
}

EntryKind KindOfEntry(std::string_view name) {
  if (name == kMimetypeEntry) {
    return EntryKind::kMimetype;
  }
  if (name == kMetadataEntry) {
    return EntryKind::kMetadata;
  }
  if (name == kCoverEntry) {
    return EntryKind::kCover;
  }
  if (std::find(kDescriptionEntries.begin(), kDescriptionEntries.end(), name) !=
      kDescriptionEntries.end()) {
    return EntryKind::kDescription;
  }
  return IsDataFileName(name) ? EntryKind::kDataFile : EntryKind::kOther;
}

std::vector<std::string> MissingDataFiles(const std::set<std::string>& names) {
  return play::MissingEngineFiles(names);
}

std::string EntryNameProblem(std::string_view name) {
  if (name.empty()) {
    return "an entry without a name";
  }
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
    return "a path, where a package holds plain file names only";
  }
  if (name == "." || name == "..") {
    return "not a file name";
  }
  if (std::any_of(name.begin(), name.end(), IsControl)) {
    return "a control character in the name";
  }
  return "";
}

std::string MagicText() {
  return std::string(kMimetypeEntry) + std::string(kMimeType);
}

std::string ShownName(std::string_view name) {
  std::string shown(name);
  std::replace_if(shown.begin(), shown.end(), IsControl, '?');
  return shown;
}

}  // namespace package

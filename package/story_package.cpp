// A story package's parts: made from metadata and files, checked as a reader would, in the
// order they are written.
#include "package/story_package.h"

#include <algorithm>
#include <set>

#include "package/cover_image.h"
#include "package/ifiction.h"
#include "package/package_rules.h"
#include "play/story_files.h"

namespace package {

namespace {

// Where an entry of this name stands among the package's files: the cover, the descriptions
// in their order, then the rest (by name, as the map holds them).
int Rank(const std::string& name) {
  switch (KindOfEntry(name)) {
    case EntryKind::kCover:
      return 0;
    case EntryKind::kDescription:
      // Descriptions count from 1, in the order kDescriptionEntries lists them, because the cover
      // holds 0.
      return 1 + static_cast<int>(
                     std::find(kDescriptionEntries.begin(), kDescriptionEntries.end(), name) -
                     kDescriptionEntries.begin());
    default:
      // One past the last description: with two descriptions they rank 1 and 2, and everything
      // else shares 3.
      return 1 + static_cast<int>(kDescriptionEntries.size());
  }
}

}  // namespace

// Nothing is refused here: a metadata record without an IFID or a cover that is no PNG still
// yields a package, and CheckStoryPackage is what reports it.
StoryPackage MakeStoryPackage(const StoryMetadata& metadata,
                              std::map<std::string, std::string> files) {
  StoryPackage package;
  package.metadata = metadata;
  package.files = std::move(files);
  std::optional<ImageSize> cover;
  // The size stays empty without a cover, or when PngImageSize finds none, and the record is then
  // written without one.
  if (auto found = package.files.find(std::string(kCoverEntry)); found != package.files.end()) {
    cover = PngImageSize(found->second);
  }
  package.record = WriteIFiction(metadata, cover);
  return package;
}

// The first fault met is returned, so the order of the checks decides what the user reads; files
// are gone through by name, as the map holds them.
std::optional<PackageFault> CheckStoryPackage(const StoryPackage& package) {
  const std::string record(play::kStoryRecordName);
  if (!IsIfid(package.metadata.ifid)) {
    return PackageFault{record, "no IFID (a UUID in capitals) names the story"};
  }
  if (package.record.size() > play::kLargestStoryFile) {
    return PackageFault{record, "larger than " + Mebibytes(play::kLargestStoryFile)};
  }
  // The record is kept outside `files`, so its size has to be counted here for the total to cover
  // the whole story.
  std::uint64_t total = package.record.size();
  std::set<std::string> dataFiles;
  for (const auto& [name, bytes] : package.files) {
    std::string problem = EntryNameProblem(name);
    EntryKind kind = KindOfEntry(name);
    // These two can be well-formed names, yet an entry under either would clash with the one
    // written from `record` or by the package itself.
    if (problem.empty() && (kind == EntryKind::kMimetype || kind == EntryKind::kMetadata)) {
      problem = "the package writes this entry itself";
    }
    if (!problem.empty()) {
      return PackageFault{ShownName(name), problem};
    }
    if (kind == EntryKind::kCover && !PngImageSize(bytes)) {
      return PackageFault{name, "not a PNG image"};
    }
    if (kind == EntryKind::kDescription) {
      if (std::string what = DescriptionTextProblem(bytes); !what.empty()) {
        return PackageFault{name, what};
      }
    }
    if (bytes.size() > play::kLargestStoryFile) {
      return PackageFault{name, "larger than " + Mebibytes(play::kLargestStoryFile)};
    }
    total += bytes.size();
    if (kind == EntryKind::kDataFile) {
      dataFiles.insert(StoredName(name));
    }
  }
  // Tested after the loop, so a fault of one file is named before the total. A total equal to the
  // bound passes; the entry name is empty because no single file is at fault.
  if (total > play::kLargestStory) {
    return PackageFault{"", "its files hold more than " + Mebibytes(play::kLargestStory)};
  }
  return MissingDataFilesFault(dataFiles);
}

bool TakeRecord(StoryPackage& package, std::string& problem) {
  std::string what;
  // The metadata must be filled in first, since the check looks at its IFID. On failure the
  // package may keep what was read.
  if (!ReadIFiction(package.record, package.metadata, what)) {
    problem = std::string(play::kStoryRecordName) + ": " + what;
    return false;
  }
  if (std::optional<PackageFault> fault = CheckStoryPackage(package)) {
    problem = Describe(*fault);
    return false;
  }
  return true;
}

play::StoryInMemory PlayFolderStory(const StoryPackage& package, std::string name) {
  play::StoryInMemory story;
  story.name = std::move(name);
  for (const auto& [entry, bytes] : package.files) {
    // An entry is copied when its name is already the one StoryFileName gives it; the others are
    // left out.
    if (play::StoryFileName(entry) == entry) {
      story.files[entry] = bytes;
    }
  }
  story.files[std::string(play::kStoryRecordName)] = package.record;
  return story;
}

std::vector<std::string> EntryOrder(const StoryPackage& package) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : package.files) {
    names.push_back(name);
  }
  // The names come from the map already sorted, and the stable sort keeps that order among entries
  // of equal rank.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return Rank(a) < Rank(b); });
  return names;
}

}  // namespace package

// A package's directory held against what a package holds, and the unpacked bytes against the
// bounds.
#include "package/package_check.h"

#include <set>
#include <vector>

#include "package/package_rules.h"
#include "play/story_files.h"

namespace package {

namespace {

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

// The entry is empty because this serves for the package as a whole; EntryFault takes only the
// text and puts the entry's own name before it.
const PackageFault kZip64{"", "uses zip64 records, which no story package needs"};

// The fault of one entry on its own, or nothing.
std::optional<PackageFault> EntryFault(const ZipEntryRecord& entry) {
  std::string name = ShownName(entry.name);
  if (std::string problem = EntryNameProblem(entry.name); !problem.empty()) {
    return PackageFault{name, problem};
  }
  if (entry.zip64) {
    return PackageFault{name, kZip64.what};
  }
  if (entry.Encrypted()) {
    return PackageFault{name, "encrypted, which a story package never is"};
  }
  if (entry.method != kStored && entry.method != kDeflated) {
    return PackageFault{name, "packed by zip method " + std::to_string(entry.method) +
                                  ", where a package stores or deflates"};
  }
  // This is only the size the record claims; UnpackCount::Take holds the bytes that really come
  // out to the same bound.
  if (entry.size > play::kLargestStoryFile) {
    return PackageFault{name, "larger than " + Mebibytes(play::kLargestStoryFile)};
  }
  return std::nullopt;
}

// Two entries of one name (data files without regard to case).
std::optional<PackageFault> TwiceFault(const ZipDirectory& directory) {
  std::set<std::string> seen;
  for (const ZipEntryRecord& entry : directory.entries) {
    // insert gives false in second when the name is already there. Comparing stored names makes
    // two data files that differ only in case count as one, which matters because both would be
    // unpacked under the same key.
    if (!seen.insert(StoredName(entry.name)).second) {
      return PackageFault{ShownName(entry.name), "a second entry of this name"};
    }
  }
  return std::nullopt;
}

// The first entry is "mimetype", stored, without extra fields, holding the type.
std::optional<PackageFault> MimetypeFault(std::string_view bytes, const ZipDirectory& directory) {
  const std::string entry(kMimetypeEntry);
  if (directory.entries.empty() || directory.entries.front().name != kMimetypeEntry) {
    // The search only chooses the message: a "mimetype" further down is misplaced, none at all is
    // missing.
    for (const ZipEntryRecord& other : directory.entries) {
      if (other.name == kMimetypeEntry) {
        return PackageFault{entry, "not the first entry, as a story package has it"};
      }
    }
    return PackageFault{entry, "missing: a story package starts with this entry"};
  }
  const ZipEntryRecord& first = directory.entries.front();
  // The name and the type must lie at a fixed place in the file, where StartsAsStoryPackage looks
  // for them. Offset 0, storing and no extra fields together ensure it: 30 bytes of header, 8 of
  // name, then the type from byte 38.
  if (first.localOffset != 0) {
    return PackageFault{entry, "does not start the file"};
  }
  if (first.method != kStored) {
    return PackageFault{entry, "compressed, where a story package stores it as it is"};
  }
  if (first.localExtraLength != 0) {
    return PackageFault{entry, "has extra fields, which a story package's first entry never has"};
  }
  // As the entry is stored, its packed bytes are the type itself. substr throws when the offset is
  // past the end, so DIRECTORY must have been read from these same BYTES.
  std::string_view type = bytes.substr(first.dataOffset, first.packedSize);
  if (type != kMimeType) {
    return PackageFault{entry, "holds \"" + ShownName(type.substr(0, 64)) + "\", not \"" +
                                   std::string(kMimeType) + "\""};
  }
  return std::nullopt;
}

// story.iFiction and the data files the game needs are there; the entries that are read hold
// no more than the bounds allow.
std::optional<PackageFault> ContentsFault(const ZipDirectory& directory) {
  std::set<std::string> dataFiles;
  bool metadata = false;
  std::uint64_t total = 0;
  for (const ZipEntryRecord& entry : directory.entries) {
    EntryKind kind = KindOfEntry(entry.name);
    metadata = metadata || kind == EntryKind::kMetadata;
    if (kind == EntryKind::kDataFile) {
      dataFiles.insert(StoredName(entry.name));
    }
    // Entries of no use to a package are never unpacked, so their claimed sizes do not count.
    // EntryFault has already bounded each size, which keeps the sum far from wrapping.
    total += kind == EntryKind::kOther ? 0 : entry.size;
  }
  if (total > play::kLargestStory) {
    return PackageFault{"", "its entries hold more than " + Mebibytes(play::kLargestStory)};
  }
  if (!metadata) {
    return PackageFault{std::string(play::kStoryRecordName),
                        "missing: a story package names its story there"};
  }
  return MissingDataFilesFault(dataFiles);
}

}  // namespace

std::optional<PackageFault> MissingDataFilesFault(const std::set<std::string>& dataFiles) {
  std::vector<std::string> missing = play::MissingEngineFiles(dataFiles);
  if (missing.empty()) {
    return std::nullopt;
  }
  std::string names;
  for (const std::string& name : missing) {
    names += (names.empty() ? "" : ", ") + name;
  }
  // The joined names stand as the entry, so Describe gives for instance "A, B: data files of every
  // story, missing".
  return PackageFault{names, std::string(missing.size() == 1 ? "a data file" : "data files") +
                                 " of every story, missing"};
}

std::string Describe(const PackageFault& fault) {
  return fault.entry.empty() ? fault.what : fault.entry + ": " + fault.what;
}

// The checks stop at the first fault, and their order matters: ContentsFault comes last because it
// adds up sizes that EntryFault has bounded one by one.
std::optional<PackageFault> CheckPackageDirectory(std::string_view bytes,
                                                  const ZipDirectory& directory) {
  if (directory.zip64) {
    return kZip64;
  }
  for (const ZipEntryRecord& entry : directory.entries) {
    if (std::optional<PackageFault> fault = EntryFault(entry)) {
      return fault;
    }
  }
  if (std::optional<PackageFault> fault = TwiceFault(directory)) {
    return fault;
  }
  if (std::optional<PackageFault> fault = MimetypeFault(bytes, directory)) {
    return fault;
  }
  return ContentsFault(directory);
}

bool ReadPackageDirectory(std::string_view bytes, ZipDirectory& directory, std::string& problem) {
  if (bytes.size() > kLargestPackage) {
    problem = "larger than " + Mebibytes(kLargestPackage);
    return false;
  }
  if (!ReadZipDirectory(bytes, directory, problem)) {
    return false;
  }
  if (std::optional<PackageFault> fault = CheckPackageDirectory(bytes, directory)) {
    problem = Describe(*fault);
    return false;
  }
  return true;
}

std::optional<PackageFault> UnpackCount::Take(std::string_view name, std::uint64_t count) {
  // Both counts go up before they are compared, and a count equal to its bound still passes: with
  // 10 bytes left, a Take of 10 is fine and the next byte is the fault. StartEntry must be called
  // before each entry, or the previous entry's bytes count against the next.
  entry += count;
  total += count;
  if (entry > play::kLargestStoryFile) {
    return PackageFault{ShownName(name), "larger than " + Mebibytes(play::kLargestStoryFile) +
                                             " when unpacked, whatever its record claims"};
  }
  if (total > play::kLargestStory) {
    return PackageFault{"", "its entries hold more than " + Mebibytes(play::kLargestStory) +
                                " when unpacked, whatever their records claim"};
  }
  return std::nullopt;
}

}  // namespace package

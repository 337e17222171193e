// The checks a story package passes before and while its entries are unpacked: the directory
// of the zip against what a package holds, and the bytes unpacked against the bounds.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "package/zip_directory.h"

namespace package {

// Why a package is refused: the entry (or entries) concerned, empty for the package as a
// whole, and what is wrong.
struct PackageFault {
  std::string entry;
  std::string what;
};

// "ENTRY: WHAT", or "WHAT" for the package as a whole.
std::string Describe(const PackageFault& fault);

// The fault of a package whose data files (in small letters) are DATA_FILES when the game's
// own are not all among them, or nothing.
std::optional<PackageFault> MissingDataFilesFault(const std::set<std::string>& dataFiles);

// The first fault of the package whose bytes hold DIRECTORY: zip64, an entry of an unsafe name,
// encrypted, packed by another method than storing or deflating, or claiming more than the
// bounds; a "mimetype" entry that is missing, not first, compressed, with extra fields or of
// another type; no story.iFiction; data files the game needs missing.
std::optional<PackageFault> CheckPackageDirectory(std::string_view bytes,
                                                  const ZipDirectory& directory);

// The one step every reader of a package's bytes takes before any entry is unpacked: BYTES
// held to kLargestPackage, their zip directory read into DIRECTORY and checked as above. False
// with what is wrong in PROBLEM, naming the entry where it is one.
bool ReadPackageDirectory(std::string_view bytes, ZipDirectory& directory, std::string& problem);

// The bytes unpacked so far, counted against the bounds whatever the records claim.
struct UnpackCount {
  std::uint64_t total = 0;
  std::uint64_t entry = 0;  // of the entry being unpacked

  void StartEntry() { entry = 0; }
  // Counts COUNT more bytes of the entry NAME; the fault as soon as the entry or all entries
  // together pass their bound.
  std::optional<PackageFault> Take(std::string_view name, std::uint64_t count);
};

}  // namespace package

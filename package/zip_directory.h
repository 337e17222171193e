// The directory of a zip file read from its bytes: what each entry is called, how it is stored
// and where its bytes lie, for the checks a package must pass before any entry is unpacked.
// Unpacking is left to a zip library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace package {

struct ZipEntryRecord {
  std::string name;          // as the central record holds it
  std::uint16_t flags = 0;   // the general purpose bits
  std::uint16_t method = 0;  // 0 stored, 8 deflated, ...
  std::uint32_t crc = 0;
  std::uint64_t packedSize = 0;
  std::uint64_t size = 0;  // as the central record claims it
  std::uint64_t localOffset = 0;
  std::uint16_t localExtraLength = 0;  // of the local record's extra fields
  std::uint64_t dataOffset = 0;        // where the stored or deflated bytes start
  bool zip64 = false;                  // a record of the entry uses zip64's extensions

  bool Encrypted() const;
};

struct ZipDirectory {
  std::vector<ZipEntryRecord> entries;  // in the order of the central directory
  bool zip64 = false;                   // the end records use zip64's extensions
};

// Reads the directory of the zip file BYTES; false with what is wrong in PROBLEM when they hold
// no zip file or a damaged one (records out of place, a zip over several disks).
bool ReadZipDirectory(std::string_view bytes, ZipDirectory& directory, std::string& problem);

}  // namespace package

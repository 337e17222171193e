// A zip file's end record, its central records and the lengths of its local records, read from
// its bytes, each checked to lie inside them.
#include "package/zip_directory.h"

#include <optional>

namespace package {

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr std::size_t kLocalLength = 30;
constexpr std::size_t kCentralLength = 46;
constexpr std::size_t kEndLength = 22;
constexpr std::size_t kZip64LocatorLength = 20;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
// Values that say "see the zip64 record".
constexpr std::uint16_t kSaturated16 = 0xFFFF;
constexpr std::uint32_t kSaturated32 = 0xFFFFFFFF;
// General purpose bits: 0 traditional encryption, 6 strong encryption.
constexpr std::uint16_t kEncryptionBits = 0x0001 | 0x0040;
constexpr std::uint16_t kAesMethod = 99;

// Little-endian numbers at an offset the caller has checked.
std::uint16_t Get16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t Get32(std::string_view bytes, std::size_t at) {
  return Get16(bytes, at) | static_cast<std::uint32_t>(Get16(bytes, at + 2)) << 16;
}

bool Fits(std::string_view bytes, std::uint64_t at, std::uint64_t length) {
  return at <= bytes.size() && length <= bytes.size() - at;
}

// The end record: the last one whose comment runs exactly to the end of the bytes.
std::optional<std::size_t> FindEnd(std::string_view bytes) {
  if (bytes.size() < kEndLength) {
    return std::nullopt;
  }
  std::size_t last = bytes.size() - kEndLength;
  std::size_t first = last > kLongestComment ? last - kLongestComment : 0;
  for (std::size_t at = last + 1; at-- > first;) {
    if (Get32(bytes, at) == kEndSignature &&
        at + kEndLength + Get16(bytes, at + 20) == bytes.size()) {
      return at;
    }
  }
  return std::nullopt;
}

// True when the extra fields hold a zip64 field. False also for fields that do not fit.
bool HasZip64Field(std::string_view extra) {
  std::size_t at = 0;
  while (at + 4 <= extra.size()) {
    std::uint16_t id = Get16(extra, at);
    std::uint16_t length = Get16(extra, at + 2);
    if (id == kZip64ExtraId) {
      return true;
    }
    at += 4 + length;
  }
  return false;
}

// The central record at AT into ENTRY; the offset of the next record, or nothing.
std::optional<std::size_t> ReadCentral(std::string_view bytes, std::size_t at,
                                       ZipEntryRecord& entry) {
  if (!Fits(bytes, at, kCentralLength) || Get32(bytes, at) != kCentralSignature) {
    return std::nullopt;
  }
  entry.flags = Get16(bytes, at + 8);
  entry.method = Get16(bytes, at + 10);
  entry.crc = Get32(bytes, at + 16);
  std::uint32_t packed = Get32(bytes, at + 20);
  std::uint32_t size = Get32(bytes, at + 24);
  std::size_t nameLength = Get16(bytes, at + 28);
  std::size_t extraLength = Get16(bytes, at + 30);
  std::size_t commentLength = Get16(bytes, at + 32);
  std::uint16_t disk = Get16(bytes, at + 34);
  std::uint32_t local = Get32(bytes, at + 42);
  std::size_t variable = nameLength + extraLength + commentLength;
  if (!Fits(bytes, at + kCentralLength, variable)) {
    return std::nullopt;
  }
  entry.name = std::string(bytes.substr(at + kCentralLength, nameLength));
  entry.packedSize = packed;
  entry.size = size;
  entry.localOffset = local;
  entry.zip64 = packed == kSaturated32 || size == kSaturated32 || local == kSaturated32 ||
                disk == kSaturated16 ||
                HasZip64Field(bytes.substr(at + kCentralLength + nameLength, extraLength));
  return at + kCentralLength + variable;
}

// The local record of ENTRY: where its bytes start, and whether it holds zip64 fields. False
// when it is not where the central record says or not of the same name.
bool ReadLocal(std::string_view bytes, ZipEntryRecord& entry) {
  std::uint64_t at = entry.localOffset;
  if (!Fits(bytes, at, kLocalLength) || Get32(bytes, at) != kLocalSignature) {
    return false;
  }
  std::size_t nameLength = Get16(bytes, at + 26);
  entry.localExtraLength = Get16(bytes, at + 28);
  if (!Fits(bytes, at + kLocalLength, nameLength + entry.localExtraLength) ||
      bytes.substr(at + kLocalLength, nameLength) != entry.name) {
    return false;
  }
  std::string_view extra = bytes.substr(at + kLocalLength + nameLength, entry.localExtraLength);
  entry.zip64 = entry.zip64 || HasZip64Field(extra) || Get32(bytes, at + 18) == kSaturated32 ||
                Get32(bytes, at + 22) == kSaturated32;
  entry.dataOffset = at + kLocalLength + nameLength + entry.localExtraLength;
  return Fits(bytes, entry.dataOffset, entry.packedSize);
}

}  // namespace

bool ZipEntryRecord::Encrypted() const {
  return (flags & kEncryptionBits) != 0 || method == kAesMethod;
}

bool ReadZipDirectory(std::string_view bytes, ZipDirectory& directory, std::string& problem) {
  directory = ZipDirectory{};
  std::optional<std::size_t> end = FindEnd(bytes);
  if (!end) {
    problem = "not a zip file (no end record)";
    return false;
  }
  std::uint16_t disk = Get16(bytes, *end + 4);
  std::uint16_t directoryDisk = Get16(bytes, *end + 6);
  std::uint16_t diskEntries = Get16(bytes, *end + 8);
  std::uint16_t count = Get16(bytes, *end + 10);
  std::uint32_t length = Get32(bytes, *end + 12);
  std::uint32_t offset = Get32(bytes, *end + 16);
  directory.zip64 = (*end >= kZip64LocatorLength &&
                     Get32(bytes, *end - kZip64LocatorLength) == kZip64LocatorSignature) ||
                    count == kSaturated16 || diskEntries == kSaturated16 ||
                    length == kSaturated32 || offset == kSaturated32;
  if (directory.zip64) {
    return true;
  }
  if (disk != 0 || directoryDisk != 0 || diskEntries != count) {
    problem = "a zip file over several disks";
    return false;
  }
  if (!Fits(bytes, offset, length) || offset + length > *end) {
    problem = "damaged (the central directory lies outside the file)";
    return false;
  }
  std::size_t at = offset;
  for (std::uint16_t i = 0; i < count; ++i) {
    ZipEntryRecord entry;
    std::optional<std::size_t> next = ReadCentral(bytes, at, entry);
    if (!next || *next > offset + length) {
      problem = "damaged (central record " + std::to_string(i + 1) + " is cut or out of place)";
      return false;
    }
    at = *next;
    if (!entry.zip64 && !ReadLocal(bytes, entry)) {
      problem = "damaged (the local record of entry " + std::to_string(i + 1) +
                " is cut, out of place or of another name)";
      return false;
    }
    directory.entries.push_back(std::move(entry));
  }
  return true;
}

}  // namespace package

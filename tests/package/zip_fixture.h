// Zip files made for the tests of story packages: a good package of a tiny story written by the
// package writer, zips of chosen entries written by libzip, zips written byte by byte where
// libzip would not write what a test needs (zip64 records, encryption bits), and the sizes a
// zip's records claim changed after writing.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "package/package_rules.h"
#include "package/package_zip.h"
#include "package/story_package.h"
#include "play/story_files.h"

namespace package_test {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A temporary file's path, unique to the process and the name.
inline std::filesystem::path ScratchFile(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("package-test-" + std::to_string(::getpid()) + "-" + name);
}

inline package::StoryMetadata TinyMetadata() {
  package::StoryMetadata metadata;
  metadata.ifid = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";
  metadata.title = "Mala prica";
  metadata.author = "Autor & drugovi";
  metadata.language = "sr-Latn";
  metadata.headline = "Proba";
  metadata.firstPublished = "2026";
  metadata.description = {"Prvi pasus.", "Drugi <pasus>."};
  return metadata;
}

// The data files every story holds, each a few bytes, and one action file.
inline std::map<std::string, std::string> TinyDataFiles() {
  std::map<std::string, std::string> files;
  for (std::string_view name : play::kEngineFiles) {
    files[std::string(name)] = "bytes of " + std::string(name) + "\r\n";
  }
  files["1obj.avd"] = "action\r\n";
  return files;
}

inline package::StoryPackage TinyPackage() {
  std::map<std::string, std::string> files = TinyDataFiles();
  files["picture-1.txt"] = "Gavran na monitoru.\n";
  return package::MakeStoryPackage(TinyMetadata(), files);
}

// The bytes the package writer gives for PACKAGE.
inline std::string PackageBytes(const package::StoryPackage& package) {
  std::filesystem::path path = ScratchFile("written.vran");
  std::string problem;
  EXPECT_TRUE(package::WriteStoryPackage(package, path.string(), problem)) << problem;
  std::string bytes = ReadBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

struct LibzipEntry {
  std::string name;
  std::string bytes;
  bool store = false;
};

// A zip of ENTRIES in their order, as libzip writes it.
inline std::string LibzipBytes(const std::vector<LibzipEntry>& entries) {
  std::filesystem::path path = ScratchFile("libzip.zip");
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(zip, nullptr);
  for (const LibzipEntry& entry : entries) {
    zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
    zip_int64_t index = zip_file_add(zip, entry.name.c_str(), source, 0);
    EXPECT_GE(index, 0) << entry.name;
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                             entry.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  EXPECT_EQ(zip_close(zip), 0);
  std::string bytes = ReadBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

// The entries of a good package, for libzip: mimetype first and stored, the record, the data.
inline std::vector<LibzipEntry> GoodEntries() {
  package::StoryPackage tiny = TinyPackage();
  std::vector<LibzipEntry> entries = {
      {"mimetype", std::string(package::kMimeType), true},
      {"story.iFiction", tiny.record, false},
  };
  for (const auto& [name, bytes] : tiny.files) {
    entries.push_back({name, bytes, false});
  }
  return entries;
}

inline void Put16(std::string& bytes, std::uint16_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8);
}

inline void Put32(std::string& bytes, std::uint32_t value) {
  Put16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
  Put16(bytes, static_cast<std::uint16_t>(value >> 16));
}

struct HandEntry {
  std::string name;
  std::string bytes;        // stored as they are
  std::uint16_t flags = 0;  // general purpose bits
  std::string extra;        // extra fields, in the local and the central record
};

// A zip of stored ENTRIES written record by record, with a zip64 end locator before the end
// record when ZIP64_END.
inline std::string HandMadeZip(const std::vector<HandEntry>& entries, bool zip64End = false) {
  std::string zip;
  std::string central;
  for (const HandEntry& entry : entries) {
    auto crc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.bytes.data()),
                                         static_cast<uInt>(entry.bytes.size())));
    auto size = static_cast<std::uint32_t>(entry.bytes.size());
    auto offset = static_cast<std::uint32_t>(zip.size());
    std::string common;
    Put16(common, 20);  // version needed
    Put16(common, entry.flags);
    Put16(common, 0);     // stored
    Put16(common, 0);     // time
    Put16(common, 0x21);  // 1980-01-01
    Put32(common, crc);
    Put32(common, size);
    Put32(common, size);
    Put16(common, static_cast<std::uint16_t>(entry.name.size()));
    Put16(common, static_cast<std::uint16_t>(entry.extra.size()));
    Put32(zip, 0x04034B50);
    zip += common + entry.name + entry.extra + entry.bytes;
    Put32(central, 0x02014B50);
    Put16(central, 0x031E);  // made by: Unix
    central += common;
    Put16(central, 0);  // comment
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    Put32(central, 0);  // external attributes
    Put32(central, offset);
    central += entry.name + entry.extra;
  }
  auto centralOffset = static_cast<std::uint32_t>(zip.size());
  zip += central;
  if (zip64End) {
    Put32(zip, 0x07064B50);
    Put32(zip, 0);
    Put32(zip, static_cast<std::uint32_t>(zip.size()));
    Put32(zip, 0);
    Put32(zip, 1);
  }
  Put32(zip, 0x06054B50);
  Put16(zip, 0);
  Put16(zip, 0);
  Put16(zip, static_cast<std::uint16_t>(entries.size()));
  Put16(zip, static_cast<std::uint16_t>(entries.size()));
  Put32(zip, static_cast<std::uint32_t>(central.size()));
  Put32(zip, centralOffset);
  Put16(zip, 0);
  return zip;
}

// The entries of a good package, for the hand-made writer.
inline std::vector<HandEntry> GoodHandEntries() {
  std::vector<HandEntry> entries;
  for (const LibzipEntry& entry : GoodEntries()) {
    entries.push_back({entry.name, entry.bytes, 0, ""});
  }
  return entries;
}

// A zip64 extra field: the sizes of an entry of SIZE bytes.
inline std::string Zip64Extra(std::uint32_t size) {
  std::string extra;
  Put16(extra, 0x0001);
  Put16(extra, 16);
  Put32(extra, size);
  Put32(extra, 0);
  Put32(extra, size);
  Put32(extra, 0);
  return extra;
}

// Makes the local and the central record of the entry NAME claim SIZE bytes unpacked.
inline void ClaimSize(std::string& zip, const std::string& name, std::uint32_t size) {
  auto put = [&](std::size_t at) {
    for (int k = 0; k < 4; ++k) {
      zip[at + static_cast<std::size_t>(k)] = static_cast<char>(size >> (8 * k) & 0xFF);
    }
  };
  // Each record is found by its signature followed, at its name's offset, by the name.
  const std::pair<std::string, std::pair<std::size_t, std::size_t>> records[] = {
      {std::string("PK\x03\x04", 4), {30, 22}}, {std::string("PK\x01\x02", 4), {46, 24}}};
  for (const auto& [signature, offsets] : records) {
    for (std::size_t at = zip.find(signature); at != std::string::npos;
         at = zip.find(signature, at + 1)) {
      if (zip.compare(at + offsets.first, name.size(), name) == 0) {
        put(at + offsets.second);
      }
    }
  }
}

}  // namespace package_test

// The .vran file through libzip: entries added from memory with fixed times and attributes,
// and entries unpacked a block at a time under the bounds after the records have been checked.
#include "package/package_zip.h"

#include <zip.h>

#include <memory>
#include <span>

#include "package/bounded_file.h"
#include "package/package_rules.h"
#include "package/zip_directory.h"
#include "play/story_files.h"
#include "ui/files.h"

namespace package {

namespace {

// 1980-01-01 00:00 in the DOS time and date of a zip record.
constexpr zip_uint16_t kEntryTime = 0;
// The fields are years since 1980, month and day, the last two counted from 1, so the value is 33.
constexpr zip_uint16_t kEntryDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint32_t kEntryMode = 0100644;  // a plain file, readable by all
constexpr std::size_t kBlock = 64 * 1024;

struct ZipCloser {
  // zip_discard drops what was added without writing it, so a return on failure leaves the file at
  // the path as it was.
  void operator()(zip_t* zip) const { zip_discard(zip); }
};
using OpenZip = std::unique_ptr<zip_t, ZipCloser>;

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using OpenEntry = std::unique_ptr<zip_file_t, EntryCloser>;

// Adds NAME holding BYTES (which must last until the zip is closed); false with the problem.
bool AddEntry(zip_t* zip, const std::string& name, std::string_view bytes, bool store,
              std::string& problem) {
  zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
  zip_int64_t index = source == nullptr ? -1 : zip_file_add(zip, name.c_str(), source, 0);
  if (index < 0) {
    // zip_file_add takes over the source only when it succeeds; after a failure it is still ours
    // to free. Freeing a null source does nothing.
    zip_source_free(source);
    problem = name + ": " + zip_strerror(zip);
    return false;
  }
  auto at = static_cast<zip_uint64_t>(index);
  // The mode goes into the upper 16 bits of the attributes, where Unix zips keep it. Fixed time,
  // mode and system keep the clock and the writing machine out of the bytes.
  if (zip_set_file_compression(zip, at, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : 9) !=
          0 ||
      zip_file_set_dostime(zip, at, kEntryTime, kEntryDate, 0) != 0 ||
      zip_file_set_external_attributes(zip, at, 0, ZIP_OPSYS_UNIX, kEntryMode << 16) != 0) {
    problem = name + ": " + zip_strerror(zip);
    return false;
  }
  return true;
}

// Unpacks entry INDEX, NAME, into BYTES under the bounds COUNT keeps.
bool UnpackEntry(zip_t* zip, zip_uint64_t index, const std::string& name, UnpackCount& count,
                 std::string& bytes, std::string& problem) {
  OpenEntry file(zip_fopen_index(zip, index, 0));
  if (file == nullptr) {
    problem = ShownName(name) + ": cannot be unpacked (" + zip_strerror(zip) + ")";
    return false;
  }
  // Starts this entry's count at zero; the total over all entries runs on.
  count.StartEntry();
  bytes.clear();
  char block[kBlock];
  for (;;) {
    // Each round unpacks at most 64 KiB, and the count is checked before the block is appended, so
    // BYTES never grows past the bound, however far the entry would expand.
    zip_int64_t read = zip_fread(file.get(), block, sizeof block);
    if (read < 0) {
      problem = ShownName(name) + ": damaged (" + zip_file_strerror(file.get()) + ")";
      return false;
    }
    if (read == 0) {
      return true;
    }
    if (std::optional<PackageFault> fault = count.Take(name, static_cast<std::uint64_t>(read))) {
      problem = Describe(*fault);
      return false;
    }
    bytes.append(block, static_cast<std::size_t>(read));
  }
}

// libzip's entries are those of the directory already checked, in its order.
bool SameEntries(zip_t* zip, const ZipDirectory& directory) {
  // Unpacking goes by index, so both lists must agree in number and order; otherwise the name and
  // the checks of one entry would be applied to another's bytes.
  if (zip_get_num_entries(zip, 0) != static_cast<zip_int64_t>(directory.entries.size())) {
    return false;
  }
  for (std::size_t i = 0; i < directory.entries.size(); ++i) {
    // The raw flag gives the name's bytes as recorded; by default libzip may convert them to
    // UTF-8, and a name outside ASCII might then not match.
    const char* name = zip_get_name(zip, i, ZIP_FL_ENC_RAW);
    if (name == nullptr || directory.entries[i].name != name) {
      return false;
    }
  }
  return true;
}

// Every entry of a kind a package holds, unpacked into PACKAGE.
bool UnpackEntries(zip_t* zip, const ZipDirectory& directory, StoryPackage& package,
                   std::vector<std::string>& ignored, std::string& problem) {
  UnpackCount count;
  for (std::size_t i = 0; i < directory.entries.size(); ++i) {
    const std::string& name = directory.entries[i].name;
    EntryKind kind = KindOfEntry(name);
    if (!IsUnpackedEntry(kind)) {
      if (kind != EntryKind::kMimetype) {
        ignored.push_back(ShownName(name));
      }
      continue;
    }
    std::string bytes;
    if (!UnpackEntry(zip, i, name, count, bytes, problem)) {
      return false;
    }
    // Assigning by stored name replaces nothing, as the directory check has refused two entries
    // that share one.
    if (kind == EntryKind::kMetadata) {
      package.record = std::move(bytes);
    } else {
      package.files[StoredName(name)] = std::move(bytes);
    }
  }
  return true;
}

}  // namespace

bool WriteStoryPackage(const StoryPackage& package, const std::string& path, std::string& problem,
                       bool stored) {
  if (std::optional<PackageFault> fault = CheckStoryPackage(package)) {
    problem = Describe(*fault);
    return false;
  }
  int error = 0;
  OpenZip zip(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
  if (zip == nullptr) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, error);
    problem = std::string("cannot be written (") + zip_error_strerror(&reason) + ")";
    zip_error_fini(&reason);
    return false;
  }
  bool added =
      AddEntry(zip.get(), std::string(kMimetypeEntry), kMimeType, true, problem) &&
      AddEntry(zip.get(), std::string(play::kStoryRecordName), package.record, stored, problem);
  for (const std::string& name : EntryOrder(package)) {
    // Once one entry fails, && keeps the rest from being added, so PROBLEM keeps the first reason.
    added = added && AddEntry(zip.get(), name, package.files.at(name), stored, problem);
  }
  if (!added) {
    return false;
  }
  // libzip writes the file only here, from the buffers of PACKAGE, which must still be alive. On
  // failure the zip stays open, so the message can be read from it and ZipCloser discards it.
  if (zip_close(zip.get()) != 0) {
    problem = std::string("cannot be written (") + zip_strerror(zip.get()) + ")";
    return false;
  }
  // zip_close has freed the zip, so the pointer must let go of it or ZipCloser would free it
  // again.
  zip.release();
  return true;
}

bool ReadStoryPackageBytes(std::string_view bytes, StoryPackage& package,
                           std::vector<std::string>& ignored, std::string& problem) {
  package = StoryPackage{};
  ignored.clear();
  ZipDirectory directory;
  // Our own check of the records comes before libzip is given the bytes, and fills the directory
  // the steps below rely on.
  if (!ReadPackageDirectory(bytes, directory, problem)) {
    return false;
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  OpenZip zip(source == nullptr ? nullptr
                                : zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (zip == nullptr) {
    problem = std::string("damaged (") + zip_error_strerror(&error) + ")";
    zip_source_free(source);
    zip_error_fini(&error);
    return false;
  }
  zip_error_fini(&error);
  if (!SameEntries(zip.get(), directory)) {
    problem = "damaged (its records disagree)";
    return false;
  }
  // A false return here leaves in PACKAGE the entries unpacked before the fault, so callers must
  // not use it then.
  if (!UnpackEntries(zip.get(), directory, package, ignored, problem)) {
    return false;
  }
  return TakeRecord(package, problem);
}

bool ReadStoryPackage(const std::string& path, StoryPackage& package,
                      std::vector<std::string>& ignored, std::string& problem) {
  std::string bytes;
  if (!ReadBoundedFile(path, kLargestPackage, bytes, problem)) {
    return false;
  }
  return ReadStoryPackageBytes(bytes, package, ignored, problem);
}

bool LooksLikeStoryPackage(const std::string& path) {
  ui::InputFile file;
  // 30 bytes of header, 8 of "mimetype" and 25 of the type: the first 63 bytes are enough to
  // decide.
  std::string start(kMagicOffset + MagicText().size(), '\0');
  auto* bytes = reinterpret_cast<std::uint8_t*>(start.data());
  return ui::OpenForReading(path, file) == 0 &&
         ui::ReadBytes(file, std::span(bytes, start.size())) == 0 && StartsAsStoryPackage(start);
}

}  // namespace package

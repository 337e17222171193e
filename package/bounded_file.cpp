// A bounded read of a whole file through the platform's file service, which opens regular
// files only.
#include "package/bounded_file.h"

#include <cerrno>
#include <cstring>
#include <span>

#include "package/package_rules.h"
#include "ui/files.h"

namespace package {

bool ReadBoundedFile(const std::string& name, std::uint64_t limit, std::string& bytes,
                     std::string& problem) {
  ui::InputFile file;
  if (ui::OpenForReading(name, file) != 0) {
    problem =
        file.notAFile ? "not a file" : std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  // Tested before the buffer is sized, so a file over the limit costs no memory. A size equal to
  // the limit passes.
  if (static_cast<std::uint64_t>(file.size) > limit) {
    problem = "larger than " + Mebibytes(limit);
    return false;
  }
  bytes.assign(static_cast<std::size_t>(file.size), '\0');
  auto* start = reinterpret_cast<std::uint8_t*>(bytes.data());
  if (ui::ReadBytes(file, std::span(start, bytes.size())) != 0) {
    problem = "cannot be read (it changed while it was read, or the read failed)";
    return false;
  }
  // One byte past the stated size is tried. If the size was 10 and an eleventh byte can be read,
  // the file grew, and accepting the first 10 would pass off a cut copy as the whole. BYTES is
  // already filled by then, so callers must go by the result.
  char more = 0;
  if (std::fread(&more, 1, 1, file.stream) != 0) {
    problem = "grew while it was read";
    return false;
  }
  return true;
}

}  // namespace package

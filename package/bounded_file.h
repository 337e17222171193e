// A file read whole when it is no larger than a package's bounds allow.
#pragma once

#include <cstdint>
#include <string>

namespace package {

// Reads the regular file NAME into BYTES when it holds at most LIMIT bytes (also when it grows
// while it is read); false with what is wrong in PROBLEM: it cannot be opened, it is no file
// (a folder, a pipe, a device), it is larger, or a read failed.
bool ReadBoundedFile(const std::string& name, std::uint64_t limit, std::string& bytes,
                     std::string& problem);

}  // namespace package

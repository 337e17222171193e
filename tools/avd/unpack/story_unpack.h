// `avd unpack DATA SRC`: a folder of data files back to a story source folder, with
// generated names, that `avd build` turns into the same data files.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace avd {

extern const std::string_view kUnpackUsage;

// Writes the source of the story in DATA into SRC (made when missing). Returns 0, or 1 after
// an error (written to ERR); what will not build back byte for byte is warned about.
int UnpackStory(const std::string& data, const std::string& src, std::ostream& err);

}  // namespace avd

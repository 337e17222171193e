// Text passages: line ranges of the story's passage files copied into the response lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/command_record.h"

namespace engine {

// An X item's digits are its argument: the passage file's two-digit prefix, then the first
// line and the last line, two digits each. A shorter argument names nothing; digits after the
// sixth are not read.
constexpr std::size_t kPassageArgumentLength = 6;
// The passage file of an argument of at least six digits: "030104" gives "03txt.avd".
std::string PassageFileName(std::string_view argument);
int PassageFirstLine(std::string_view argument);
int PassageLastLine(std::string_view argument);

void ShowPassage(std::string_view argument, CommandParser& record);

}  // namespace engine

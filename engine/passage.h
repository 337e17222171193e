// Text passages: line ranges of the story's passage files copied into the response lines.
#pragma once

#include <string_view>

#include "engine/command_record.h"

namespace engine {

// `argument` is an X item's digits: file prefix (2), first line (2), last line (2).
void ShowPassage(std::string_view argument, CommandParser& record);

}  // namespace engine

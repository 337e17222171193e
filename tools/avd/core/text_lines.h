// The lines of the texts avd reads, by the rule the session module keeps for the game's files
// and avd's alike.
#pragma once

#include "session/text_lines.h"

namespace avd {

using session::TakeLine;
using session::WithoutByteOrderMark;

}  // namespace avd

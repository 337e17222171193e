// A whole number written alone in a text, by the rule the session module keeps for the game's
// recordings and avd's command lines and files alike.
#pragma once

#include "session/whole_number.h"

namespace avd {

using session::WholeNumber;

}  // namespace avd

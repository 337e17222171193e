// The keys file that `avd run` and `avd test` play: its format is the session module's, which
// the game's recordings are written in too.
#pragma once

#include "session/keys_file.h"

namespace avd {

using session::KeysError;
using session::KeysScript;
using session::KeyStep;
using session::ParseKeysFile;

}  // namespace avd

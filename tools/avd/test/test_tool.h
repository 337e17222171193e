// `avd test DIR [KEYS ...]`: plays keys files headless and checks what their "# expect"
// comments say the play must come to.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace avd {

extern const std::string_view kTestUsage;

// The arguments after "test". Writes one line per failed expectation to OUT
// ("KEYS:LINE: ..."), then a summary line; returns 0 when every keys file passed, 1 when one
// failed or the story could not be built, 2 for a bad command line.
int TestCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace avd

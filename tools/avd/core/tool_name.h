// The name the story tool was run as ("avd" in the build tree, "vran4-avd" where it is
// installed), which its messages and its help give, so that what a user reads is what they type.
#pragma once

#include <string>
#include <string_view>

namespace avd {

// Takes the name from the path the program was run by (argv[0]); "avd" when it gives none.
void SetToolName(std::string_view programPath);
const std::string& ToolName();

// TEXT (a usage text, a hint that names a command) with each word "avd" written as the tool's
// name.
std::string WithToolName(std::string_view text);

}  // namespace avd

// Placeholder until the build lands.
#include "tools/avd/story_build.h"
namespace avd {
const std::string_view kBuildUsage = "  avd build SRC OUT\n";
int BuildStory(const std::string&, const std::string&, std::ostream& err) { err << "avd: build is not there yet\n"; return 1; }
}  // namespace avd

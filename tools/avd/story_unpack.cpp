// Placeholder until unpack lands.
#include "tools/avd/story_unpack.h"
namespace avd {
const std::string_view kUnpackUsage = "  avd unpack DATA SRC\n";
int UnpackStory(const std::string&, const std::string&, std::ostream& err) { err << "avd: unpack is not there yet\n"; return 1; }
}  // namespace avd

// Placeholder until check lands.
#include "tools/avd/story_check.h"
namespace avd {
const std::string_view kCheckUsage = "  avd check DIR\n";
std::vector<Finding> CheckStoryData(const StoryData&) { return {}; }
int CheckStory(const std::string&, std::ostream& out) { out << "avd: check is not there yet\n"; return 1; }
}  // namespace avd

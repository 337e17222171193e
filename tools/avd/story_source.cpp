// Placeholder until the source reader lands.
#include "tools/avd/story_source.h"
namespace avd {
bool ReadStorySource(const std::string&, StorySource&, std::ostream& err) { err << "not there yet\n"; return false; }
}  // namespace avd

// Placeholder until the data folder reader lands.
#include "tools/avd/story_data.h"
namespace avd {
bool ReadStoryDataFolder(const std::string&, StoryData&, std::ostream& err) { err << "not there yet\n"; return false; }
std::string StoredDataFile(const std::vector<DataLine>&) { return {}; }
}  // namespace avd

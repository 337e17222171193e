// Any bytes as a story package and as its story record: a package that is taken holds only
// plain names within the bounds and passes its own checks, and a record that is taken reads
// back the same once written again.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "package/ifiction.h"
#include "package/package_rules.h"
#include "package/package_zip.h"
#include "play/story_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  package::StoryPackage read;
  std::vector<std::string> ignored;
  std::string problem;
  if (package::ReadStoryPackageBytes(bytes, read, ignored, problem)) {
    for (const auto& [name, contents] : read.files) {
      if (!package::EntryNameProblem(name).empty() || contents.size() > play::kLargestStoryFile) {
        std::abort();
      }
    }
    if (package::CheckStoryPackage(read)) {
      std::abort();
    }
  }
  package::StoryMetadata metadata;
  if (package::ReadIFiction(bytes, metadata, problem)) {
    package::StoryMetadata again;
    if (!package::ReadIFiction(package::WriteIFiction(metadata, std::nullopt), again, problem) ||
        again.ifid != metadata.ifid || again.title != metadata.title ||
        again.author != metadata.author || again.description != metadata.description) {
      std::abort();
    }
  }
  return 0;
}

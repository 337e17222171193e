// The story's language for speech, read from its record.
#include "engine/speech_language.h"

#include "package/ifiction.h"
#include "package/package_rules.h"
#include "play/folder_path.h"
#include "ui/folders.h"

namespace engine {

std::string StorySpeechLanguage(std::string_view folder) {
  std::string record;
  package::StoryMetadata metadata;
  std::string problem;
  if (ui::ReadPlainFile(play::InFolder(folder, package::kMetadataEntry), package::kLargestEntry,
                        record) == 0 &&
      package::ReadIFiction(record, metadata, problem)) {
    if (std::string language = package::SpokenLanguage(metadata.language); !language.empty()) {
      return language;
    }
  }
  return std::string(kDefaultSpeechLanguage);
}

}  // namespace engine

// The story's language for speech, read from its record.
#include "engine/speech_language.h"

#include "package/ifiction.h"
#include "package/story_metadata.h"
#include "play/folder_path.h"
#include "play/story_files.h"
#include "ui/folders.h"

namespace engine {

std::string StorySpeechLanguage(std::string_view folder) {
  std::string record;
  package::StoryMetadata metadata;
  std::string problem;
  // The record is parsed only once it has been read. A failed read, a failed parse and an empty
  // language all end at the default below, and the reason in `problem` is dropped, since speech
  // can go on without it.
  if (ui::ReadPlainFile(play::InFolder(folder, play::kStoryRecordName), play::kLargestStoryFile,
                        record) == 0 &&
      package::ReadIFiction(record, metadata, problem)) {
    if (std::string language = package::SpokenLanguage(metadata.language); !language.empty()) {
      return language;
    }
  }
  return std::string(kDefaultSpeechLanguage);
}

}  // namespace engine

// Not in the original: the language the game is spoken in (game --speak), from what the story
// says of itself.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The bundled story's, and that of a story that says nothing of its language.
inline constexpr std::string_view kDefaultSpeechLanguage = "sr";

// The language of the story's record (story.iFiction) in `folder` ("" the current one) as
// speech names it ("sr" for "sr-Latn"), or kDefaultSpeechLanguage when the folder holds no
// record that names one.
std::string StorySpeechLanguage(std::string_view folder);

}  // namespace engine

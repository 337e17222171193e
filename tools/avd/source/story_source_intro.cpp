// intro.txt: how the intro's signature and pictures are made, and the files copied as they are.
#include <filesystem>
#include <optional>
#include <utility>

#include "play/story_files.h"
#include "tools/avd/core/story_files.h"
#include "tools/avd/intro/picture_png.h"
#include "tools/avd/intro/signature_tool.h"
#include "tools/avd/intro/svg_size.h"
#include "tools/avd/source/story_source_reader.h"

namespace avd {

namespace {

constexpr const char* kIntroFile = "intro.txt";
constexpr std::size_t kPictureCount = 4;

// The words of an intro line; a word may be written between double quotes (holding blanks,
// \" and \\), and is then never an option. False after an unclosed quote.
bool SplitQuotedWords(std::string_view text, std::vector<std::string>& words,
                      std::vector<bool>& quoted) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    std::string word;
    if (text[i] != '"') {
      while (i < text.size() && !IsBlank(text[i])) {
        word += text[i++];
      }
      words.push_back(word);
      quoted.push_back(false);
      continue;
    }
    ++i;
    while (i < text.size() && text[i] != '"') {
      if (text[i] == '\\' && i + 1 < text.size()) {
        ++i;
      }
      word += text[i++];
    }
    if (i == text.size()) {
      return false;
    }
    ++i;
    words.push_back(word);
    quoted.push_back(true);
  }
  return true;
}

// A file the intro names is a regular file of the story folder, found by a path inside it.
bool CheckFile(SourceReader& reader, const Origin& origin, const std::string& relative) {
  if (std::optional<std::string> mistake = StoryFileMistake(reader.src, relative)) {
    reader.Error(origin, *mistake);
    return false;
  }
  return true;
}

// An SVG picture is rendered at the size it declares: one past the picture limit is refused
// before the renderer spends its memory.
bool CheckSvgSize(SourceReader& reader, const Origin& origin, const std::string& relative) {
  std::string bytes;
  std::string mistake;
  if (ReadStoryFile(reader.src, relative, bytes, mistake) != StoryFileRead::kRead) {
    reader.Error(origin, mistake);
    return false;
  }
  if (std::optional<std::string> tooLarge = SvgSizeMistake(bytes)) {
    reader.Error(origin, relative + ": " + *tooLarge);
    return false;
  }
  return true;
}

// Records that the line makes the intro file NAME; false when another line makes it already.
bool Provide(SourceReader& reader, const Origin& origin, const std::string& name) {
  auto [found, added] = reader.story.data.introFiles.insert({name, origin});
  if (!added) {
    reader.Error(origin, name + " is made twice (first at " + Place(found->second) + ")");
  }
  return added;
}

// `signature TEXT [--x X] [--y Y] [--height PX] [--font FILE.jhf]`, kept as the arguments of
// `avd signature` with the text after "--" (so that it may start with "-").
void ReadSignature(SourceReader& reader, const Origin& origin,
                   const std::vector<std::string>& words, const std::vector<bool>& quoted) {
  IntroPlan& intro = reader.story.intro;
  std::vector<std::string> arguments;
  std::vector<std::string> texts;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (quoted[i] || !word.starts_with("--")) {
      texts.push_back(word);
      continue;
    }
    if (word != "--x" && word != "--y" && word != "--height" && word != "--font") {
      reader.Error(origin, "unknown signature option " + word + " (--x, --y, --height, --font)");
      return;
    }
    if (i + 1 == words.size()) {
      reader.Error(origin, word + " needs a value");
      return;
    }
    std::string value = words[++i];
    if (word == "--font") {
      if (!CheckFile(reader, origin, value)) {
        return;
      }
      value = (std::filesystem::path(reader.src) / value).string();
    }
    arguments.push_back(word);
    arguments.push_back(value);
  }
  if (texts.size() != 1) {
    reader.Error(origin, "signature takes one text (in double quotes when it holds blanks)");
    return;
  }
  if (!Provide(reader, origin, "potpis.avd")) {
    return;
  }
  arguments.push_back("--");
  arguments.push_back(texts[0]);
  // A signature that could not be made is found here, before anything is built; the bytes of
  // one that can are kept for the build.
  std::vector<std::string> command = arguments;
  command.push_back("potpis.avd");
  std::string bytes;
  if (std::optional<std::string> mistake = SignatureMistake(command, bytes)) {
    reader.Error(origin, "signature: " + *mistake);
    return;
  }
  intro.signatureArguments = arguments;
  intro.signatureBytes = std::move(bytes);
  intro.signatureOrigin = origin;
}

void ReadPictures(SourceReader& reader, const Origin& origin,
                  const std::vector<std::string>& words) {
  if (words.size() != 1 + kPictureCount) {
    reader.Error(origin, "pictures takes four images");
    return;
  }
  std::vector<std::string> pictures(words.begin() + 1, words.end());
  for (const std::string& picture : pictures) {
    if (!picture.ends_with(".png") && !picture.ends_with(".svg")) {
      reader.Error(origin, picture + " is not a .png or .svg image");
      return;
    }
    if (!CheckFile(reader, origin, picture)) {
      return;
    }
    if (picture.ends_with(".png")) {
      const std::string path = (std::filesystem::path(reader.src) / picture).string();
      if (std::optional<std::string> mistake = PngMistake(path)) {
        reader.Error(origin, picture + ": " + *mistake);
        return;
      }
    } else if (!CheckSvgSize(reader, origin, picture)) {
      return;
    }
  }
  if (!Provide(reader, origin, "pic1.avd") || !Provide(reader, origin, "pic1herc.avd")) {
    return;
  }
  reader.story.intro.pictures = pictures;
  reader.story.intro.picturesOrigin = origin;
}

void ReadCopy(SourceReader& reader, const Origin& origin, const std::vector<std::string>& words) {
  if (words.size() != 2) {
    reader.Error(origin, "copy takes one file");
    return;
  }
  if (!CheckFile(reader, origin, words[1])) {
    return;
  }
  std::string name = std::filesystem::path(words[1]).filename().string();
  if (play::IsSettingsFileName(name)) {
    reader.Error(origin, "config.avd holds the player's settings; a story does not provide it");
    return;
  }
  if (!Provide(reader, origin, name)) {
    return;
  }
  reader.story.intro.copies.push_back(words[1]);
  reader.story.intro.copyOrigins.push_back(origin);
}

}  // namespace

void ReadIntro(SourceReader& reader) {
  std::vector<SourceLine> lines;
  if (ReadSourceLines(reader, kIntroFile, lines) != SourceRead::kRead) {
    return;  // a story without intro files (the game then needs them from elsewhere)
  }
  for (const SourceLine& line : lines) {
    if (IsCommentOrBlank(line.text)) {
      continue;
    }
    std::vector<std::string> words;
    std::vector<bool> quoted;
    if (!SplitQuotedWords(line.text, words, quoted)) {
      reader.Error(line.origin, "a double quote is not closed");
      continue;
    }
    if (words[0] == "signature") {
      ReadSignature(reader, line.origin, words, quoted);
    } else if (words[0] == "pictures") {
      ReadPictures(reader, line.origin, words);
    } else if (words[0] == "copy") {
      ReadCopy(reader, line.origin, words);
    } else {
      reader.Error(line.origin,
                   "unknown intro line \"" + words[0] + "\" (signature, pictures or copy)");
    }
  }
}

}  // namespace avd

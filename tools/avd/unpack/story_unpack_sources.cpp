// actions.txt, scripts.txt and intro.txt of an unpacked story.
#include <optional>
#include <vector>

#include "engine/word_list.h"
#include "tools/avd/unpack/story_unpack_plan.h"

namespace avd {

namespace {

// The alternatives of a line ("S4N7;S4;"): nothing when text stands after its last ";".
std::optional<std::vector<std::string>> Alternatives(const std::string& line) {
  // "S4N7;S4;" gives two texts, while "S4;N7" leaves "N7" over and is refused, since alternatives
  // written one per line could not show the missing ";".
  engine::Alternatives alternatives = engine::SplitAlternatives(line);
  if (!alternatives.rest.empty()) {
    return std::nullopt;
  }
  return alternatives.texts;
}

std::string ItemLine(const std::string& conditions, const std::string& actions) {
  // The arrow is written even when both sides are empty, and blanks are added just beside a side
  // that has text: "  S4 -> N7", "  S4 ->" or "  ->".
  std::string line = "  " + conditions + (conditions.empty() ? "" : " ") + "->";
  return actions.empty() ? line + "\n" : line + " " + actions + "\n";
}

std::string RawLine(std::string_view keyword, const std::string& text) {
  // An empty text leaves the keyword alone, without a blank after it.
  return "  " + std::string(keyword) + (text.empty() ? "" : " " + text) + "\n";
}

// The alternative lines of a pair, or nothing when its lines do not split into alternatives
// that give them back exactly.
std::optional<std::string> AlternativeLines(const std::string& conditions,
                                            const std::string& actions, const UnpackNames& names) {
  std::optional<std::vector<std::string>> tests = Alternatives(conditions);
  std::optional<std::vector<std::string>> deeds = Alternatives(actions);
  // The k-th test belongs to the k-th deed, so unequal counts cannot be paired.
  if (!tests || !deeds || tests->size() != deeds->size()) {
    return std::nullopt;
  }
  std::string lines;
  for (std::size_t k = 0; k < tests->size(); ++k) {
    std::optional<std::string> test = SourceItems((*tests)[k], names);
    std::optional<std::string> deed = SourceItems((*deeds)[k], names);
    if (!test || !deed) {
      // One alternative that cannot be written drops the lines gathered so far, so a pair is
      // either all alternatives or all raw.
      return std::nullopt;
    }
    lines += ItemLine(*test, *deed);
  }
  return lines;
}

// Quoted for intro.txt when the path holds blanks, quotes or backslashes.
std::string QuotedPath(const std::string& path) {
  // An empty path is quoted too, as otherwise nothing would stand for it.
  if (path.find_first_of(" \t\"\\") == std::string::npos && !path.empty()) {
    return path;
  }
  std::string quoted = "\"";
  for (char c : path) {
    // The quote and the backslash have a meaning inside quotes, so each gets a backslash before
    // it.
    if (c == '"' || c == '\\') {
      quoted += '\\';
    }
    quoted += c;
  }
  return quoted + "\"";
}

// The two lines of a pair.
using PairLines = std::pair<std::string, std::string>;

PairLines LinesOfPair(const DataFile& file, int pair) {
  return {LineOf(file, 2 * pair - 1), LineOf(file, 2 * pair)};
}

// The answer `on COMMAND *` gives, when writing it saves blocks: the pair most of the declared
// objects share (at least two), when they outnumber the pairs left empty, which then need an
// empty block of their own so that the answer does not reach them.
std::optional<PairLines> SharedAnswer(const UnpackPlan& plan, const DataFile& file) {
  std::map<PairLines, int> counts;
  int empty = 0;
  for (const auto& [object, name] : plan.names.objects) {
    PairLines lines = LinesOfPair(file, object);
    if (lines.first.empty() && lines.second.empty()) {
      ++empty;
    } else {
      ++counts[lines];
    }
  }
  const PairLines* shared = nullptr;
  int most = 0;
  for (const auto& [lines, count] : counts) {
    if (count > most) {
      shared = &lines;
      most = count;
    }
  }
  if (shared == nullptr || most < 2 || most <= empty + 1) {
    return std::nullopt;
  }
  return *shared;
}

// A block's lines: alternative lines where they give the pair back, else raw lines.
std::string BlockLines(const PairLines& lines, const UnpackNames& names) {
  if (std::optional<std::string> alternatives =
          AlternativeLines(lines.first, lines.second, names)) {
    return *alternatives;
  }
  return RawLine("raw-conditions", lines.first) + RawLine("raw-actions", lines.second);
}

}  // namespace

std::string ActionsSourceText(UnpackPlan& plan) {
  std::string text = "# Unpacked by avd unpack: what each command does with each object.\n";
  for (const auto& [command, file] : plan.actionFiles) {
    const std::string& commandName = plan.names.commands[command];
    std::optional<PairLines> shared = SharedAnswer(plan, *file);
    for (int pair = 1; pair <= engine::kNoObjectPair; ++pair) {
      PairLines lines = LinesOfPair(*file, pair);
      bool empty = lines.first.empty() && lines.second.empty();
      bool declared = plan.names.objects.contains(pair);
      // Under `on COMMAND *` a declared object's empty pair is written as an empty block.
      if (shared && declared ? lines == *shared : empty) {
        continue;
      }
      text += "on " + commandName;
      text += pair == engine::kNoObjectPair ? "\n" : " " + plan.names.objects[pair] + "\n";
      text += BlockLines(lines, plan.names);
    }
    if (shared) {
      text += "on " + commandName + " *\n" + BlockLines(*shared, plan.names);
    }
  }
  return text;
}

std::string ScriptsSourceText(UnpackPlan& plan) {
  std::string text = "# Unpacked by avd unpack.\n";
  const std::vector<std::pair<std::string, std::string>> scripts = {{"1spec.avd", "every turn"},
                                                                    {"1room.avd", "room script 1"},
                                                                    {"2room.avd", "room script 2"},
                                                                    {"3room.avd", "room script 3"}};
  for (const auto& [name, heading] : scripts) {
    // The heading is written even when the file is missing, which leaves an empty section.
    text += heading + "\n";
    auto found = plan.scriptFiles.find(name);
    if (found == plan.scriptFiles.end()) {
      continue;
    }
    const DataFile& file = *found->second;
    for (int entry = 1; 2 * entry - 1 <= static_cast<int>(file.lines.size()); ++entry) {
      const std::string& conditions = LineOf(file, 2 * entry - 1);
      const std::string& actions = LineOf(file, 2 * entry);
      // Script lines are taken whole, without the split at ";" that action files get.
      std::optional<std::string> test = SourceItems(conditions, plan.names);
      std::optional<std::string> deed = SourceItems(actions, plan.names);
      if (test && deed) {
        text += ItemLine(*test, *deed);
      } else {
        text += RawLine("raw-conditions", conditions) + RawLine("raw-actions", actions);
      }
    }
  }
  return text;
}

std::string IntroSourceText(const UnpackPlan& plan) {
  std::string text = "# Unpacked by avd unpack: the files are copied as they are.\n";
  for (const std::string& name : plan.copies) {
    // The folder is joined on before quoting, so that the quotes enclose the whole path.
    text += "copy " + QuotedPath("intro/" + name) + "\n";
  }
  return text;
}

}  // namespace avd

// The names unpack gives a story, and its story.txt: declarations, points and lines directives.
#include <algorithm>
#include <cstdio>

#include "engine/game_state.h"
#include "engine/word_list.h"
#include "tools/avd/unpack/story_unpack_plan.h"
#include "tools/avd/unpack/story_unpack_text.h"

namespace avd {

namespace {

// Two characters for each flag, with no separators.
constexpr std::size_t kPointsLineLength = 2 * engine::kFlagCount;
// The least and the most that two characters can hold: "-9" and "99".
constexpr int kLeastPoints = -9;
constexpr int kMostPoints = 99;

const DataFile* FileNamed(const UnpackPlan& plan, const std::string& name) {
  auto found = plan.data.files.find(name);
  return found == plan.data.files.end() ? nullptr : &found->second;
}

// A name made of TEXT (its first synonym): capitals made small, blanks "_", other characters
// that a name cannot hold left out; PREFIX + NUMBER when nothing is left, and a number added
// when the name is taken.
std::string MakeName(const std::string& text, const std::string& prefix, int number,
                     std::set<std::string>& taken) {
  // For example "Zlatni Kljuc" gives "zlatni_kljuc". Letters are tested by ASCII range, so the
  // bytes of accented letters are dropped, which may leave nothing.
  std::string base;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') {
      base += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '-') {
      base += c;
    } else if (c == ' ') {
      base += '_';
    }
  }
  if (base.empty()) {
    base = prefix + std::to_string(number);
  } else if (base[0] < 'a' || base[0] > 'z') {
    // A name has to begin with a small letter here, so "3kljuca" with the prefix "object" becomes
    // "object_3kljuca".
    base = prefix + "_" + base;
  }
  std::string name = base;
  // Three texts that all give "kljuc" become kljuc, kljuc2 and kljuc3. The loop tests each
  // candidate, because a name with a number may itself be taken already.
  for (int suffix = 2; taken.contains(name); ++suffix) {
    name = base + std::to_string(suffix);
  }
  taken.insert(name);
  return name;
}

// Names for the numbers and the lines of LIST up to MOST (those after it cannot be declared):
// from the first synonym of each line of LIST, then PREFIX + number.
void NameWords(const DataFile* list, const std::set<int>& numbers, const std::string& prefix,
               std::size_t most, std::map<int, std::string>& names) {
  // The set lives for one call, so names are unique within one kind, and an object and a command
  // may share a name.
  std::set<std::string> taken;
  std::set<int> all = numbers;
  // Empty lines add no number of their own, but a number already in NUMBERS is named even when its
  // line is empty or past the end of the list.
  for (std::size_t i = 0; list != nullptr && i < std::min(list->lines.size(), most); ++i) {
    if (!list->lines[i].text.empty()) {
      all.insert(static_cast<int>(i) + 1);
    }
  }
  // The set runs in ascending order, so among equal synonyms the lowest number keeps the name
  // without a suffix.
  for (int number : all) {
    std::string text = list != nullptr ? LineOf(*list, number) : "";
    // This view points into the local text, which therefore has to outlive the TakeListWord call.
    std::string_view rest = text;
    names[number] = MakeName(std::string(engine::TakeListWord(rest)), prefix, number, taken);
  }
}

// The points of flags 1..61 when the line is what the flags' points make ("%2d" each).
bool ReadPoints(const std::string& line, std::map<int, int>& points) {
  if (line.size() != kPointsLineLength) {
    return false;
  }
  for (int flag = 1; flag <= engine::kFlagCount; ++flag) {
    // Flag 1 takes characters 0 and 1, flag 2 takes 2 and 3, and so on.
    std::string pair = line.substr(2 * (flag - 1), 2);
    int value = 0;
    char written[8];
    if (std::sscanf(pair.c_str(), "%d", &value) != 1 || value < kLeastPoints ||
        value > kMostPoints) {
      return false;
    }
    std::snprintf(written, sizeof written, "%2d", value);
    // sscanf is lenient: "5 " and "05" both read as 5, though "%2d" writes " 5". Comparing the
    // text written back refuses such pairs, which would otherwise not build back the same.
    if (pair != written) {
      return false;
    }
    if (value != 0) {
      // Zero is left out, so a flag without an entry has no points. On a later failure the map
      // stays partly filled, and the caller has to drop it.
      points[flag] = value;
    }
  }
  return true;
}

}  // namespace

const std::string& LineOf(const DataFile& file, int number) {
  // Static, so that a reference can be returned for a line that does not exist. Other results
  // refer into FILE and last as long as its lines do.
  static const std::string empty;
  if (number < 1 || number > static_cast<int>(file.lines.size())) {
    return empty;
  }
  return file.lines[static_cast<std::size_t>(number) - 1].text;
}

// Needs the action files and the references already in the plan. PlanLineCounts and the source
// writers read the names made here, so they come after it.
void MakeNames(UnpackPlan& plan) {
  std::set<int> objects = plan.references.objects;
  std::set<int> commands;
  for (const auto& [command, file] : plan.actionFiles) {
    commands.insert(command);
    for (int pair = 1; pair < engine::kNoObjectPair; ++pair) {
      if (!LineOf(*file, 2 * pair - 1).empty() || !LineOf(*file, 2 * pair).empty()) {
        objects.insert(pair);
      }
    }
  }
  NameWords(FileNamed(plan, "objekti.avd"), objects, "object", engine::kObjectCount,
            plan.names.objects);
  NameWords(FileNamed(plan, "komande.avd"), commands, "command", engine::kLargestNumber,
            plan.names.commands);
  const DataFile* points = FileNamed(plan, "poeni.avd");
  if (points != nullptr && !points->lines.empty()) {
    // Read into a separate map, so that a line refused halfway leaves no points in the plan.
    std::map<int, int> read;
    plan.pointsByFlags = ReadPoints(points->lines[0].text, read);
    if (plan.pointsByFlags) {
      plan.points = read;
    }
  }
  // A flag with points needs a declaration to carry them, even when no item names it.
  std::set<int> flags = plan.references.flags;
  for (const auto& [flag, value] : plan.points) {
    flags.insert(flag);
  }
  for (int flag : flags) {
    plan.names.flags[flag] = "flag" + std::to_string(flag);
  }
  for (int room : plan.references.rooms) {
    plan.names.rooms[room] = "room" + std::to_string(room);
  }
  plan.names.passages = PassageBlocks(plan.data, plan.references.passages);
}

void PlanLineCounts(UnpackPlan& plan) {
  // A directive is recorded just for a count that differs; a missing file gets a warning instead.
  auto expect = [&](const std::string& name, std::size_t count) {
    const DataFile* file = FileNamed(plan, name);
    if (file == nullptr) {
      plan.Warn(name, "there is none; build will make one");
    } else if (file->lines.size() != count) {
      plan.lines[name] = static_cast<int>(file->lines.size());
    }
  };
  // The expected count is the highest declared number. With 12 as the last named command and 15
  // lines in the file, the directive "lines komande.avd 15" keeps the empty lines at the end.
  expect("komande.avd", plan.names.commands.empty() ? 0 : plan.names.commands.rbegin()->first);
  expect("objekti.avd", plan.names.objects.empty() ? 0 : plan.names.objects.rbegin()->first);
  expect("poeni.avd", 1);
  for (const char* name : {"1spec.avd", "1room.avd", "2room.avd", "3room.avd"}) {
    const DataFile* file = FileNamed(plan, name);
    // Script entries take two lines each, so the count is rounded up to even: 7 lines are expected
    // as 8 and get a directive, while 8 need none.
    expect(name, file == nullptr ? 0 : (file->lines.size() + 1) / 2 * 2);
  }
  for (const auto& [command, file] : plan.actionFiles) {
    expect(std::to_string(command) + "obj.avd", engine::kActionFileLines);
  }
}

std::string StorySourceText(const UnpackPlan& plan) {
  std::string text =
      "# Unpacked by avd unpack; the names are made from the synonyms and numbers.\n";
  for (const auto& [room, name] : plan.names.rooms) {
    text += "room " + std::to_string(room) + " " + name + "\n";
  }
  for (const auto& [flag, name] : plan.names.flags) {
    text += "flag " + std::to_string(flag) + " " + name;
    // The points map is empty when the line was not readable as points; the whole line then goes
    // out as points-line below.
    if (auto points = plan.points.find(flag); points != plan.points.end()) {
      text += " points " + std::to_string(points->second);
    }
    text += "\n";
  }
  const DataFile* objects = FileNamed(plan, "objekti.avd");
  for (const auto& [object, name] : plan.names.objects) {
    // The whole line is kept after "=", all synonyms included, although the name was made from the
    // first alone.
    std::string synonyms = objects != nullptr ? LineOf(*objects, object) : "";
    text += "object " + std::to_string(object) + " " + name + " = " + synonyms + "\n";
  }
  const DataFile* commands = FileNamed(plan, "komande.avd");
  for (const auto& [command, name] : plan.names.commands) {
    std::string synonyms = commands != nullptr ? LineOf(*commands, command) : "";
    text += "command " + std::to_string(command) + " " + name + " = " + synonyms + "\n";
  }
  const DataFile* points = FileNamed(plan, "poeni.avd");
  if (points != nullptr && !plan.pointsByFlags) {
    text += "points-line " + LineOf(*points, 1) + "\n";
  }
  for (const auto& [name, count] : plan.lines) {
    text += "lines " + name + " " + std::to_string(count) + "\n";
  }
  return text;
}

}  // namespace avd

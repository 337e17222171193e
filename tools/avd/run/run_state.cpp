// Reading a state from its few words, and putting it into a running game.
#include "tools/avd/run/run_state.h"

#include "engine/game_state.h"
#include "tools/avd/core/whole_number.h"

namespace avd {

namespace {

// Turns a short text such as "room 3; flags 1 2" into a StateChange and writes that change into a
// running game. ParseState cuts the text at semicolons, Words splits each part, and ReadPart has
// ResolveNamed turn each word after the keyword into a number. Range checks happen only there, so
// ApplyState indexes the game's tables on the strength of them. The functions keep no state of
// their own: each mistake comes back as an empty result with its reason in the problem string.
struct KindOf {
  std::string_view word;  // "room"
  // Both bounds are inclusive. Rooms begin at 0, flags and objects at 1, so "flags 0" is refused
  // while "room 0" passes.
  int least;
  int most;
};

// Objects are the default branch here and in Things, so a new Named value would be treated as an
// object until both switches get a case for it.
KindOf Kind(Named kind) {
  switch (kind) {
    case Named::kRoom:
      return {"room", 0, engine::kLargestNumber};
    case Named::kFlag:
      return {"flag", 1, engine::kFlagCount};
    default:
      return {"object", 1, engine::kObjectCount};
  }
}

const std::map<int, NamedThing>& Things(Named kind, const StoryNames& names) {
  switch (kind) {
    case Named::kRoom:
      return names.rooms;
    case Named::kFlag:
      return names.flags;
    default:
      return names.objects;
  }
}

// Only spaces separate words, and runs of them count as one: " flags  1 2" gives "flags", "1",
// "2". The results are views into the given text, which must outlive them.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t start = text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) {
      break;
    }
    // The last word has no space after it, so find returns npos; the minimum turns that into the
    // end of the text.
    std::size_t end = std::min(text.find(' ', start), text.size());
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

std::optional<std::vector<int>> ResolveAll(Named kind, const StoryNames& names,
                                           const std::vector<std::string_view>& words,
                                           std::string& problem) {
  std::vector<int> numbers;
  // Starts at 1 because word 0 is the keyword. With no further words the result is an empty list,
  // not a missing one, and that is how "flags" alone clears every flag.
  for (std::size_t k = 1; k < words.size(); ++k) {
    std::optional<int> number = ResolveNamed(kind, names, words[k], problem);
    if (!number) {
      return std::nullopt;
    }
    numbers.push_back(*number);
  }
  return numbers;
}

// Reads one part into CHANGE; false with PROBLEM for a mistake.
bool ReadPart(const std::vector<std::string_view>& words, const StoryNames& names,
              StateChange& change, std::string& problem) {
  std::string_view keyword = words.front();
  // A part counts as given once its optional holds something, even an empty list, so "flags; flags
  // 1" is refused.
  auto twice = [&](bool given) {
    if (given) {
      problem = "\"" + std::string(keyword) + "\" is given twice";
    }
    return given;
  };
  if (keyword == "room") {
    if (twice(change.room.has_value())) {
      return false;
    }
    if (words.size() != 2) {
      problem = "\"room\" takes one room";
      return false;
    }
    change.room = ResolveNamed(Named::kRoom, names, words[1], problem);
    return change.room.has_value();
  }
  if (keyword == "flags" || keyword == "carried") {
    bool flags = keyword == "flags";
    std::optional<std::vector<int>>& part = flags ? change.flags : change.carried;
    if (twice(part.has_value())) {
      return false;
    }
    part = ResolveAll(flags ? Named::kFlag : Named::kObject, names, words, problem);
    return part.has_value();
  }
  problem = "\"" + std::string(keyword) + "\" is no part of a state (room, flags, carried)";
  return false;
}

}  // namespace

std::optional<int> ResolveNamed(Named kind, const StoryNames& names, std::string_view word,
                                std::string& problem) {
  KindOf of = Kind(kind);
  std::string what(of.word);
  // A word that reads as a number is judged as one and never looked up among the names, even when
  // it is out of range.
  if (std::optional<int> number = WholeNumber<int>(word)) {
    if (*number < of.least || *number > of.most) {
      problem = "no " + what + " " + std::string(word) + ": " + what + "s are " +
                std::to_string(of.least) + " to " + std::to_string(of.most);
      return std::nullopt;
    }
    return number;
  }
  const std::map<int, NamedThing>& things = Things(kind, names);
  // The map is walked in number order, so if two things share a name the lowest number wins.
  for (const auto& [number, thing] : things) {
    if (thing.name == word) {
      return number;
    }
  }
  problem = things.empty() ? "a folder of data files names no " + what + ": give its number"
                           : "the story names no " + what + " " + std::string(word);
  return std::nullopt;
}

std::optional<StateChange> ParseState(std::string_view text, const StoryNames& names,
                                      std::string& problem) {
  StateChange change;
  bool any = false;
  while (true) {
    // For "room 3; flags 1 2" the semicolon is at 6: "room 3" is read, then seven characters are
    // dropped and " flags 1 2" is left for the next round. Without a semicolon, substr takes all
    // that remains and the loop ends after it.
    std::size_t semicolon = text.find(';');
    std::vector<std::string_view> words = Words(text.substr(0, semicolon));
    // Blank parts are skipped, so a trailing semicolon does no harm; a text of nothing but blanks
    // and semicolons leaves any false and gets the usage message.
    if (!words.empty()) {
      if (!ReadPart(words, names, change, problem)) {
        return std::nullopt;
      }
      any = true;
    }
    if (semicolon == std::string_view::npos) {
      break;
    }
    text.remove_prefix(semicolon + 1);
  }
  if (!any) {
    problem = "a state says room ROOM; flags FLAG ...; carried OBJECT ...";
    return std::nullopt;
  }
  return change;
}

void ApplyState(const StateChange& change, engine::Game& game) {
  engine::GameState& state = game.state;
  if (change.room) {
    state.room = static_cast<std::int16_t>(*change.room);
  }
  if (change.flags) {
    // Clearing first makes the list exact: flags set earlier in the play do not survive unless
    // they are listed. The carried objects below work the same way.
    state.flags.fill(0);
    for (int flag : *change.flags) {
      state.flags[static_cast<std::size_t>(flag)] = 1;
    }
  }
  if (change.carried) {
    state.carried.fill(0);
    for (int object : *change.carried) {
      state.carried[static_cast<std::size_t>(object)] = 1;
    }
  }
  // Set even when only flags or objects were given, so that the room scripts see the new state.
  game.roomChanged = true;
}

std::string NamedText(Named kind, const StoryNames& names, int number) {
  return std::string(Kind(kind).word) + " " + NumberAndName(Things(kind, names), number);
}

std::string DescribeState(const StateChange& change, const StoryNames& names) {
  std::string text;
  auto part = [&](const std::string& words) { text += (text.empty() ? "" : "; ") + words; };
  if (change.room) {
    part(NamedText(Named::kRoom, names, *change.room));
  }
  // Builds " 1, 52" from 1 and 52: the first number gets a space to part it from the keyword,
  // later ones a comma. Numbers keep the order and any repeats of the list, and an empty list
  // reads " none", which tells it from a part that was not given.
  auto list = [&](Named kind, const std::vector<int>& numbers) {
    std::string words;
    for (int number : numbers) {
      words += (words.empty() ? " " : ", ") + NumberAndName(Things(kind, names), number);
    }
    return words.empty() ? std::string(" none") : words;
  };
  if (change.flags) {
    part("flags" + list(Named::kFlag, *change.flags));
  }
  if (change.carried) {
    part("carried" + list(Named::kObject, *change.carried));
  }
  return text;
}

}  // namespace avd

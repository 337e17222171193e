// Reading the "# expect" comments of a keys file and holding a play's outcome against them.
#include "tools/avd/test/expectations.h"

#include <algorithm>
#include <optional>

#include "engine/game_state.h"
#include "engine/input_line.h"
#include "session/recording.h"
#include "tools/avd/core/text_lines.h"
#include "tools/avd/core/whole_number.h"
#include "tools/avd/run/run_state.h"

namespace avd {

namespace {

// Turns the expectation comments of a keys file into Expectation records, then judges those
// records against a finished play or a single game state. ReadExpectations walks the text line by
// line and picks the kind from the kKinds table. UnmetExpectations passes each record to Unmet,
// which gives a message or nothing, while HoldsIn answers only the room, flag and carried
// questions and gives no message. Names stay as written until a record is judged, so a name the
// story lacks passes the reading and appears later as an unmet expectation.
struct KindWord {
  std::string_view words;  // what follows "# expect ", with the blank after it
  Expectation::Kind kind;
};

// "not flag " before "flag " would not matter, but the longest words come first all the same.
// A recording's "# expect" lines are written with the words of session/recording.h; "line " is
// only ever written by a person.
constexpr KindWord kKinds[] = {
    {session::kExpectScore, Expectation::Kind::kScore},
    {"line ", Expectation::Kind::kLine},
    {session::kExpectEnd, Expectation::Kind::kEnd},
    {session::kExpectRoom, Expectation::Kind::kRoom},
    {session::kExpectNotFlag, Expectation::Kind::kNotFlag},
    {session::kExpectFlag, Expectation::Kind::kFlag},
    {session::kExpectCarried, Expectation::Kind::kCarried},
};

// The window line without its colour mark.
std::string_view Unmarked(std::string_view line) {
  // The empty test comes first because front() needs a character. One mark at most is dropped:
  // "##a" becomes "#a".
  if (!line.empty() && (line.front() == '#' || line.front() == '$')) {
    line.remove_prefix(1);
  }
  return line;
}

bool Shown(const PlayOutcome& outcome, const std::string& text) {
  // A window line "#Hello" is met by "#Hello" and by "Hello". The finale's lines are compared only
  // as they stand.
  auto matches = [&](const std::string& line) { return line == text || Unmarked(line) == text; };
  return std::any_of(outcome.window.begin(), outcome.window.end(), matches) ||
         std::find(outcome.finale.begin(), outcome.finale.end(), text) != outcome.finale.end();
}

// The message for an expectation the outcome does not meet, or nothing when it is met.
std::optional<std::string> Unmet(const Expectation& expected, const PlayOutcome& outcome,
                                 const StoryNames& names) {
  const std::string& argument = expected.argument;
  switch (expected.kind) {
    case Expectation::Kind::kScore: {
      std::optional<int> score = WholeNumber<int>(argument);
      if (!score) {
        return "expect score " + argument + ": the score is a whole number";
      }
      // The outcome's score may be absent. The expected one is present here, so an absent score
      // never compares equal and ends in the "none" message.
      if (outcome.score == score) {
        return std::nullopt;
      }
      return "expect score " + argument + ": the score is " +
             (outcome.score ? std::to_string(*outcome.score) : "none (no poeni.avd)");
    }
    case Expectation::Kind::kLine:
      if (Shown(outcome, argument)) {
        return std::nullopt;
      }
      return "expect line " + argument + ": never shown";
    case Expectation::Kind::kEnd:
      // Compared as text, not as a number: "exit 00" does not meet an end of "exit 0".
      if (outcome.end == argument) {
        return std::nullopt;
      }
      return "expect end " + argument + ": the run ended " + (outcome.exitCode ? "with " : "") +
             outcome.end;
    case Expectation::Kind::kRoom: {
      std::string problem;
      std::optional<int> room = ResolveNamed(Named::kRoom, names, argument, problem);
      if (!room) {
        return "expect room " + argument + ": " + problem;
      }
      if (outcome.state.room == *room) {
        return std::nullopt;
      }
      return "expect room " + argument + ": the player is in " +
             NamedText(Named::kRoom, names, outcome.state.room);
    }
    case Expectation::Kind::kFlag:
    case Expectation::Kind::kNotFlag: {
      // Both flag kinds share this branch and differ only in the state they want. For "not flag 5"
      // with flag 5 set, wanted is false and set is true, so the message ends in "is set".
      bool wanted = expected.kind == Expectation::Kind::kFlag;
      std::string what = std::string(wanted ? "expect flag " : "expect not flag ") + argument;
      std::string problem;
      std::optional<int> flag = ResolveNamed(Named::kFlag, names, argument, problem);
      if (!flag) {
        return what + ": " + problem;
      }
      // The resolved number indexes the array directly, so whatever ResolveNamed accepts must be
      // an index of flags. Any value but 0 counts as set.
      bool set = outcome.state.flags[static_cast<std::size_t>(*flag)] != 0;
      if (set == wanted) {
        return std::nullopt;
      }
      return what + ": " + NamedText(Named::kFlag, names, *flag) + (set ? " is set" : " is clear");
    }
    case Expectation::Kind::kCarried: {
      std::string problem;
      std::optional<int> object = ResolveNamed(Named::kObject, names, argument, problem);
      if (!object) {
        return "expect carried " + argument + ": " + problem;
      }
      if (outcome.state.carried[static_cast<std::size_t>(*object)] != 0) {
        return std::nullopt;
      }
      return "expect carried " + argument + ": " + NamedText(Named::kObject, names, *object) +
             " is not carried";
    }
  }
  // Each case above returns, so only a kind outside the enumerators gets here, and it counts as
  // met.
  return std::nullopt;
}

// A comment whose first word, after the "#" and any blanks, starts with "expect" in any case:
// meant as an expectation, but the game's comments pass it over.
bool LooksLikeExpectation(std::string_view line) {
  if (!line.starts_with('#')) {
    return false;
  }
  std::string_view rest = line.substr(1);
  // When nothing but blanks follows the "#", find_first_not_of gives npos. The min turns that into
  // the whole length, which leaves rest empty instead of cutting past its end.
  rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
  constexpr std::string_view kWord = "expect";
  if (rest.size() < kWord.size()) {
    return false;
  }
  // Only the first six characters are compared, so "#Expecting" counts too. The letters of kWord
  // must stay small, since only the line's side is lowered.
  for (std::size_t i = 0; i < kWord.size(); ++i) {
    if (engine::ToLower(rest[i]) != kWord[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The answer has three values: nothing means the state cannot tell, which differs from a present
// false. Callers must look at the value, not just at whether there is one.
std::optional<bool> HoldsIn(const Expectation& expected, const engine::GameState& state,
                            const StoryNames& names) {
  std::string problem;
  switch (expected.kind) {
    case Expectation::Kind::kRoom: {
      std::optional<int> room = ResolveNamed(Named::kRoom, names, expected.argument, problem);
      return room ? std::optional<bool>(state.room == *room) : std::nullopt;
    }
    case Expectation::Kind::kFlag:
    case Expectation::Kind::kNotFlag: {
      std::optional<int> flag = ResolveNamed(Named::kFlag, names, expected.argument, problem);
      if (!flag) {
        return std::nullopt;
      }
      bool set = state.flags[static_cast<std::size_t>(*flag)] != 0;
      // For kNotFlag the right side is false, so a clear flag gives true.
      return set == (expected.kind == Expectation::Kind::kFlag);
    }
    case Expectation::Kind::kCarried: {
      std::optional<int> object = ResolveNamed(Named::kObject, names, expected.argument, problem);
      return object ? std::optional<bool>(state.carried[static_cast<std::size_t>(*object)] != 0)
                    : std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::vector<Expectation> ReadExpectations(std::string_view keysText,
                                          std::vector<LineIssue>& problems,
                                          std::vector<LineIssue>& warnings) {
  std::vector<Expectation> expectations;
  // A mark left in place would keep an expectation on the first line from matching the prefix.
  keysText = WithoutByteOrderMark(keysText);
  int line = 0;
  while (!keysText.empty()) {
    // Counted before any continue, so that skipped lines count too and numbers start at 1.
    ++line;
    std::string_view content = TakeLine(keysText);
    if (!content.starts_with(session::kExpectPrefix)) {
      if (LooksLikeExpectation(content)) {
        warnings.push_back({line, "warning: \"" + std::string(content) +
                                      "\" is a comment, not an expectation: an expectation "
                                      "starts with \"# expect \" (small letters, one blank)"});
      }
      continue;
    }
    content.remove_prefix(session::kExpectPrefix.size());
    auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                             [&](const KindWord& word) { return content.starts_with(word.words); });
    // Equal sizes mean that no argument follows: "line " has 5 characters and so does its table
    // entry. Letting it through would store an empty argument.
    if (kind == std::end(kKinds) || content.size() == kind->words.size()) {
      problems.push_back(
          {line, "\"# expect " + std::string(content) +
                     "\" says nothing to check: expect score N, line TEXT, end exit N, "
                     "room ROOM, flag FLAG, not flag FLAG or carried OBJECT"});
      continue;
    }
    // The argument is the whole rest of the line, with its blanks: "line Door 5" is cut after 5
    // characters and gives "Door 5".
    expectations.push_back({kind->kind, std::string(content.substr(kind->words.size())), line});
  }
  return expectations;
}

std::vector<LineIssue> UnmetExpectations(const std::vector<Expectation>& expectations,
                                         const PlayOutcome& outcome, const StoryNames& names) {
  std::vector<LineIssue> unmet;
  for (const Expectation& expected : expectations) {
    if (std::optional<std::string> message = Unmet(expected, outcome, names)) {
      // The line number also identifies the expectation, as a line yields one at most;
      // WhenItStoppedHolding looks it up again by that number.
      unmet.push_back({expected.line, *message});
    }
  }
  return unmet;
}

}  // namespace avd

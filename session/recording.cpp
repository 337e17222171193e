// Writing and reading a recording's own lines.
#include "session/recording.h"

#include "session/text_lines.h"
#include "session/whole_number.h"

namespace session {
namespace {

// "lowercaseInput 1 echoCommands 0 soundOn 1 userName NAME": the name is the rest of the line.
std::optional<RecordedSettings> ReadSettings(std::string_view text) {
  // Takes the line apart from the front. Each step checks the start of what is left and cuts it
  // off, so the words must come in exactly the order RecordedPlayLines writes them, and one
  // mismatch drops all the settings, not just the bad one.
  RecordedSettings settings;
  struct Switch {
    std::string_view word;
    bool* value;
  };
  const Switch switches[] = {{"lowercaseInput ", &settings.lowercaseInput},
                             {"echoCommands ", &settings.echoCommands},
                             {"soundOn ", &settings.soundOn}};
  for (const Switch& entry : switches) {
    // The size check comes first because the two tests after it index the digit and the blank
    // behind it. For "soundOn 1 " the word is 8 long, so the digit is at 8, the blank at 9, and 10
    // characters are cut off below.
    if (!text.starts_with(entry.word) || text.size() < entry.word.size() + 2 ||
        (text[entry.word.size()] != '0' && text[entry.word.size()] != '1') ||
        text[entry.word.size() + 1] != ' ') {
      return std::nullopt;
    }
    *entry.value = text[entry.word.size()] == '1';
    text.remove_prefix(entry.word.size() + 2);
  }
  constexpr std::string_view kName = "userName ";
  if (!text.starts_with(kName)) {
    return std::nullopt;
  }
  // The name may be empty or hold blanks, but the blank after "userName" must be there.
  settings.userName = text.substr(kName.size());
  return settings;
}

}  // namespace

// Texts are written unescaped, so a line feed inside one would split its line and ReadRecordedPlay
// would get back only the first part.
std::string RecordedPlayLines(const RecordedPlay& play) {
  std::string lines;
  if (play.story) {
    lines += "# story " + *play.story + "\n";
  }
  if (play.seed) {
    lines += "# seed " + std::to_string(*play.seed) + "\n";
  }
  if (play.settings) {
    const RecordedSettings& settings = *play.settings;
    lines += std::string("# settings lowercaseInput ") + (settings.lowercaseInput ? "1" : "0") +
             " echoCommands " + (settings.echoCommands ? "1" : "0") + " soundOn " +
             (settings.soundOn ? "1" : "0") + " userName " + settings.userName + "\n";
  }
  if (play.adapter) {
    lines += "# adapter " + *play.adapter + "\n";
  }
  if (play.phosphor) {
    lines += "# phosphor " + *play.phosphor + "\n";
  }
  if (play.palette) {
    lines += "# palette " + *play.palette + "\n";
  }
  return lines;
}

// Lines of any kind may be mixed and in any order; unrecognised ones are skipped. When a kind
// comes twice the later line wins, even a malformed seed or settings line, which resets that part
// to none.
RecordedPlay ReadRecordedPlay(std::string_view keysText) {
  RecordedPlay play;
  keysText = WithoutByteOrderMark(keysText);
  while (!keysText.empty()) {
    const std::string_view line = TakeLine(keysText);
    if (line.starts_with("# story ")) {
      play.story = line.substr(8);
    } else if (line.starts_with("# seed ")) {
      play.seed = WholeNumber<std::uint32_t>(line.substr(7));
    } else if (line.starts_with("# settings ")) {
      play.settings = ReadSettings(line.substr(11));
    } else if (line.starts_with("# adapter ")) {
      play.adapter = line.substr(10);
    } else if (line.starts_with("# phosphor ")) {
      play.phosphor = line.substr(11);
    } else if (line.starts_with("# palette ")) {
      play.palette = line.substr(10);
    }
  }
  return play;
}

std::string ExpectLines(const RecordedEnd& end) {
  std::string lines;
  const auto expect = [&lines](std::string_view word, std::string_view what) {
    lines.append(kExpectPrefix).append(word).append(what).push_back('\n');
  };
  expect(kExpectEnd, end.end);
  expect(kExpectRoom, std::to_string(end.room));
  if (end.score) {
    expect(kExpectScore, std::to_string(*end.score));
  }
  // Index 0 is skipped. Flags {0, 1, 0} give "# expect flag 1" and "# expect not flag 2".
  for (std::size_t flag = 1; flag < end.flags.size(); ++flag) {
    expect(end.flags[flag] != 0 ? kExpectFlag : kExpectNotFlag, std::to_string(flag));
  }
  // Unlike a clear flag, an object not carried gets no line.
  for (std::size_t object = 1; object < end.carried.size(); ++object) {
    if (end.carried[object] != 0) {
      expect(kExpectCarried, std::to_string(object));
    }
  }
  return lines;
}

}  // namespace session

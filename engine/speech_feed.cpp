// What speech says, taken from the window's history and the session's pauses.
#include "engine/speech_feed.h"

#include <algorithm>

#include "engine/data_file.h"
#include "engine/game.h"
#include "engine/score_gauge.h"
#include "ui/input.h"

namespace engine {
namespace {

// The sales value as speech says it, with the decimal comma of the game's language.
std::string SpokenSales(int value) {
  std::string label = SalesLabel(value);
  std::replace(label.begin(), label.end(), '.', ',');
  return label;
}

// The story's pronunciation list, when the story folder has one.
std::vector<session::Pronunciation> ReadPronunciations() {
  std::vector<session::Pronunciation> words;
  DataFile file;
  if (!TryOpenDataFile(session::kPronunciationFile, file)) {
    return words;
  }
  while (!EndOfDataFile(file)) {
    if (std::optional<session::Pronunciation> entry =
            session::ReadPronunciationLine(ReadDataLine(file).View())) {
      words.push_back(*entry);
    }
  }
  file.Close();
  return words;
}

}  // namespace

std::string GaugeSpeech(std::int16_t score) {
  return "Prodaja: VRAN " + SpokenSales(VranSales(score)) + ", MRAK " +
         SpokenSales(MrakSales(score)) + " miliona primeraka.";
}

SpeechFeed::SpeechFeed(ui::Speech* speech, std::function<void(std::string_view)> complain)
    : speech_(speech), complain_(std::move(complain)), failed_(speech == nullptr) {}

bool SpeechFeed::Speak(std::string_view text) {
  if (!failed_ && !speech_->Say(session::SpokenText(text, words_))) {
    failed_ = true;
    if (complain_) {
      complain_("speech-dispatcher stopped answering: the game goes on without speech");
    }
  }
  return !failed_;
}

bool SpeechFeed::Silence() {
  if (!failed_ && !speech_->Silence()) {
    failed_ = true;
    if (complain_) {
      complain_("speech-dispatcher stopped answering: the game goes on without speech");
    }
  }
  return !failed_;
}

void SpeechFeed::SayAnswer(std::vector<std::string> texts) {
  lastAnswer_ = std::move(texts);
  for (const std::string& text : lastAnswer_) {
    if (!Speak(text)) {
      return;
    }
  }
}

bool SpeechFeed::TakeSpeechKey(std::uint8_t code, bool extended) {
  if (!extended || (code != ui::kScanF11 && code != ui::kScanF12)) {
    return false;
  }
  if (Silence() && code == ui::kScanF11) {
    for (const std::string& text : lastAnswer_) {
      if (!Speak(text)) {
        break;
      }
    }
  }
  return true;
}

std::vector<std::string> SpeechFeed::NewLines(const Game& game) {
  const LineHistory& history = game.window.history;
  const std::uint64_t first = history.added - history.lines.size();
  std::vector<std::string> lines;
  for (std::uint64_t line = std::max(spoken_, first); line < history.added; ++line) {
    if (echo_ == line) {
      continue;
    }
    std::string_view text = history.lines[static_cast<std::size_t>(line - first)];
    if (!text.empty() && (text.front() == '#' || text.front() == '$')) {
      text.remove_prefix(1);
    }
    if (text.find_first_not_of(' ') != std::string_view::npos) {
      lines.emplace_back(text);
    }
  }
  spoken_ = history.added;
  echo_.reset();
  return lines;
}

void SpeechFeed::IntroStarts(Game& game) {
  words_ = ReadPronunciations();
  spoken_ = game.window.history.added;
  gauge_.reset();
  SayAnswer({std::string(kIntroSpeech)});
}

void SpeechFeed::PromptReached(Game& game) {
  std::vector<std::string> answer = NewLines(game);
  if (gauge_ != game.lastScore) {
    gauge_ = game.lastScore;
    answer.push_back(GaugeSpeech(game.lastScore));
  }
  SayAnswer(std::move(answer));
}

// A new command: what is still said of the last answer stops, and the command's echo, added
// next, is passed over.
void SpeechFeed::CommandRead(Game& game) {
  Silence();
  echo_ = game.window.history.added;
}

void SpeechFeed::PauseForKey(Game& /*game*/, KeyPause pause, std::span<const std::string> texts) {
  Silence();
  std::vector<std::string> answer(texts.begin(), texts.end());
  answer.emplace_back(pause == KeyPause::kBusMap ? kBusMapSpeech : kFinaleKeySpeech);
  SayAnswer(std::move(answer));
}

void SpeechFeed::Undone(Game& game) {
  Silence();
  std::vector<std::string> answer = NewLines(game);
  if (gauge_ != game.lastScore) {
    gauge_ = game.lastScore;
    answer.push_back(GaugeSpeech(game.lastScore));
  }
  SayAnswer(std::move(answer));
}

}  // namespace engine

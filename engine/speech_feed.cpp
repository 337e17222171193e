// What speech says, taken from the window's history, the session and the play's watcher.
#include "engine/speech_feed.h"

#include <algorithm>

#include "engine/data_file.h"
#include "engine/end_game.h"
#include "engine/game.h"
#include "ui/input.h"

namespace engine {
namespace {

constexpr std::string_view kGone =
    "speech-dispatcher stopped answering: the game goes on without speech";

// A gauge figure as speech says it ("4.6" as "4,6"), with the decimal comma of the game's
// language.
std::string SpokenFigure(std::string_view figure) {
  std::string spoken(figure);
  std::replace(spoken.begin(), spoken.end(), '.', ',');
  return spoken;
}

// The story's pronunciation list, when the story folder has one.
std::vector<session::Pronunciation> ReadPronunciations() {
  std::vector<session::Pronunciation> words;
  DataFile file;
  // A story without the list gets an empty one, which is no error.
  if (!TryOpenDataFile(session::kPronunciationFile, file)) {
    return words;
  }
  while (!EndOfDataFile(file)) {
    // A line that gives no entry is skipped, and reading goes on with the next.
    if (std::optional<session::Pronunciation> entry =
            session::ReadPronunciationLine(ReadDataLine(file).View())) {
      words.push_back(*entry);
    }
  }
  file.Close();
  return words;
}

}  // namespace

std::string GaugeSpeech(std::string_view mrak, std::string_view vran) {
  return "Prodaja: VRAN " + SpokenFigure(vran) + ", MRAK " + SpokenFigure(mrak) +
         " miliona primeraka.";
}

// Without a speech object the feed starts out as failed. Speak and Silence test failed_ before
// they touch speech_, so the null pointer is never followed and nothing is complained of.
SpeechFeed::SpeechFeed(ui::Speech* speech, std::function<void(std::string_view)> complain)
    : speech_(speech), complain_(std::move(complain)), failed_(speech == nullptr) {}

SpeechFeed::~SpeechFeed() {
  // The watcher is held by pointer, so it must not outlast this feed; a different watcher set
  // since then stays.
  if (&Watcher() == this) {
    SetPlayWatcher(nullptr);
  }
}

bool SpeechFeed::Speak(std::string_view text) {
  // The pronunciation list is applied only here. lastAnswer_ keeps the texts as they came, and F11
  // sends them through the list again.
  if (!failed_ && !speech_->Say(session::SpokenText(text, words_))) {
    failed_ = true;
    if (complain_) {
      complain_(kGone);
    }
  }
  return !failed_;
}

bool SpeechFeed::Silence() {
  if (!failed_ && !speech_->Silence()) {
    failed_ = true;
    if (complain_) {
      complain_(kGone);
    }
  }
  return !failed_;
}

void SpeechFeed::SayAnswer(std::vector<std::string> texts) {
  lastAnswer_.clear();
  SayMore(std::move(texts));
}

void SpeechFeed::SayMore(std::vector<std::string> texts) {
  for (std::string& text : texts) {
    Speak(text);
    // Kept even when Speak failed, and moved only after it has been spoken.
    lastAnswer_.push_back(std::move(text));
  }
}

bool SpeechFeed::TakeSpeechKey(std::uint8_t code, bool extended) {
  // Only extended codes count: a plain key with the same number is left for the game.
  if (!extended || (code != ui::kScanF11 && code != ui::kScanF12)) {
    return false;
  }
  // Both keys first stop what is being said; F11 then repeats. It calls Speak directly, because
  // SayAnswer would clear the very list being read here.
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
  // Starts at the first line not yet spoken, or at the oldest one kept if that is later.
  for (std::uint64_t line = std::max(spoken_, first); line < history.added; ++line) {
    if (echo_ == line) {
      continue;
    }
    std::string_view text = history.lines[static_cast<std::size_t>(line - first)];
    // Only one leading mark is taken off; lines left empty or all blanks are not spoken.
    if (!text.empty() && (text.front() == '#' || text.front() == '$')) {
      text.remove_prefix(1);
    }
    if (text.find_first_not_of(' ') != std::string_view::npos) {
      lines.emplace_back(text);
    }
  }
  // Everything up to here now counts as spoken, the skipped echo included, and echo_ is used up so
  // that it can't hide a later line.
  spoken_ = history.added;
  echo_.reset();
  return lines;
}

std::vector<std::string> SpeechFeed::NewAnswer(const Game& game) {
  std::vector<std::string> answer = NewLines(game);
  // The figures are stored as "6.0 4.6", MRAK first, and split at the blank; GaugeSpeech names
  // VRAN first: "VRAN 4,6, MRAK 6,0". Both strings start empty, so nothing is said before the
  // gauge has been shown.
  if (gauge_ != spokenGauge_) {
    spokenGauge_ = gauge_;
    const std::size_t blank = gauge_.find(' ');
    answer.push_back(GaugeSpeech(std::string_view(gauge_).substr(0, blank),
                                 std::string_view(gauge_).substr(blank + 1)));
  }
  return answer;
}

void SpeechFeed::PromptReached(Game& game) {
  SayAnswer(NewAnswer(game));
}

// A new command: what is still said of the last answer stops, and the command's echo, added
// next, is passed over.
void SpeechFeed::CommandRead(Game& game) {
  Silence();
  echo_ = game.window.history.added;
}

void SpeechFeed::Undone(Game& game) {
  Silence();
  SayAnswer(NewAnswer(game));
}

void SpeechFeed::GaugeShown(std::string_view mrak, std::string_view vran) {
  // Only remembered here and said with the next answer, so several redraws within a turn give one
  // sentence with the last figures.
  gauge_ = std::string(mrak) + " " + std::string(vran);
}

void SpeechFeed::PauseStarts(KeyPause pause) {
  switch (pause) {
    case KeyPause::kIntro:
      // The story's folder is the current one from the start.
      words_ = ReadPronunciations();
      // Comes after the list is read, so that the list already applies to this text.
      SayAnswer({std::string(kIntroSpeech)});
      break;
    case KeyPause::kBusMap:
      SayAnswer({std::string(kBusMapSpeech)});
      break;
    case KeyPause::kFinale:
      // Added to the answer instead of replacing it, so F11 still repeats the finale's lines
      // before this prompt.
      SayMore({std::string(kFinaleKeySpeech)});
      break;
  }
}

// The verdict comes first, a new answer; the bottom panel's lines follow it.
void SpeechFeed::FinaleLines(std::span<const std::string> lines) {
  std::vector<std::string> texts(lines.begin(), lines.end());
  // An answer that already begins with the opening line means the finale is under way: further
  // lines join it, and F11 repeats them all. Otherwise the older answer is cut off and replaced.
  if (lastAnswer_.empty() || lastAnswer_.front() != kFinaleOpeningLine) {
    Silence();
    SayAnswer(std::move(texts));
  } else {
    SayMore(std::move(texts));
  }
}

}  // namespace engine

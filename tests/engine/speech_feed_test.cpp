// Speech of a small story through speech-dispatcher's client, to a fake speech server on a
// socket that answers the few commands of its protocol (SSIP) a client sends: the server hears
// exactly the texts expected, in order, the echo never, the story's words as its pronunciation
// list says them; the speech keys say the last answer again and stop, and never reach the game.
#include "engine/speech_feed.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/game.h"
#include "engine/session.h"
#include "engine/session_aids.h"
#include "engine/speech_language.h"
#include "engine/turn_loop.h"
#include "package/ifiction.h"
#include "play/story_files.h"
#include "session/pronunciation.h"
#include "tests/engine/session_story.h"
#include "ui/backend_tap.h"
#include "ui/graph.h"
#include "ui/headless_backend.h"
#include "ui/input.h"
#include "ui/speech_dispatcher.h"

namespace engine {
namespace {

// A speech server for one client: every command is answered as done, SPEAK takes the text that
// follows up to the line ".", and QUIT or the client's going ends it. It keeps the texts, with
// "CANCEL" for each cancel, in order.
class FakeSpeechServer {
 public:
  explicit FakeSpeechServer(const std::string& path) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    bound_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
             ::listen(listener_, 1) == 0;
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeSpeechServer() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  bool Bound() const { return bound_; }
  // Waits until the client has gone, then the texts.
  std::vector<std::string> Heard() {
    thread_.join();
    thread_ = std::thread([] {});
    std::lock_guard<std::mutex> lock(mutex_);
    return heard_;
  }
  // The languages the client asked for, in order (after Heard).
  std::vector<std::string> Languages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return languages_;
  }

 private:
  void Serve() {
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) {
      return;
    }
    std::string pending;
    std::string text;
    bool speaking = false;
    char buffer[4096];
    while (true) {
      const ssize_t count = ::read(client, buffer, sizeof buffer);
      if (count <= 0) {
        break;
      }
      pending.append(buffer, static_cast<std::size_t>(count));
      std::size_t end = 0;
      while ((end = pending.find("\r\n")) != std::string::npos) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        if (speaking) {
          if (line == ".") {
            speaking = false;
            Keep(text);
            Answer(client, "225-1\r\n225 OK MESSAGE QUEUED\r\n");
          } else {
            // A line that starts with a dot comes with a second one before it.
            text += (text.empty() ? "" : "\n") + (line.starts_with("..") ? line.substr(1) : line);
          }
          continue;
        }
        std::string word = line.substr(0, line.find(' '));
        for (char& c : word) {
          c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (word == "SPEAK") {
          speaking = true;
          text.clear();
          Answer(client, "230 OK RECEIVING DATA\r\n");
        } else if (word == "QUIT") {
          Answer(client, "231 HAPPY HACKING\r\n");
          ::close(client);
          return;
        } else if (word == "SET" && line.find(" LANGUAGE ") != std::string::npos) {
          std::lock_guard<std::mutex> lock(mutex_);
          languages_.push_back(line.substr(line.rfind(' ') + 1));
          Answer(client, "200 OK\r\n");
        } else if (word == "CANCEL") {
          Keep("CANCEL");
          Answer(client, "210 OK CANCELED\r\n");
        } else {
          Answer(client, "200 OK\r\n");
        }
      }
    }
    ::close(client);
  }
  void Keep(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    heard_.push_back(text);
  }
  static void Answer(int client, const std::string& reply) {
    static_cast<void>(::write(client, reply.data(), reply.size()));
  }

  int listener_ = -1;
  bool bound_ = false;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> heard_;
  std::vector<std::string> languages_;
};

class SpeechFeedTest : public testing::SessionStoryTest {
 protected:
  void SetUp() override {
    SessionStoryTest::SetUp();
    socketPath = (dir / "speechd.sock").string();
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + socketPath).c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SPEECHD_ADDRESS");
    SessionStoryTest::TearDown();
  }

  // Plays the keys (the intro's key first among them), then ten seconds later the `later`
  // ones, with speech on, as game --speak does: through the tap, with the speech feed
  // listening to the session. What the server heard.
  std::vector<std::string> Speak(const std::string& keys, const std::string& later = "") {
    FakeSpeechServer server(socketPath);
    EXPECT_TRUE(server.Bound());
    std::string problem;
    // In the language of the story in the current folder, as game --speak speaks.
    std::unique_ptr<ui::Speech> speech = ui::OpenSpeechDispatcher(StorySpeechLanguage(""), problem);
    EXPECT_NE(speech, nullptr) << problem;
    ui::BackendTap tap(*backend);
    ui::AttachBackend(&tap);
    ui::DiscardWaitingKeys();
    Session session;
    session.Attach(game);
    SessionAids aids;
    GameOptions options;
    options.speak = true;
    EXPECT_TRUE(StartSessionAids(options, tap, speech.get(), {}, session, aids, problem));
    backend->QueueText(keys);
    backend->QueueText(later, backend->NowMicros() + 10'000'000);
    try {
      exitCode = GameMain(game);
    } catch (const ui::OutOfKeys&) {
    }
    ui::AttachBackend(backend.get());
    speech.reset();
    std::vector<std::string> heard = server.Heard();
    languages = server.Languages();
    return heard;
  }

  std::string socketPath;
  std::vector<std::string> languages;
  int exitCode = -1;
};

TEST_F(SpeechFeedTest, SaysTheNewLinesButTheEchoAndTheGaugeWhenItChanges) {
  const std::vector<std::string> heard = Speak(" uzmi kljuc\rkraj\r");
  const std::vector<std::string> expected = {
      std::string(kIntroSpeech),
      // The first prompt: the room's description, its heading's mark left out, and the gauge.
      "Tvoja sȍba",
      "Prodaja: VRAN 4,6, MRAK 6,0 miliona primeraka.",
      // A command stops what is still said; its echo is not said, its answer and the gauge's
      // change are, the key as the story's list says it.
      "CANCEL",
      "Uzeo si ključ.",
      "Prodaja: VRAN 4,8, MRAK 5,8 miliona primeraka.",
      "CANCEL",
  };
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(languages, (std::vector<std::string>{"sr"})) << "a story without a record";
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(shown[1], "$ <UZMI KLJUC>") << "the echo is in the window, unspoken";
}

TEST_F(SpeechFeedTest, TheSpeechKeysRepeatAndStopAndNeverReachTheGame) {
  const std::string f11("\0\x85", 2);
  const std::string f12("\0\x86", 2);
  // F11 in the intro would end it, and at the prompt the input line would take the second
  // code: the game sees neither.
  const std::vector<std::string> heard = Speak(f11 + " ", f12 + f11 + "kraj\r");
  const std::vector<std::string> expected = {
      std::string(kIntroSpeech),
      "CANCEL",
      std::string(kIntroSpeech),
      "Tvoja sȍba",
      "Prodaja: VRAN 4,6, MRAK 6,0 miliona primeraka.",
      "CANCEL",
      "CANCEL",
      "Tvoja sȍba",
      "Prodaja: VRAN 4,6, MRAK 6,0 miliona primeraka.",
      "CANCEL",
  };
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(shown[1], "$ <KRAJ>");
}

TEST_F(SpeechFeedTest, SaysAnUndoAndTheFinalesVerdict) {
  const std::vector<std::string> heard =
      Speak(std::string(" uzmi kljuc\r") + static_cast<char>(ui::kUndoKey) + "idi\r ");
  const std::vector<std::string> expected = {
      std::string(kIntroSpeech),
      "Tvoja sȍba",
      "Prodaja: VRAN 4,6, MRAK 6,0 miliona primeraka.",
      "CANCEL",
      "Uzeo si ključ.",
      "Prodaja: VRAN 4,8, MRAK 5,8 miliona primeraka.",
      "CANCEL",
      "Vraceno na stanje pre poslednje komande.",
      "Prodaja: VRAN 4,6, MRAK 6,0 miliona primeraka.",
      "CANCEL",
      "CANCEL",
      "Izlazis iz aerodroma ispred koga te ceka gomila ljudi.",
      "Gadjaju te paradajzima, paprikama, sargarepama. Potpuno si ih razocarao.",
      "Tvoj skor je: 0 od mogucih 108 poena.",
      "Procenat izvrsenja zadatka:  0.00%",
      std::string(kFinaleKeySpeech),
  };
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(exitCode, 0);
}

TEST_F(SpeechFeedTest, SaysTheBusMapsPauseAndTheCommandsAnswerAfterIt) {
  const std::vector<std::string> heard = Speak(" mapa\r kraj\r");
  const std::vector<std::string> expected = {
      std::string(kIntroSpeech),
      "Tvoja sȍba",
      "Prodaja: VRAN 4,6, MRAK 6,0 miliona primeraka.",
      "CANCEL",
      std::string(kBusMapSpeech),
      // The command's answer, which the window shows once the map is gone.
      "Sȍba dva",
      "CANCEL",
  };
  EXPECT_EQ(heard, expected);
}

// The story's record names its language, in a tag whose script speech has no use for.
TEST_F(SpeechFeedTest, TheStoryIsSpokenInTheLanguageOfItsRecord) {
  struct Case {
    std::optional<std::string> tag;  // none: no record
    std::string spoken;
  };
  const Case cases[] = {
      {std::nullopt, "sr"}, {"sr-Latn", "sr"}, {"en-GB", "en"},
      {"DE", "de"},         {"", "sr"},        {"x", "sr"},  // no language tag
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag.value_or("no record"));
    std::filesystem::remove(std::string(play::kStoryRecordName));
    if (c.tag) {
      package::StoryMetadata metadata;
      metadata.ifid = "041BE797-03EA-4A6E-8F85-0C4E324276D8";
      metadata.language = *c.tag;
      WriteBytes(std::string(play::kStoryRecordName),
                 package::WriteIFiction(metadata, std::nullopt));
    }
    EXPECT_EQ(StorySpeechLanguage(""), c.spoken);
  }
  WriteBytes(std::string(play::kStoryRecordName), "<not a record");
  EXPECT_EQ(StorySpeechLanguage(""), "sr");
  std::filesystem::remove(std::string(play::kStoryRecordName));
  package::StoryMetadata metadata;
  metadata.ifid = "041BE797-03EA-4A6E-8F85-0C4E324276D8";
  metadata.language = "en-US";
  WriteBytes(std::string(play::kStoryRecordName), package::WriteIFiction(metadata, std::nullopt));
  Speak(" kraj\r");
  EXPECT_EQ(languages, (std::vector<std::string>{"en"}));
}

// With no server to speak through, the game plays as ever and the speech keys stay speech's.
TEST_F(SpeechFeedTest, WithoutAServerTheGamePlaysSilently) {
  ui::BackendTap tap(*backend);
  ui::AttachBackend(&tap);
  ui::DiscardWaitingKeys();
  Session session;
  session.Attach(game);
  SessionAids aids;
  GameOptions options;
  options.speak = true;
  std::vector<std::string> complaints;
  std::string problem;
  ASSERT_TRUE(StartSessionAids(
      options, tap, nullptr, [&](std::string_view text) { complaints.emplace_back(text); }, session,
      aids, problem));
  backend->QueueText(std::string("\0\x85", 2) + " uzmi kljuc\rkraj\r");
  EXPECT_EQ(GameMain(game), 0);
  ui::AttachBackend(backend.get());
  EXPECT_EQ(shown[1], "$ <UZMI KLJUC>");
  EXPECT_TRUE(complaints.empty()) << "the missing server was told of once, before the game";
}

TEST(SpokenTextTest, TheListChangesWholeWordsInAnyCaseAndTheRestIsUtf8) {
  const std::vector<session::Pronunciation> words = {
      {"kljuc", "ključ"}, {"cekaj", "čekaj"}, {"zika", "žika"}};
  struct Case {
    std::string text;
    std::string spoken;
  };
  const Case cases[] = {
      {"Uzeo si kljuc.", "Uzeo si ključ."},
      {"KLJUC, Kljuc i kljucevi", "Ključ, Ključ i kljucevi"},
      {"Cekaj, zika", "Čekaj, žika"},
      {"cekaj2 cekaj", "cekaj2 čekaj"},
      {"\x82"
       "ak",
       "\xC3\xA9"
       "ak"},  // code page 437 é
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(session::SpokenText(c.text, words), c.spoken) << c.text;
  }
}

TEST(PronunciationLineTest, IsTheWordInSmallLettersAnEqualsSignAndTheSpokenText) {
  EXPECT_EQ(session::PronunciationLine({"Kljuc", "ključ"}), "kljuc=ključ");
  const std::optional<session::Pronunciation> entry =
      session::ReadPronunciationLine("CEKAJ=čekaj = stani");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->written, "cekaj");
  EXPECT_EQ(entry->spoken, "čekaj = stani");
  for (const char* bad : {"kljuc", "=ključ", "klj uc=x", "kljuc=", "klj-uc=x"}) {
    EXPECT_FALSE(session::ReadPronunciationLine(bad)) << bad;
  }
}

}  // namespace
}  // namespace engine

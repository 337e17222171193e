// The command input line: accepted keys, Esc, Backspace, the length limit, the function and
// arrow keys, the blinking cursor, the drawn field, and Tab completion from the word lists.
#include "engine/input_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data_file.h"
#include "engine/text_window.h"
#include "tests/ui/screen_fixture.h"
#include "ui/console.h"
#include "ui/program_end.h"

namespace engine {
namespace {

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;

class InputLineTest : public ui::testing::ScreenTest {
 protected:
  void SetUp() override { OpenWindow(ui::Adapter::kVga, false); }

  // The game's window on this adapter, shown; Hercules draws for the mono display.
  void OpenWindow(ui::Adapter adapter, bool lowercase) {
    Open(adapter);
    mono = adapter == ui::Adapter::kHercules;
    Init(window, 10, 110, ui::GetMaxX() - 20, ui::GetMaxY() - 120, lowercase, mono);
    SetTitle(window, "Igrac");
    Show(window);
  }

  // Types the keys (typed ahead), edits one line and returns it; `key` is the key that ended it.
  // The line is left in the box, as the main loop leaves it until it calls ClearInput.
  Text Edit(std::string_view keys, std::uint8_t& key) {
    backend->QueueText(keys);
    EditLine(window, lastCommand);
    Text line;
    GetInput(window, line, key);
    return line;
  }

  int At(int page, int x, int y) const { return Pixel(page, window.left + x, window.top + y); }
  int TextX() const { return window.inputBoxLeft + window.bevelDepth + window.charWidth; }
  int TextY() const { return window.inputBoxTop + window.inputBoxHeight / 2; }

  // The input field's rows and last column (window coordinates); it starts at TextX().
  int FieldTop() const { return window.inputBoxTop + 6; }
  int FieldBottom() const { return window.inputBoxTop + 23; }
  int FieldRight() const { return window.width - 45; }

  // The pixels of the input field (corners included) of a page.
  std::vector<int> Field(int page) const {
    std::vector<int> pixels;
    for (int y = FieldTop(); y <= FieldBottom(); ++y) {
      for (int x = TextX(); x <= FieldRight(); ++x) {
        pixels.push_back(At(page, x, y));
      }
    }
    return pixels;
  }

  // The field of a page as it shows this text alone on the blue field, in the typed colour; the
  // page is put back as it was.
  std::vector<int> ReferenceField(int page, std::string_view text) {
    ui::GraphicsState& g = ui::Device();
    const std::vector<std::uint8_t> drawnPage = g.pages[page];
    ui::SetActivePage(page);
    ui::SetViewPort(window.left, window.top, window.left + window.width - 1,
                    window.top + window.height - 1, true);
    ui::SetFillStyle(ui::kSolidFill, 1);
    ui::Bar(TextX(), FieldTop(), FieldRight(), FieldBottom());
    ui::SetColor(mono ? 0 : 15);
    ui::SetTextJustify(ui::kLeftText, ui::kCenterText);
    ui::OutTextXY(TextX(), TextY(), text);
    const std::vector<int> expected = Field(page);
    g.pages[page] = drawnPage;
    return expected;
  }

  // The character cell at this x of the text line, on the shown page, differs from the field.
  bool CellShows(int x) const {
    for (int y = TextY() - 4; y < TextY() + 4; ++y) {
      for (int dx = 0; dx < 8; ++dx) {
        if (At(window.visiblePage, x + dx, y) != 1) {
          return true;
        }
      }
    }
    return false;
  }

  TextWindow window;
  Text lastCommand;
  bool mono = false;
};

struct KeyCase {
  const char* name;
  bool lowercase;
  const char* before;     // typed before the extended key
  std::uint8_t scanCode;  // 0: no extended key
  const char* after;      // typed after it
  const char* line;       // the line at the end
  std::uint8_t key;       // the key that ended it
  const char* unread;     // typed keys still waiting: a submitting key ends the line at once
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

// The last command the F3 cases recall.
constexpr const char* kRecalled = "UZMI KLJUC";

const KeyCase kKeyCases[] = {
    {"accepted characters only", false, "Ab-c D9/.,!?;\r", 0, "", "ABC D9/", kEnter, ""},
    {"small letters when lowercase", true, "AbC dE 7\r", 0, "", "abc de 7", kEnter, ""},
    {"enter alone", false, "\r", 0, "", "", kEnter, ""},
    {"esc empties and ends", false, "abc\033de", 0, "", "", kEsc, "de"},
    {"backspace", false, "abc\b\bd\r", 0, "", "AD", kEnter, ""},
    {"backspace on empty line", false, "\b\bx\r", 0, "", "X", kEnter, ""},
    {"F1", false, "xy", 59, "zz", "help", kEnter, "zz"},
    {"F2", false, "xy", 60, "zz", "ispitaj mapu", kEnter, "zz"},
    {"F3 recalls, not submitted", false, "xy", 61, " na\r", "UZMI KLJUC NA", kEnter, ""},
    {"F4", false, "xy", 62, "zz", "inventar", kEnter, "zz"},
    {"F5", false, "xy", 63, "zz", "arrrghhhh", kEnter, "zz"},
    {"F6", false, "xy", 64, "zz", "cekaj autobus", kEnter, "zz"},
    {"F7", false, "xy", 65, "zz", "pricaj", kEnter, "zz"},
    {"F8 then a name", false, "xy", 66, "igra1\r", "snimi IGRA1", kEnter, ""},
    {"F8 then enter", false, "xy", 66, "\r", "snimi ", kEnter, ""},
    {"F9 then a name", false, "", 67, "igra1\r", "ucitaj IGRA1", kEnter, ""},
    {"F10", false, "xy", 68, "zz", "kraj", kEnter, "zz"},
    {"F10 small also when not lowercase", true, "", 68, "", "kraj", kEnter, ""},
    {"up", false, "uzmi", ui::kScanUp, "zz", "sever", kEnter, "zz"},
    {"left", false, "uzmi", ui::kScanLeft, "zz", "zapad", kEnter, "zz"},
    {"right", false, "uzmi", ui::kScanRight, "zz", "istok", kEnter, "zz"},
    {"down", false, "uzmi", ui::kScanDown, "zz", "jug", kEnter, "zz"},
    {"home ignored", false, "ab", ui::kScanHome, "c\r", "ABC", kEnter, ""},
    {"page up ignored", false, "ab", ui::kScanPgUp, "c\r", "ABC", kEnter, ""},
    {"delete ignored", false, "ab", ui::kScanDel, "c\r", "ABC", kEnter, ""},
    {"F11 ignored", false, "ab", 133, "c\r", "ABC", kEnter, ""},
    {"alt F1 ignored", false, "ab", 104, "c\r", "ABC", kEnter, ""},
    {"scan code 13 is no enter", false, "ab", 13, "c\r", "ABC", kEnter, ""},
    {"scan code 27 is no esc", false, "ab", 27, "c\r", "ABC", kEnter, ""},
};

class InputKeysTest : public InputLineTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(InputKeysTest, KeysEditTheLine) {
  const KeyCase& c = GetParam();
  OpenWindow(ui::Adapter::kVga, c.lowercase);
  lastCommand = kRecalled;
  backend->QueueText(c.before);
  if (c.scanCode != 0) {
    backend->QueueExtendedKey(c.scanCode);
  }
  backend->QueueText(c.after);
  EditLine(window, lastCommand);
  Text line;
  std::uint8_t key = 0;
  GetInput(window, line, key);
  EXPECT_EQ(line.View(), c.line);
  EXPECT_EQ(key, c.key);
  EXPECT_EQ(window.lastKey, c.key);
  EXPECT_EQ(lastCommand.View(), c.line);
  std::string unread;
  while (ui::KeyPressed()) {
    unread += static_cast<char>(ui::ReadKey());
  }
  EXPECT_EQ(unread, c.unread);
}

INSTANTIATE_TEST_SUITE_P(Keys, InputKeysTest, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != '\0'; ++p) {
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

TEST_F(InputLineTest, LineStopsAt255Characters) {
  std::uint8_t key = 0;
  EXPECT_EQ(Edit(std::string(300, 'a') + "\r", key).View(), std::string(255, 'A'));
  ClearInput(window);
  EXPECT_EQ(Edit(std::string(300, 'b') + "\bc\r", key).View(), std::string(254, 'B') + "C");
}

TEST_F(InputLineTest, F3AfterStartOrEscEmptiesTheLine) {
  std::uint8_t key = 0;
  backend->QueueText("ab");
  backend->QueueExtendedKey(61);
  EXPECT_EQ(Edit("\r", key).View(), "");
  EXPECT_EQ(Edit("sever\r", key).View(), "SEVER");
  EXPECT_EQ(lastCommand.View(), "SEVER");
  ClearInput(window);
  EXPECT_EQ(Edit("ab\033", key).View(), "");
  EXPECT_EQ(lastCommand.View(), "");
  backend->QueueText("cd");
  backend->QueueExtendedKey(61);
  EXPECT_EQ(Edit("\r", key).View(), "");
}

TEST_F(InputLineTest, TypedLineShowsInTheFieldAndClearInputEmptiesIt) {
  for (ui::Adapter adapter : {ui::Adapter::kVga, ui::Adapter::kHercules}) {
    OpenWindow(adapter, false);
    SCOPED_TRACE(mono ? "mono" : "colour");
    const std::vector<int> empty = Field(0);
    for (int value : empty) {
      ASSERT_EQ(value, 1);
    }
    std::uint8_t key = 0;
    Edit("uzmi kljuc\r", key);
    const int shown = window.visiblePage;
    const std::vector<int> expected = ReferenceField(shown, "UZMI KLJUC");
    EXPECT_EQ(Field(shown), expected);
    EXPECT_NE(Field(shown), empty);
    // The other page's box was not touched.
    EXPECT_EQ(Field(1 - shown), empty);
    ClearInput(window);
    EXPECT_EQ(Field(shown), empty);
    Text line;
    GetInput(window, line, key);
    EXPECT_TRUE(line.Empty());
  }
}

// A line longer than the field scrolls: the field shows the line's end with the cursor's cell
// after it, and nothing outside the field changes (not the bevel, the frame rings nor the
// shadow), also once Esc has emptied the line. The line still takes 255 characters.
TEST_F(InputLineTest, LongLineScrollsInsideTheField) {
  for (ui::Adapter adapter : {ui::Adapter::kVga, ui::Adapter::kHercules}) {
    OpenWindow(adapter, false);
    SCOPED_TRACE(mono ? "mono" : "colour");
    auto outsideField = [&](int page) {
      std::vector<int> pixels;
      for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
          if (x < TextX() || x > FieldRight() || y < FieldTop() || y > FieldBottom()) {
            pixels.push_back(At(page, x, y));
          }
        }
      }
      return pixels;
    };
    const std::vector<int> before = outsideField(0);
    const std::vector<int> empty = Field(0);
    std::uint8_t key = 0;
    const std::string typed = std::string(280, 'a') + "xyz\r";
    EXPECT_EQ(Edit(typed, key).Size(), 255u);
    const int shown = window.visiblePage;
    EXPECT_EQ(outsideField(shown), before);
    // The end the field shows: every cell but the cursor's.
    const int cells = (FieldRight() - TextX() + 1) / 8;
    const std::string tail = std::string(static_cast<std::size_t>(cells - 1), 'A');
    const std::vector<int> expected = ReferenceField(shown, tail);
    EXPECT_EQ(Field(shown), expected);
    // While the player types on past the field's end, the newest character stands in the last
    // cell but one and the cursor blinks in the last (white first, so seen only in colour).
    ClearInput(window);
    bool looked = false;
    backend->SetOnWaitForKey([&] {
      if (!looked) {
        looked = true;
        EXPECT_TRUE(CellShows(TextX() + 8 * (cells - 2)));
        EXPECT_EQ(CellShows(TextX() + 8 * (cells - 1)), !mono);
        backend->QueueKey(kEsc);
      }
    });
    Edit(std::string(100, 'b') + "xyz", key);
    backend->SetOnWaitForKey({});
    EXPECT_TRUE(looked);
    EXPECT_EQ(Field(window.visiblePage), empty);
    EXPECT_EQ(outsideField(window.visiblePage), before);
  }
}

// KeyPressed that finds no key sleeps this long on the headless backend's virtual clock.
constexpr std::uint64_t kPollMicros = 2'500;

TEST_F(InputLineTest, CursorBlinksIn130PollPhasesInColourAndMono) {
  for (ui::Adapter adapter : {ui::Adapter::kVga, ui::Adapter::kHercules}) {
    OpenWindow(adapter, false);
    SCOPED_TRACE(mono ? "mono" : "colour");
    backend->QueueText("ab");
    backend->QueueKey(kEnter, 2'000'000);
    // Whenever the editor waits, note whether the cell after "AB" shows the cursor.
    std::vector<std::pair<std::uint64_t, bool>> samples;
    backend->SetOnWaitForKey(
        [&] { samples.emplace_back(backend->NowMicros(), CellShows(TextX() + 16)); });
    EditLine(window, lastCommand);
    backend->SetOnWaitForKey({});
    ASSERT_FALSE(samples.empty());
    // White on the blue field shows; on the mono display the white phase is lit on lit.
    EXPECT_EQ(samples.front().second, !mono) << "the first phase";
    std::vector<std::uint64_t> changes = {samples.front().first};
    for (std::size_t i = 1; i < samples.size(); ++i) {
      if (samples[i].second != samples[i - 1].second) {
        changes.push_back(samples[i].first);
      }
    }
    ASSERT_GE(changes.size(), 5u);
    for (std::size_t i = 1; i < changes.size(); ++i) {
      EXPECT_EQ(changes[i] - changes[i - 1], 130 * kPollMicros) << "phase " << i;
    }
    EXPECT_EQ(lastCommand.View(), "AB");
  }
}

TEST_F(InputLineTest, ToLowerMapsCapitalsOnly) {
  EXPECT_EQ(ToLower('A'), 'a');
  EXPECT_EQ(ToLower('Z'), 'z');
  for (char c : std::string_view("az09 /;@[`{\x80\xC0")) {
    EXPECT_EQ(ToLower(c), c);
  }
}

// Small scrambled word lists in a directory of their own, the current directory for the test.
class CompletionTest : public InputLineTest {
 protected:
  void SetUp() override {
    InputLineTest::SetUp();
    previous = std::filesystem::current_path();
    directory = std::filesystem::temp_directory_path() /
                ("vran_completion_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);
    WriteList("komande.avd", {"", ";IDI;KRENI;", "UZMI;PODIGNI;", "BACI;UDRI"});
    WriteList("objekti.avd", {"", ";;", "MALI KLJUC;KLJUC;", "MAPA;", "MALI NOZ;NOZ"});
  }
  void TearDown() override {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(directory);
    InputLineTest::TearDown();
  }

  void WriteList(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(name, std::ios::binary);
    for (std::string line : lines) {
      engine::ScrambleLine(line);
      out << line << "\r\n";
    }
  }

  std::filesystem::path previous;
  std::filesystem::path directory;
};

TEST_F(CompletionTest, CompletesVerbOrNounFromTheLists) {
  struct Case {
    const char* line;
    bool lowercase;
    const char* completed;
  };
  const Case cases[] = {
      {"", false, "IDI "},     // first non-empty command name
      {"k", false, "KRENI "},  // prefix, upper-cased
      {"Pod", false, "PODIGNI "},
      {"udr", false, "UDRI "},            // a last name without its ";"
      {"xyz", false, "xyz"},              // no match: unchanged
      {"idi ", false, "IDI MALI KLJUC"},  // empty noun: first non-empty object name
      {"Uzmi kl", false, "UZMI KLJUC"},
      {"uzmi mali n", false, "UZMI MALI NOZ"},  // blanks belong to the noun
      {"uzmi no", false, "UZMI NOZ"},
      {"uzmi  m", false, "uzmi  m"},  // the second blank is part of the prefix
      {"uzmi map", false, "UZMI MAPA"},
      {"", true, "idi "},
      {"UZMI Ma", true, "uzmi mali kljuc"},  // the whole line in small letters
      {"UZMI Q", true, "UZMI Q"},            // no match: not even lower-cased
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompleteWord(c.line, c.lowercase).View(), c.completed)
        << "\"" << c.line << "\"" << (c.lowercase ? " lowercase" : "");
  }
}

TEST_F(CompletionTest, TabCompletesVerbThenNounWhileEditing) {
  std::uint8_t key = 0;
  EXPECT_EQ(Edit("\t\t\r", key).View(), "IDI MALI KLJUC");
  OpenWindow(ui::Adapter::kVga, true);
  EXPECT_EQ(Edit("u\tm\tx\r", key).View(), "uzmi mali kljucx");
}

TEST_F(CompletionTest, MissingListEndsWithRuntimeError2) {
  std::string console;
  ui::SetConsoleSink([&](std::string_view text) { console += text; });
  std::filesystem::remove("objekti.avd");
  EXPECT_EQ(CompleteWord("uzm", false).View(), "UZMI ");
  int exitCode = -1;
  try {
    CompleteWord("uzmi k", false);
  } catch (const ui::ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(exitCode, 2);
  std::filesystem::remove("komande.avd");
  OpenWindow(ui::Adapter::kVga, false);
  exitCode = -1;
  try {
    backend->QueueText("u\t\r");
    EditLine(window, lastCommand);
  } catch (const ui::ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(exitCode, 2);
  ui::SetConsoleSink({});
  EXPECT_EQ(console, "Runtime error 2 at 0005:0A7E.\nRuntime error 2 at 0005:0A7E.\n");
}

TEST_F(InputLineTest, InputBoxPictures) {
  for (ui::Adapter adapter : {ui::Adapter::kVga, ui::Adapter::kHercules}) {
    OpenWindow(adapter, false);
    ui::SetBkColor(7);  // the game's light grey screen around the window
    AddLine(window, "#Dobrodosli u Kobaltiku!");
    AddLine(window, "$ <IDI SEVER>");
    AddLine(window, "Ulica je prazna.");
    RedrawLines(window);
    backend->QueueText("uzmi mali kljuc");
    backend->QueueKey(kEnter, 5'000'000);
    bool saved = false;
    backend->SetOnWaitForKey([&] {
      if (!saved && CellShows(TextX() + 15 * window.charWidth)) {
        SavePage(mono ? "input_line_hercules" : "input_line_vga", window.visiblePage);
        saved = true;
      }
    });
    EditLine(window, lastCommand);
    backend->SetOnWaitForKey({});
    EXPECT_TRUE(saved);
  }
}

}  // namespace
}  // namespace engine

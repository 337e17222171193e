// Plain story text to scrambled data files and back, checked against the game's own reader.
#include "tools/avd/core/scramble_tool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data_file.h"

namespace avd {
namespace {

std::string TempPath(const std::string& name) {
  // The process id keeps test processes that run at the same time from sharing a file.
  return (std::filesystem::temp_directory_path() /
          ("avd-scramble-" + std::to_string(::getpid()) + "-" + name))
      .string();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes can be read back as soon
  // as this returns. Binary mode keeps CR, LF and byte 26 as given.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// 224 lines of 255 characters: line k holds the bytes 32..255 shifted by k, so every byte
// stands at every position from 1 to 224 and at many up to 255 (beyond the key's value).
std::vector<std::string> EveryByteAtManyPositions() {
  std::vector<std::string> lines;
  // At a fixed position the 224 shifts run through all 224 values: the first position holds 32 at
  // shift 0 and 255 at shift 223.
  for (int shift = 0; shift < 224; ++shift) {
    std::string line;
    for (int i = 0; i < 255; ++i) {
      line += static_cast<char>(32 + (shift + i) % 224);
    }
    lines.push_back(line);
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + end;
  }
  return text;
}

TEST(ScrambleToolTest, EveryByteAtEveryPositionReadsBackThroughTheGamesReader) {
  std::vector<std::string> lines = EveryByteAtManyPositions();
  Conversion stored = ScrambleText(JoinLines(lines, "\n"));
  ASSERT_FALSE(stored.error);
  // 255 characters is the longest line that draws no warning; the 300 of the long line test draw
  // one.
  EXPECT_TRUE(stored.warnings.empty());

  std::string path = TempPath("every-byte.avd");
  WriteFile(path, stored.output);
  engine::DataFile file = engine::OpenDataFile(path);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    ASSERT_EQ(engine::ReadDataLine(file).Str(), lines[k]) << "line " << k + 1;
  }
  // After the 224 lines the reader must be at the end, so a surplus empty line in the stored text
  // would show here.
  EXPECT_TRUE(engine::EndOfDataFile(file));
  file.Close();
  std::filesystem::remove(path);

  Conversion plain = DescrambleText(stored.output);
  ASSERT_FALSE(plain.error);
  EXPECT_EQ(plain.output, JoinLines(lines, "\n"));
}

TEST(ScrambleToolTest, StoredLinesHoldNoControlBytesAndEndInCrLf) {
  std::vector<std::string> lines = EveryByteAtManyPositions();
  std::string stored = ScrambleText(JoinLines(lines, "\n")).output;
  std::size_t at = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    for (std::size_t i = 0; i < 255; ++i) {
      // The cast matters where char is signed: bytes from 128 up would compare as negative and
      // fail.
      ASSERT_GE(static_cast<unsigned char>(stored[at + i]), 32u) << "line " << k + 1;
    }
    ASSERT_EQ(stored.substr(at + 255, 2), "\r\n");
    // Each stored line takes 255 bytes and its CR LF, so the next one starts 257 further on and
    // the whole comes to 224 * 257 = 57568 bytes.
    at += 257;
  }
  EXPECT_EQ(at, stored.size());
}

TEST(ScrambleToolTest, EachByteIsCombinedWithTheKeyLessItsPosition) {
  std::string stored = ScrambleText("AB\n").output;
  ASSERT_EQ(stored.size(), 4u);
  // Positions count from 1, so 'A' is combined with the key less 1 and 'B' with the key less 2.
  // Two letters and CR LF make the 4 bytes.
  EXPECT_EQ(static_cast<unsigned char>(stored[0]), 'A' ^ (engine::kDescrambleKey - 1));
  EXPECT_EQ(static_cast<unsigned char>(stored[1]), 'B' ^ (engine::kDescrambleKey - 2));
  // A byte whose combination would be a control character is stored as itself.
  char own = static_cast<char>((engine::kDescrambleKey - 1) ^ 5);
  // This byte combined with the key less 1 gives 5, a control character, so it has to come out
  // unchanged.
  EXPECT_EQ(ScrambleText(std::string(1, own)).output, std::string(1, own) + "\r\n");
}

TEST(ScrambleToolTest, LfAndCrLfInputGiveTheSameFile) {
  std::string lf = ScrambleText("prva\n\ntreca\n").output;
  EXPECT_EQ(ScrambleText("prva\r\n\r\ntreca\r\n").output, lf);
  EXPECT_EQ(ScrambleText("prva\n\r\ntreca").output, lf);  // mixed ends, last one missing
  EXPECT_EQ(DescrambleText(lf).output, "prva\n\ntreca\n");
  // Empty input has no lines, so not even a line end is stored.
  EXPECT_EQ(ScrambleText("").output, "");
}

TEST(ScrambleToolTest, ControlCharactersAreRefusedWithTheirLine) {
  struct Case {
    std::string text;
    int line;
    std::string byte;
  };
  // A CR is taken as part of a line end when LF follows it; in "a\rb" it is a control character
  // like the others. The last text needs its explicit length 5, or the string would stop at its
  // zero byte.
  for (const Case& c :
       {Case{"a\nb\tc\n", 2, "byte 9"}, Case{"a\rb\n", 1, "byte 13"},
        Case{"x\ny\nz\x1A\n", 3, "byte 26"}, Case{std::string("ok\n\0\n", 5), 2, "byte 0"}}) {
    Conversion result = ScrambleText(c.text);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->line, c.line);
    EXPECT_NE(result.error->message.find(c.byte), std::string::npos) << result.error->message;
  }
}

TEST(ScrambleToolTest, TheCommandNamesTheFileAndLineAndWritesNothing) {
  std::string in = TempPath("bad.txt");
  std::string out = TempPath("bad.avd");
  WriteFile(in, "UZMI;\nBACI;\tOSTAVI;\n");
  std::ostringstream err;
  EXPECT_EQ(ScrambleFile(in, out, err), 1);
  EXPECT_NE(err.str().find(in + ":2: control character (byte 9)"), std::string::npos) << err.str();
  // The mistake stands in the second line, after one that could be converted, and still no output
  // file may appear.
  EXPECT_FALSE(std::filesystem::exists(out));
  std::filesystem::remove(in);
}

TEST(ScrambleToolTest, CommandsRoundTripAFile) {
  std::string plain = TempPath("plain.txt");
  std::string stored = TempPath("stored.avd");
  std::string back = TempPath("back.txt");
  WriteFile(plain, "#Naslov\r\n$Obavestenje\r\nObican red, sa zarezom; i tackom.\r\n");
  std::ostringstream err;
  EXPECT_EQ(ScrambleFile(plain, stored, err), 0);
  EXPECT_EQ(DescrambleFile(stored, back, err), 0);
  // The CR LF ends of the input come back as plain LF, because descrambling writes LF whatever the
  // original had.
  EXPECT_EQ(ReadFile(back), "#Naslov\n$Obavestenje\nObican red, sa zarezom; i tackom.\n");
  EXPECT_EQ(err.str(), "");
  // Nothing was in err before this call, as the line above checks, so the text found next comes
  // from the missing file.
  EXPECT_EQ(ScrambleFile(TempPath("missing.txt"), stored, err), 1);
  EXPECT_NE(err.str().find("cannot read"), std::string::npos);
  for (const std::string& path : {plain, stored, back}) {
    std::filesystem::remove(path);
  }
}

// The stored form of a plain line, without its line end.
std::string Stored(const std::string& plain) {
  std::string line = plain;
  // ScrambleLine changes its argument in place, hence the copy. Positions start again at 1 for
  // each call, as they do for each line of a file.
  engine::ScrambleLine(line);
  return line;
}

TEST(ScrambleToolTest, DescramblingReadsLinesAsTheGameDoes) {
  struct Case {
    std::string stored;
    std::string plain;
  };
  // CR is what ends a line, and an LF right after it goes with it. Byte 26 ends the whole text, so
  // "posle" is dropped, while a line already begun before it, like "pola", is kept. A last line
  // without an end gets one.
  for (const Case& c : {
           Case{Stored("jedan") + "\r" + Stored("dva") + "\r", "jedan\ndva\n"},  // CR alone
           Case{Stored("jedan") + "\r\n\x1A" + Stored("posle"), "jedan\n"},      // 26 ends it
           Case{Stored("pola") + "\x1A" + "\r\n", "pola\n"},                     // 26 mid-line
           Case{Stored("bez kraja"), "bez kraja\n"},
           Case{"\r\n\r\n", "\n\n"},
       }) {
    Conversion result = DescrambleText(c.stored);
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.output, c.plain);
  }
}

TEST(ScrambleToolTest, LongLinesAreReportedAndReadAsTheGameReadsThem) {
  std::string line(300, 'x');
  Conversion stored = ScrambleText(line + "\nkratak\n");
  ASSERT_EQ(stored.warnings.size(), 1u);
  EXPECT_EQ(stored.warnings[0].line, 1);
  Conversion plain = DescrambleText(stored.output);
  // The 45 characters past 255 are lost, but the reader goes on to the true end of the line, so
  // "kratak" is read whole as the next line. Scrambling stores the long line in spite of its
  // warning, which is why descrambling warns as well.
  EXPECT_EQ(plain.output, std::string(255, 'x') + "\nkratak\n");
  ASSERT_EQ(plain.warnings.size(), 1u);
}

TEST(ScrambleToolTest, AStoredControlByteThatStaysOneHasNoPlainForm) {
  // Where the scramble value is itself below 32 (positions K - 31 to K) a stored line feed
  // reads back as a line feed; elsewhere it reads as some printable byte.
  std::string stored = Stored(std::string(139, 'x')) + "\n";
  Conversion result = DescrambleText(Stored("prvi") + "\r\n" + stored + "\r\n");
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->line, 2);
  EXPECT_NE(result.error->message.find("byte 10"), std::string::npos);
  // At position 1 the same byte reads as a printable one. An LF without a CR before it is thus
  // part of the line and does not end it.
  EXPECT_FALSE(DescrambleText("\n\r\n").error);
}

}  // namespace
}  // namespace avd

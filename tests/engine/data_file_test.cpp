// The scrambled line format, the data-file reader and the records of position files.
#include "engine/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/scratch_dir.h"
#include "ui/program_end.h"

namespace engine {
namespace {

// Pins down how stored bytes become lines and numbers: the scrambling of a line, the reader that
// opens a data file and hands out its lines, and the 16-bit records of position files. A test
// writes exact bytes into the fixture's scratch directory, opens them by name and compares what
// comes back. Failures surface as a thrown ui::ProgramEnd plus a message in the captured console.
// Some tests wait until the files have settled, because a file changed in the last two seconds is
// read afresh at each opening, whereas an older one is answered from a kept copy.
class DataFileTest : public ::testing::Test {
 protected:
  static void WriteBytes(const std::string& name, const std::string& bytes) {
    testing::ScratchDir::WriteBytes(name, bytes);
  }
  // Takes a copy because ScrambleLine works in place. The scramble depends on the position within
  // a line, so pieces of a file are scrambled line by line and joined with plain line ends.
  static std::string Scrambled(std::string plain) {
    ScrambleLine(plain);
    return plain;
  }

  testing::ScratchDir scratch;
  // Bound to a member of scratch, so scratch has to stay declared before it.
  std::string& console_ = scratch.console;
};

// The value for position n is the key minus n, modulo 256: it reaches 0 at n = key, and one
// position later it wraps to 255.
TEST(ScrambleTest, ScrambleValuesFallByOneAndWrap) {
  EXPECT_EQ(ScrambleValue(1), static_cast<std::uint8_t>(kDescrambleKey - 1));
  EXPECT_EQ(ScrambleValue(kDescrambleKey), 0);
  EXPECT_EQ(ScrambleValue(kDescrambleKey + 1), 255);
  EXPECT_EQ(ScrambleValue(255), static_cast<std::uint8_t>(kDescrambleKey - 255));
}

TEST(ScrambleTest, EveryPrintableByteAtEveryPositionReadsBack) {
  std::string plain;
  for (int i = 0; i < 255; ++i) {
    plain.push_back(static_cast<char>(32 + (i * 7) % 224));
  }
  std::string stored = plain;
  ScrambleLine(stored);
  // A stored byte below 32 could be 13 or 26, which the reader takes for the end of a line or of
  // the file.
  for (unsigned char c : stored) {
    EXPECT_GE(c, 32);
  }
  DescrambleLine(stored);
  EXPECT_EQ(stored, plain);
}

TEST(ScrambleTest, StoredByteWhosePlainValueIsControlIsItsOwnPlainValue) {
  // At position 1 the plain value of the stored byte (K - 1) ^ 5 is 5.
  std::string stored(1, static_cast<char>(ScrambleValue(1) ^ 5));
  ASSERT_GE(static_cast<unsigned char>(stored[0]), 32);
  DescrambleLine(stored);
  // Descrambling would give the control value 5, so the byte is left as it stands. By this rule a
  // plain byte whose scrambled form would be a control can be stored unscrambled.
  EXPECT_EQ(stored[0], static_cast<char>(ScrambleValue(1) ^ 5));
}

TEST_F(DataFileTest, LinesEndAtCarriageReturnsWithOrWithoutLineFeed) {
  // The first \r after DRUGA ends that line without a line feed; the \r\n behind it ends an empty
  // line. In the last line the line feed takes position 2, so Y has to be scrambled for position
  // 3, which is why it is cut out of a three-letter string.
  WriteBytes("a.avd", Scrambled("PRVA") + "\r\n" + Scrambled("DRUGA") + "\r" + "\r\n" +
                          Scrambled("X") + "\n" + Scrambled("XXY").substr(2) + "\r\n");
  DataFile file = OpenDataFile("a.avd");
  EXPECT_EQ(ReadDataLine(file), "PRVA");
  EXPECT_EQ(ReadDataLine(file), "DRUGA");
  EXPECT_EQ(ReadDataLine(file), "");
  EXPECT_FALSE(EndOfDataFile(file));
  // A line feed alone does not end a line.
  std::string third = ReadDataLine(file).Str();
  ASSERT_EQ(third.size(), 3u);
  EXPECT_EQ(third[0], 'X');
  EXPECT_EQ(third[2], 'Y');
  EXPECT_TRUE(EndOfDataFile(file));
  // Reading past the end is allowed and yields an empty line, so only EndOfDataFile tells it from
  // a stored empty line.
  EXPECT_EQ(ReadDataLine(file), "");
}

TEST_F(DataFileTest, Byte26EndsTheFile) {
  WriteBytes("a.avd", Scrambled("JEDAN") + "\r\n" + std::string(1, '\x1a') + Scrambled("DVA"));
  DataFile file = OpenDataFile("a.avd");
  EXPECT_EQ(ReadDataLine(file), "JEDAN");
  EXPECT_TRUE(EndOfDataFile(file));
  EXPECT_EQ(ReadDataLine(file), "");
}

TEST_F(DataFileTest, LongLinesKeepTheir255FirstBytesAndTheNextReadStartsOnTheNextLine) {
  std::string long_line(300, 'A');
  WriteBytes("a.avd", Scrambled(long_line) + "\r\n" + Scrambled("KRAJ") + "\r\n");
  DataFile file = OpenDataFile("a.avd");
  // The other 45 bytes are dropped up to the line end; otherwise the next read would return them
  // instead of KRAJ.
  EXPECT_EQ(ReadDataLine(file), std::string(255, 'A'));
  EXPECT_EQ(ReadDataLine(file), "KRAJ");
}

// The tools split a data file's bytes into lines at once; they must find the lines the reader
// finds, cut to 255 bytes and descrambled.
TEST_F(DataFileTest, SplitStoredLinesFindsTheLinesTheReaderReads) {
  // The bytes need no scrambling, since both sides descramble them alike. Byte 26 is joined on as
  // a separate string because in a single literal a following B would count as another hex digit
  // of the escape.
  const std::string cases[] = {
      "",
      "A\r\nB\r\n",
      "A\rB\r",
      "A\r\r\nB",
      "A\nB\r\n",
      "A\r\n" + std::string(1, '\x1a') + "B\r\n",
      "A" + std::string(1, '\x1a') + "B\r\n",
      "A" + std::string(1, '\x1a') + "\nB",
      std::string(1, '\x1a'),
      "A\r\n\r\n",
      "\r\n",
      "A\r\n\n",
      std::string(300, 'C') + "\r\nD",
  };
  for (const std::string& bytes : cases) {
    WriteBytes("a.avd", bytes);
    DataFile file = OpenDataFile("a.avd");
    std::vector<std::string> read;
    while (!EndOfDataFile(file)) {
      read.push_back(ReadDataLine(file).Str());
    }
    std::vector<std::string> split = SplitStoredLines(bytes);
    for (std::string& line : split) {
      // SplitStoredLines returns lines uncut and still scrambled. The minimum matters: resizing
      // straight to the capacity would pad short lines with zero bytes.
      line.resize(std::min(line.size(), Text::kCapacity));
      DescrambleLine(line);
    }
    EXPECT_EQ(split, read) << ::testing::PrintToString(bytes);
  }
}

// Every line as the game reads them: while the end test says no, then once more past the end.
std::vector<std::string> AllLines(const std::string& name) {
  DataFile file = OpenDataFile(name);
  std::vector<std::string> lines;
  while (!EndOfDataFile(file)) {
    lines.push_back(ReadDataLine(file).Str());
  }
  // The prefix sets the extra read apart from a real empty line, so a reader that reports the end
  // one line early or late gives a different list.
  lines.push_back("past the end: " + ReadDataLine(file).Str());
  return lines;
}

TEST_F(DataFileTest, AFileJustWrittenAndAKeptOneReadAlike) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // An unterminated last line still counts, as B does in the second case, while a terminator at
  // the very end adds no empty line. An empty file has no lines at all.
  const Case cases[] = {
      {Scrambled("A") + "\r\n" + Scrambled("B") + "\r\r\n", {"A", "B", "", "past the end: "}},
      {Scrambled("A") + "\r\n" + Scrambled("B"), {"A", "B", "past the end: "}},
      {Scrambled("A") + "\r\x1A" + Scrambled("B"), {"A", "past the end: "}},
      {"", {"past the end: "}},
      {Scrambled(std::string(70'000, 'Q')) + "\r\n" + Scrambled("K"),
       {std::string(255, 'Q'), "K", "past the end: "}},
  };
  int number = 0;
  for (const Case& c : cases) {
    const std::string name = DataFileName(++number, "case.avd");
    WriteBytes(name, c.bytes);
    EXPECT_EQ(AllLines(name), c.lines) << name << ", just written";
  }
  testing::ScratchDir::WaitUntilSettled();
  // The first pass opens settled files that can now be kept, the second is answered from the kept
  // copies. Numbering restarts at 1 so that both passes open the files written above.
  for (bool kept : {false, true}) {
    number = 0;
    for (const Case& c : cases) {
      const std::string name = DataFileName(++number, "case.avd");
      EXPECT_EQ(AllLines(name), c.lines) << name << (kept ? ", kept" : ", settled");
    }
  }
}

TEST_F(DataFileTest, AKeptFileIsReadAgainWhenItIsNoLongerTheSameFileOfTheSameSizeAndTimes) {
  const std::string before = Scrambled("STARO") + "\r\n";
  // Same length as the old line, so the file size alone cannot reveal the change.
  const std::string after = Scrambled("NOVO!") + "\r\n";
  struct Case {
    const char* name;
    std::function<void(const std::string&)> change;
    const char* read;
  };
  const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  const Case cases[] = {
      {"nothing changed", [](const std::string&) {}, "STARO"},
      {"bytes changed, the size and the time of the last write kept",
       [&](const std::string& name) {
         // With the old write time put back, size and write time both match the kept copy; a check
         // resting on those two alone would still answer STARO.
         const auto time = std::filesystem::last_write_time(name);
         WriteBytes(name, after);
         std::filesystem::last_write_time(name, time);
       },
       "NOVO!"},
      {"a byte longer",
       [&](const std::string& name) { WriteBytes(name, Scrambled("NOVO!!") + "\r\n"); }, "NOVO!!"},
      {"the size kept, dated back",
       [&](const std::string& name) {
         WriteBytes(name, after);
         // An older time must count as a change too, so testing for a newer file would not be
         // enough.
         std::filesystem::last_write_time(name, anHourAgo);
       },
       "NOVO!"},
      {"another file put in its place",
       [&](const std::string& name) {
         WriteBytes("other.avd", after);
         std::filesystem::rename("other.avd", name);
       },
       "NOVO!"},
  };
  std::vector<std::string> names;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    names.push_back(DataFileName(static_cast<int>(i) + 1, "case.avd"));
    WriteBytes(names.back(), before);
  }
  testing::ScratchDir::WaitUntilSettled();
  // This opening fills the kept copies. Without it the reads after the changes would be first
  // reads and prove nothing.
  for (const std::string& name : names) {
    // Dereferencing the pointer gives ReadDataLine an object it can modify, which lives until the
    // end of the expression.
    EXPECT_EQ(ReadDataLine(*std::make_unique<DataFile>(OpenDataFile(name))), "STARO");
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    cases[i].change(names[i]);
    EXPECT_EQ(ReadDataLine(*std::make_unique<DataFile>(OpenDataFile(names[i]))), cases[i].read);
  }
}

TEST_F(DataFileTest, AFileChangedWithinTheLastTwoSecondsIsReadAtEveryOpening) {
  // Two writes within one tick of the clock that dates them leave the same size and times.
  WriteBytes("a.avd", Scrambled("PRVO") + "\r\n");
  EXPECT_EQ(ReadDataLine(*std::make_unique<DataFile>(OpenDataFile("a.avd"))), "PRVO");
  // Four letters again and no wait in between, so only reading the bytes anew can tell the two
  // versions apart.
  WriteBytes("a.avd", Scrambled("OPET") + "\r\n");
  EXPECT_EQ(ReadDataLine(*std::make_unique<DataFile>(OpenDataFile("a.avd"))), "OPET");
}

TEST_F(DataFileTest, MissingFileIsAFatalError) {
  try {
    OpenDataFile("nema.avd");
    FAIL() << "a missing file must end the program";
  } catch (const ui::ProgramEnd& end) {
    // Even a fatal error ends the program with code 0; only the console text shows that something
    // went wrong.
    EXPECT_EQ(end.exitCode, 0);
  }
  EXPECT_EQ(console_, "ERROR: File is missing.\n");
}

TEST_F(DataFileTest, AnythingButARegularFileIsABadDataFile) {
  std::filesystem::create_directory("folder.avd");
  ASSERT_EQ(::mkfifo("fifo.avd", 0666), 0);
  // The link is judged by what it points to, here a device that delivers zero bytes without end.
  std::filesystem::create_symlink("/dev/zero", "zero.avd");
  // A FIFO nobody writes to would block the open, a device would be read for ever.
  for (const char* name : {"folder.avd", "fifo.avd", "zero.avd"}) {
    console_.clear();
    DataFile file;
    EXPECT_THROW(TryOpenDataFile(name, file), ui::ProgramEnd) << name;
    EXPECT_EQ(console_, "ERROR: Bad *.avd file.\n") << name;
  }
}

TEST_F(DataFileTest, MissingNameOpensTheOneFileOfThatNameInAnyCase) {
  // No file has the exact name asked for, so the single match in another case is opened. Once a
  // second such name exists, the choice is ambiguous and the file counts as missing.
  WriteBytes("KOMANDE.AVD", Scrambled("UZMI;") + "\r\n");
  DataFile file = OpenDataFile("komande.avd");
  EXPECT_EQ(ReadDataLine(file).View(), "UZMI;");
  WriteBytes("komande.AVD", Scrambled("DAJ;") + "\r\n");
  EXPECT_THROW(OpenDataFile("Komande.avd"), ui::ProgramEnd);
  EXPECT_EQ(console_, "ERROR: File is missing.\n");
}

// A regular file whose reading fails: this process's own memory, read from address 0, which
// is never mapped. The file is read whole when it is opened; the failure is told where a reader
// taking its bytes one by one would meet it, at the first line or end test.
const char* UnreadableFile() {
  // Passing an error code keeps a failed link from throwing, so the callers can skip the test
  // where the platform has no such file.
  std::error_code error;
  std::filesystem::create_symlink("/proc/self/mem", "mem.avd", error);
  return error ? nullptr : "mem.avd";
}

TEST_F(DataFileTest, AReadErrorIsABadDataFile) {
  DataFile file;
  const char* name = UnreadableFile();
  if (name == nullptr || !TryOpenDataFile(name, file)) {
    GTEST_SKIP() << "no regular file that fails to read here";
  }
  EXPECT_THROW(ReadDataLine(file), ui::ProgramEnd);
  EXPECT_EQ(console_, "ERROR: Bad *.avd file.\n");
}

// Needs its own test because the end test may be the first call on a file, and it has to report
// the failure rather than answer yes or no.
TEST_F(DataFileTest, AReadErrorFoundByTheEndTestIsABadDataFile) {
  DataFile file;
  const char* name = UnreadableFile();
  if (name == nullptr || !TryOpenDataFile(name, file)) {
    GTEST_SKIP() << "no regular file that fails to read here";
  }
  EXPECT_THROW(EndOfDataFile(file), ui::ProgramEnd);
  EXPECT_EQ(console_, "ERROR: Bad *.avd file.\n");
}

TEST_F(DataFileTest, RecordsAreSigned16BitLeastSignificantFirstAndTheEndIsABadFile) {
  // 34 12 reads as 0x1234 and FE FF as -2. The lone 01 is half a record, which is an error and not
  // a short value.
  WriteBytes("pos", std::string("\x34\x12\xFE\xFF\x01", 5));
  ui::InputFile file;
  ASSERT_EQ(ui::OpenForReading("pos", file), 0);
  EXPECT_EQ(ReadRecord(file), 0x1234);
  EXPECT_EQ(ReadRecord(file), -2);
  EXPECT_THROW(ReadRecord(file), ui::ProgramEnd);
  EXPECT_EQ(console_, "ERROR: Bad file.\n");
}

TEST(DataFileNameTest, NumberWithoutLeadingZerosThenTheFixedPart) {
  EXPECT_EQ(DataFileName(12, "obj.avd"), "12obj.avd");
  EXPECT_EQ(DataFileName(1, "room.avd"), "1room.avd");
}

}  // namespace
}  // namespace engine

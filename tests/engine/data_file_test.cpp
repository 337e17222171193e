// The scrambled line format, the data-file reader and the records of position files.
#include "engine/data_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/scratch_dir.h"
#include "ui/program_end.h"

namespace engine {
namespace {

class DataFileTest : public ::testing::Test {
 protected:
  static void WriteBytes(const std::string& name, const std::string& bytes) {
    testing::ScratchDir::WriteBytes(name, bytes);
  }
  static std::string Scrambled(std::string plain) {
    ScrambleLine(plain);
    return plain;
  }

  testing::ScratchDir scratch;
  std::string& console_ = scratch.console;
};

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
  EXPECT_EQ(stored[0], static_cast<char>(ScrambleValue(1) ^ 5));
}

TEST_F(DataFileTest, LinesEndAtCarriageReturnsWithOrWithoutLineFeed) {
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
  EXPECT_EQ(ReadDataLine(file), std::string(255, 'A'));
  EXPECT_EQ(ReadDataLine(file), "KRAJ");
}

// The tools split a data file's bytes into lines at once; they must find the lines the reader
// finds, cut to 255 bytes and descrambled.
TEST_F(DataFileTest, SplitStoredLinesFindsTheLinesTheReaderReads) {
  const std::string cases[] = {
      "",
      "A\r\nB\r\n",
      "A\rB\r",
      "A\r\r\nB",
      "A\nB\r\n",
      "A\r\n" + std::string(1, '\x1a') + "B\r\n",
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
      line.resize(std::min(line.size(), Text::kCapacity));
      DescrambleLine(line);
    }
    EXPECT_EQ(split, read) << ::testing::PrintToString(bytes);
  }
}

TEST_F(DataFileTest, MissingFileIsAFatalError) {
  try {
    OpenDataFile("nema.avd");
    FAIL() << "a missing file must end the program";
  } catch (const ui::ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, 0);
  }
  EXPECT_EQ(console_, "ERROR: File is missing.\n");
}

TEST_F(DataFileTest, AnythingButARegularFileIsABadDataFile) {
  std::filesystem::create_directory("folder.avd");
  ASSERT_EQ(::mkfifo("fifo.avd", 0666), 0);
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
  WriteBytes("KOMANDE.AVD", Scrambled("UZMI;") + "\r\n");
  DataFile file = OpenDataFile("komande.avd");
  EXPECT_EQ(ReadDataLine(file).View(), "UZMI;");
  WriteBytes("komande.AVD", Scrambled("DAJ;") + "\r\n");
  EXPECT_THROW(OpenDataFile("Komande.avd"), ui::ProgramEnd);
  EXPECT_EQ(console_, "ERROR: File is missing.\n");
}

// A read that fails once the file is open: the open file's descriptor made a directory's.
void FailReadsOf(DataFile& file) {
  const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  ASSERT_GE(::dup2(folder, ::fileno(file.handle)), 0);
  ::close(folder);
}

TEST_F(DataFileTest, AReadErrorIsABadDataFile) {
  WriteBytes("line.avd", Scrambled("RED") + "\r\n");
  DataFile file = OpenDataFile("line.avd");
  FailReadsOf(file);
  EXPECT_THROW(ReadDataLine(file), ui::ProgramEnd);
  EXPECT_EQ(console_, "ERROR: Bad *.avd file.\n");
}

TEST_F(DataFileTest, AReadErrorFoundByTheEndTestIsABadDataFile) {
  WriteBytes("line.avd", Scrambled("RED") + "\r\n");
  DataFile file = OpenDataFile("line.avd");
  FailReadsOf(file);
  EXPECT_THROW(EndOfDataFile(file), ui::ProgramEnd);
  EXPECT_EQ(console_, "ERROR: Bad *.avd file.\n");
}

TEST_F(DataFileTest, RecordsAreSigned16BitLeastSignificantFirstAndTheEndIsABadFile) {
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

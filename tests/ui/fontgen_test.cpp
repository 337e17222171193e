// fontgen: it reads the system's font files, wrapped or not, and refuses broken ones clearly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Returns a file's bytes unchanged. A file that cannot be opened gives an empty string, just as an
// empty file does, so tests that need to know whether one exists ask fs::exists.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces any file already at the path. The temporary stream closes at the end of the statement,
// so the text is written out before fontgen starts.
void Spill(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The generated source without its first line, which names the input files.
std::string Tables(const std::string& source) {
  // Without a newline, find gives npos and npos + 1 wraps to 0, so the whole text comes back.
  return source.substr(source.find('\n') + 1);
}

class FontgenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(VRAN_TEST_OUTPUT_DIR) / "fontgen" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Output left by an earlier run could otherwise pass for this run's.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  // Runs fontgen, with the small font's faces as pairs of sizes and files after the three
  // fonts; returns its exit status and keeps what it printed in `errors`.
  int Run(const fs::path& bitmap, const fs::path& triplex, const fs::path& small,
          const std::vector<std::string>& faces = {}) {
    // The output path goes first, then the three fonts. The single quotes keep the shell from
    // splitting paths at spaces, which works only while no path holds a single quote itself.
    std::string command = std::string("'") + VRAN_FONTGEN + "' '" + Out().string() + "' '" +
                          bitmap.string() + "' '" + triplex.string() + "' '" + small.string() + "'";
    for (const std::string& face : faces) {
      command += " '" + face + "'";
    }
    command += " 2> '" + (dir_ / "errors.txt").string() + "'";
    int status = std::system(command.c_str());
    errors = Slurp(dir_ / "errors.txt");
    // A shell ended by a signal gives -1, which cannot be mistaken for the 0 or 1 the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path Out() const { return dir_ / "tables.cpp"; }
  fs::path In(const std::string& name) const { return dir_ / name; }

  // Holds the last run's messages only, as the redirection truncates errors.txt each time.
  std::string errors;

 private:
  fs::path dir_;
};

TEST_F(FontgenTest, RecordsWrappedOntoFollowingLinesReadTheSame) {
  ASSERT_EQ(Run(VRAN_FONT_8X8, VRAN_FONT_TRIPLEX, VRAN_FONT_SMALL), 0) << errors;
  // Read before the second run, which writes to the same output path.
  std::string whole = Tables(Slurp(Out()));
  // Wrap every line at 72 columns, as Hershey files are often distributed.
  for (const char* source : {VRAN_FONT_TRIPLEX, VRAN_FONT_SMALL}) {
    std::istringstream lines(Slurp(source));
    std::string wrapped;
    for (std::string line; std::getline(lines, line);) {
      // A line of 100 characters becomes one of 72 and one of 28; an empty line yields nothing.
      for (std::size_t at = 0; at < line.size(); at += 72) {
        wrapped += line.substr(at, 72) + "\n";
      }
    }
    Spill(In(fs::path(source).filename().string()), wrapped);
  }
  ASSERT_EQ(Run(VRAN_FONT_8X8, In(fs::path(VRAN_FONT_TRIPLEX).filename().string()),
                In(fs::path(VRAN_FONT_SMALL).filename().string())),
            0)
      << errors;
  EXPECT_EQ(Tables(Slurp(Out())), whole);
}

TEST_F(FontgenTest, RefusesMissingAndBrokenFilesNamingThem) {
  std::string small = Slurp(VRAN_FONT_SMALL);
  Spill(In("cut.jhf"), small.substr(0, small.size() / 2 + 7));
  // The cut falls just after a newline, so this file stops at the end of a line and is short of
  // glyphs, not broken within one.
  Spill(In("few.jhf"), small.substr(0, small.find('\n', small.size() / 3) + 1));
  // The count 9 covers the pairs from I[ to WT, 18 characters, which leaves XYZ over. In
  // header.jhf the pairs match the count and the number 5x1 is what is wrong.
  Spill(In("garbled.jhf"), "  501  9I[RFJ[ RRFZ[ RMTWTXYZ\n");
  Spill(In("header.jhf"), "  5x1  9I[RFJ[ RRFZ[ RMTWT\n");
  Spill(In("notpcf.pcf.gz"), small);
  struct Case {
    fs::path bitmap;
    fs::path small;
    std::string message;
  };
  const Case cases[] = {
      {In("absent.pcf.gz"), VRAN_FONT_SMALL, "absent.pcf.gz: cannot open"},
      {VRAN_FONT_8X8, In("absent.jhf"), "absent.jhf: cannot open"},
      {VRAN_FONT_8X8, In("cut.jhf"), "ends inside a glyph"},
      {VRAN_FONT_8X8, In("few.jhf"), "fewer than the 95"},
      {VRAN_FONT_8X8, In("garbled.jhf"), "garbled.jhf:1: not a usable Hershey font: more"},
      {VRAN_FONT_8X8, In("header.jhf"), "expected a glyph number"},
      {In("notpcf.pcf.gz"), VRAN_FONT_SMALL, "notpcf.pcf.gz: not a usable PCF font"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Starting without output means a file found afterwards can only come from this run.
    fs::remove(Out());
    EXPECT_EQ(Run(c.bitmap, VRAN_FONT_TRIPLEX, c.small), 1);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(Out()));  // nothing half-made for the build to take
  }
}

// The build's faces of the small font: sizes and a file, in turn, with "|" between them.
std::vector<std::string> BuildFaces() {
  std::vector<std::string> faces;
  std::istringstream list(VRAN_FONT_SMALL_FACES);
  // A list such as 1-2|a|3|b gives four entries, so two faces; an empty list gives none.
  for (std::string entry; std::getline(list, entry, '|');) {
    faces.push_back(entry);
  }
  return faces;
}

TEST_F(FontgenTest, FacesBecomeTablesForTheirSizes) {
  const std::vector<std::string> faces = BuildFaces();
  ASSERT_EQ(faces.size() % 2, 0u);
  ASSERT_EQ(Run(VRAN_FONT_8X8, VRAN_FONT_TRIPLEX, VRAN_FONT_SMALL, faces), 0) << errors;
  const std::string tables = Slurp(Out());
  EXPECT_NE(tables.find("std::array<BitmapFace, " + std::to_string(faces.size() / 2) + ">"),
            std::string::npos);
  // The 8x8 font taken as a face of sizes 2 to 3: its capitals are 7 rows over the baseline.
  ASSERT_EQ(Run(VRAN_FONT_8X8, VRAN_FONT_TRIPLEX, VRAN_FONT_SMALL, {"2-3", VRAN_FONT_8X8}), 0)
      << errors;
  EXPECT_NE(Slurp(Out()).find("{2, 3, 32, 7, kSmallFace0Glyphs, kSmallFace0Rows}"),
            std::string::npos);
  ASSERT_EQ(Run(VRAN_FONT_8X8, VRAN_FONT_TRIPLEX, VRAN_FONT_SMALL), 0) << errors;
  EXPECT_NE(Slurp(Out()).find("std::array<BitmapFace, 0>"), std::string::npos);
}

TEST_F(FontgenTest, RefusesFacesOfBadSizesOrFiles) {
  Spill(In("notpcf.pcf.gz"), Slurp(VRAN_FONT_SMALL));
  struct Case {
    std::vector<std::string> faces;
    std::string message;
  };
  // The first four rows vary only the sizes over a good font. In the fifth, each size is fine
  // alone, but 1-4 already covers 4. The last two use a good size, so the refusal must come from
  // the file.
  const Case cases[] = {
      {{"0", VRAN_FONT_8X8}, "0: not sizes"},
      {{"3-2", VRAN_FONT_8X8}, "3-2: not sizes"},
      {{"4-11", VRAN_FONT_8X8}, "4-11: not sizes"},
      {{"4x", VRAN_FONT_8X8}, "4x: not sizes"},
      {{"1-4", VRAN_FONT_8X8, "4", VRAN_FONT_8X8}, "4: sizes already given to"},
      {{"4", In("notpcf.pcf.gz").string()}, "notpcf.pcf.gz: not a usable PCF font"},
      {{"4", In("absent.pcf.gz").string()}, "absent.pcf.gz: cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fs::remove(Out());
    EXPECT_EQ(Run(VRAN_FONT_8X8, VRAN_FONT_TRIPLEX, VRAN_FONT_SMALL, c.faces), 1);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(Out()));
  }
}

}  // namespace

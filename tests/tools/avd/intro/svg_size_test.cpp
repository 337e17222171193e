// The size an SVG declares, as the renderer takes it, and the picture limit held against it
// before anything is rendered.
#include "tools/avd/intro/svg_size.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tools/avd/core/child_program.h"
#include "tools/avd/intro/picture_png.h"

namespace avd {
namespace {

struct SizeCase {
  std::string root;  // the SVG's text up to its first element's attributes
  std::optional<SvgSize> size;
};

const SizeCase kSizeCases[] = {
    {"<svg width=\"404\" height=\"664\" viewBox=\"0 0 101 166\">", SvgSize{404, 664}},
    {"<svg width=\"10in\" height=\"2cm\">", SvgSize{960, 96 / 2.54 * 2}},
    {"<svg width=\"20pt\" height=\"3pc\">", SvgSize{20 * 96.0 / 72, 48}},
    {"<svg width=\"5em\" height=\"3ex\">", SvgSize{60, 18}},
    {"<svg width=\" 12.5px \" height='7'>", SvgSize{12.5, 7}},
    {"<svg viewBox=\"0 0 300 200\">", SvgSize{300, 200}},
    {"<svg viewBox=\"0,0,300,200\" width=\"100%\" height=\"50%\">", SvgSize{300, 200}},
    {"<svg width=\"300\" viewBox=\"0 0 100 50\">", SvgSize{300, 150}},
    {"<svg height=\"100\" viewBox=\"0 0 100 50\">", SvgSize{200, 100}},
    // What comes before the root: the declaration, comments, a document type with its subset.
    {"<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n"
     "<!DOCTYPE svg [ <!ENTITY a \"<b>\"> ]>\n"
     "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"40\">",
     SvgSize{30, 40}},
    // No size of its own: the renderer would measure what it draws.
    {"<svg>", std::nullopt},
    {"<svg width=\"300\">", std::nullopt},
    {"<svg width=\"100%\" height=\"100%\">", std::nullopt},
    {"<svg width=\"0\" height=\"10\">", std::nullopt},
    {"<svg width=\"-5\" height=\"10\">", std::nullopt},
    {"<svg width=\"10furlongs\" height=\"10\">", std::nullopt},
    {"<svg width=\"&w;\" height=\"10\">", std::nullopt},
    {"<svg viewBox=\"0 0 0 10\">", std::nullopt},
    {"<html width=\"10\" height=\"10\">", std::nullopt},
    {"", std::nullopt},
};

// The whole picture: its root, what it draws and the root's end.
std::string Picture(const std::string& root, const std::string& inside) {
  return root + inside + (root.find("<svg:svg") != std::string::npos ? "</svg:svg>" : "</svg>");
}

TEST(SvgSizeTest, DeclaredSizeIsTheRenderersSize) {
  for (const SizeCase& c : kSizeCases) {
    std::optional<SvgSize> size = DeclaredSvgSize(Picture(c.root, ""));
    ASSERT_EQ(size.has_value(), c.size.has_value()) << c.root;
    if (size) {
      EXPECT_NEAR(size->width, c.size->width, 1e-9) << c.root;
      EXPECT_NEAR(size->height, c.size->height, 1e-9) << c.root;
    }
  }
}

// The renderer itself agrees, to the pixel it rounds to, on every size declared above.
TEST(SvgSizeTest, RsvgConvertRendersTheDeclaredSize) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vran-svg-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string svg = (folder / "a.svg").string();
  const std::string png = (folder / "a.png").string();
  for (const SizeCase& c : kSizeCases) {
    if (!c.size || c.root.find("<svg") == std::string::npos) {
      continue;
    }
    std::ofstream(svg) << Picture(c.root, "<rect width=\"700\" height=\"500\"/>");
    const int status = RunChildProgram({"rsvg-convert", "-o", png, svg});
    if (status == kProgramNotStarted) {
      GTEST_SKIP() << "rsvg-convert is not installed";
    }
    ASSERT_EQ(status, 0) << c.root;
    std::string error;
    std::optional<RgbaImage> image = ReadPng(png, error);
    ASSERT_TRUE(image) << error;
    EXPECT_NEAR(image->width, c.size->width, 1.0) << c.root;
    EXPECT_NEAR(image->height, c.size->height, 1.0) << c.root;
  }
  std::filesystem::remove_all(folder);
}

TEST(SvgSizeTest, PicturesPastTheLimitAreRefusedBySize) {
  struct Case {
    std::string svg;
    bool refused;
  };
  const Case cases[] = {
      {"<svg width=\"8192\" height=\"2048\"/>", false},
      {"<svg width=\"4096\" height=\"4096\"/>", false},  // 16777216 pixels, the most
      {"<svg width=\"8193\" height=\"1\"/>", true},
      {"<svg width=\"1\" height=\"8193\"/>", true},
      {"<svg width=\"4097\" height=\"4096\"/>", true},
      {"<svg width=\"1e300\" height=\"1e300\"/>", true},
      {"<svg width=\"86in\" height=\"1\"/>", true},  // 8256 pixels
      {"<svg viewBox=\"0 0 30000 30000\"/>", true},
      {"<svg/>", true},
      {"<svg", true},
      {"not a picture", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SvgSizeMistake(c.svg).has_value(), c.refused) << c.svg;
  }
}

}  // namespace
}  // namespace avd

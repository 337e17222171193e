// avd's limits on what it reads: inputs past them are refused with the file and the limit named,
// before anything large is allocated, instead of an abort.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/scratch_dir.h"
#include "tests/tools/avd/avd_process.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/intro/picture_png.h"
#include "tools/hershey/jhf.h"
#include "ui/palette.h"
#include "ui/png_writer.h"

namespace avd {
namespace {

using engine::testing::ScratchDir;

std::string BigEndian(std::uint32_t value) {
  return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                     static_cast<char>(value >> 8), static_cast<char>(value)};
}

// One chunk of a PNG file: its length, type, data and checksum.
std::string Chunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const auto checksum = static_cast<std::uint32_t>(
      ::crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return BigEndian(static_cast<std::uint32_t>(data.size())) + body + BigEndian(checksum);
}

// A PNG whose header claims a picture of this size, and whose data holds next to nothing.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  return std::string("\x89PNG\r\n\x1a\n", 8) +
         Chunk("IHDR", BigEndian(width) + BigEndian(height) + std::string("\x08\x06\0\0\0", 5)) +
         Chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + Chunk("IEND", "");
}

TEST(InputLimitsTest, InputsPastTheLimitsAreRefusedNamingFileAndLimit) {
  ScratchDir scratch;
  ScratchDir::WriteBytes("huge.png", PngHeader(30000, 30000));
  const std::vector<std::uint8_t> pixel = {1};
  ASSERT_TRUE(ui::WriteIndexedPng("small.png", pixel, 1, 1, ui::kEgaColours));
  // A file one byte longer than the limit, without its bytes on the disk.
  std::filesystem::resize_file(std::filesystem::path("long.txt"),
                               (std::ofstream("long.txt"), kLargestInputBytes + 1));
  struct Case {
    const char* arguments;
    std::string named;  // the file and the limit, as the message names them
    std::string limit;
  };
  const Case cases[] = {
      {"signature --font /dev/zero Ab potpis.avd", "/dev/zero",
       std::to_string(hershey::kLargestFontBytes)},
      {"run --dir . /dev/zero", "/dev/zero", std::to_string(kLargestInputBytes)},
      {"scramble long.txt long.avd", "long.txt", std::to_string(kLargestInputBytes)},
      {"pictures . huge.png small.png small.png small.png", "huge.png",
       std::to_string(kLargestImageSide)},
  };
  for (const Case& c : cases) {
    const avd_test::RunResult result =
        avd_test::RunProgram(VRAN_AVD_PROGRAM, scratch.path, c.arguments);
    EXPECT_EQ(result.status, 1) << c.arguments << "\n" << result.err;
    EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.limit), std::string::npos) << result.err;
  }
  EXPECT_FALSE(std::filesystem::exists("long.avd"));
  EXPECT_FALSE(std::filesystem::exists("pic1.avd"));
}

TEST(InputLimitsTest, ImageSizesAreJudgedFromTheHeader) {
  ScratchDir scratch;
  struct Case {
    std::uint32_t width;
    std::uint32_t height;
    bool refused;
  };
  const Case cases[] = {
      {kLargestImageSide, 2048, false},
      {kLargestImageSide + 1, 1, true},
      {4097, 4096, true},  // each side allowed, too many pixels in all
      {4096, 4096, false},
  };
  for (const Case& c : cases) {
    ScratchDir::WriteBytes("image.png", PngHeader(c.width, c.height));
    EXPECT_EQ(PngMistake("image.png").has_value(), c.refused) << c.width << " x " << c.height;
  }
  ScratchDir::WriteBytes("text.png", "not a picture");
  EXPECT_EQ(PngMistake("text.png"), "not a PNG image");
}

}  // namespace
}  // namespace avd

// Opening and reading the intro's files, with the program's handling of unchecked failures.
#include "screens/intro_file.h"

#include "ui/dos_error.h"
#include "ui/program_exit.h"

namespace screens {
namespace {

// Where a failure of the intro's files ends the program, shown in its runtime-error line.
constexpr std::uint32_t kIntroOpenLocation = 0x0007'0043;
constexpr std::uint32_t kIntroReadLocation = 0x0007'0112;

constexpr std::int64_t kPenPointBytes = 4;

// Ends the program when a read or a seek failed (a failure of the disk, or the file's end).
void CheckRead(int code) {
  if (code != 0) {
    ui::RuntimeError(code, kIntroReadLocation);
  }
}

int Signed16(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

IntroFile OpenIntroFile(const char* name) {
  IntroFile intro;
  if (const int code = ui::OpenForReading(name, intro.file); code != 0) {
    ui::RuntimeError(code, kIntroOpenLocation);
  }
  return intro;
}

bool AtEndOfPoints(const IntroFile& intro) {
  return intro.position / kPenPointBytes >= intro.file.size / kPenPointBytes;
}

PenPoint ReadPenPoint(IntroFile& intro) {
  if (AtEndOfPoints(intro)) {
    ui::RuntimeError(ui::kDosReadPastEnd, kIntroReadLocation);
  }
  std::uint8_t bytes[kPenPointBytes];
  CheckRead(ui::ReadBytes(intro.file, bytes));
  intro.position += kPenPointBytes;
  return {Signed16(bytes), Signed16(bytes + 2)};
}

void ReadPictureBlock(IntroFile& intro, std::int64_t offset, std::span<std::uint8_t> buffer) {
  CheckRead(ui::SeekTo(intro.file, offset));
  CheckRead(ui::ReadBytes(intro.file, buffer));
}

}  // namespace screens

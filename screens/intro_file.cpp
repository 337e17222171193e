// Opening and reading the intro's files, with the program's handling of unchecked failures.
#include "screens/intro_file.h"

#include <sys/stat.h>

#include <cerrno>

#include "engine/program_exit.h"

namespace screens {
namespace {

using engine::IoSite;

constexpr std::int64_t kPenPointBytes = 4;

// A read that came back short: a failure of the disk, or the end of the file.
[[noreturn]] void FailRead(std::FILE* file) {
  int code = std::ferror(file) ? ui::DosErrorFromErrno(errno) : ui::kDosReadPastEnd;
  engine::RuntimeError(code, IoSite::kIntroRead);
}

int Signed16(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

IntroFile OpenIntroFile(const char* name) {
  IntroFile file;
  file.handle.reset(std::fopen(name, "rb"));
  if (file.handle == nullptr) {
    engine::RuntimeError(ui::DosErrorFromErrno(errno), IoSite::kIntroOpen);
  }
  // A directory opens here but not on the machines the game was made for.
  struct stat status {};
  if (fstat(fileno(file.handle.get()), &status) != 0) {
    engine::RuntimeError(ui::DosErrorFromErrno(errno), IoSite::kIntroOpen);
  }
  if (S_ISDIR(status.st_mode)) {
    engine::RuntimeError(ui::DosErrorFromErrno(EISDIR), IoSite::kIntroOpen);
  }
  file.size = status.st_size;
  return file;
}

bool AtEndOfPoints(const IntroFile& file) {
  return file.position / kPenPointBytes >= file.size / kPenPointBytes;
}

PenPoint ReadPenPoint(IntroFile& file) {
  if (AtEndOfPoints(file)) {
    engine::RuntimeError(ui::kDosReadPastEnd, IoSite::kIntroRead);
  }
  std::uint8_t bytes[kPenPointBytes];
  if (std::fread(bytes, 1, sizeof bytes, file.handle.get()) != sizeof bytes) {
    FailRead(file.handle.get());
  }
  file.position += kPenPointBytes;
  return {Signed16(bytes), Signed16(bytes + 2)};
}

void ReadPictureBlock(IntroFile& file, std::int64_t offset, std::span<std::uint8_t> buffer) {
  if (std::fseek(file.handle.get(), static_cast<long>(offset), SEEK_SET) != 0) {
    engine::RuntimeError(ui::DosErrorFromErrno(errno), IoSite::kIntroRead);
  }
  if (std::fread(buffer.data(), 1, buffer.size(), file.handle.get()) != buffer.size()) {
    FailRead(file.handle.get());
  }
}

}  // namespace screens

// The program's files on this machine, with the rules of DOS: errno as DOS error numbers, a
// directory that is no file, and replacement through a temporary file and a rename.
#include "ui/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "ui/dos_error.h"

namespace ui {

namespace {

// The temporary file of the replacement under way, for removal from a signal handler: set from
// just before the file is created until it is renamed or removed.
volatile std::sig_atomic_t unfinishedExists = 0;
char unfinishedName[4096];

void MarkUnfinished(const std::string& temporary) {
  if (temporary.size() < sizeof unfinishedName) {
    std::memcpy(unfinishedName, temporary.c_str(), temporary.size() + 1);
    unfinishedExists = 1;
  }
}

void MarkFinished() {
  unfinishedExists = 0;
}

// The file a replacement of this name writes: under kThroughLinks the file a link names, so that
// the rename replaces the file and never the link; otherwise the name itself.
std::string ReplacementTarget(std::string_view name, LinkRule rule) {
  std::string target(name);
  if (rule == LinkRule::kThroughLinks) {
    std::error_code error;
    if (std::filesystem::is_symlink(target, error)) {
      std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
      if (!error) {
        return resolved.string();
      }
    }
  }
  return target;
}

// 0 when an existing target could be written over; a missing one needs no check.
int CheckWritable(const std::string& target) {
  if (::access(target.c_str(), F_OK) != 0) {
    return 0;
  }
  const int descriptor = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) {
    return DosErrorFromErrno(errno);
  }
  ::close(descriptor);
  return 0;
}

int CreateTemporary(const std::string& temporary, LinkRule rule) {
  if (rule == LinkRule::kThroughLinks) {
    return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  }
  // Removed first and then created anew, so that a leftover that is a link cannot lead the
  // writes into another file.
  ::unlink(temporary.c_str());
  return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

ReplaceResult Failed(Replacement& file, int error, ReplaceStep step) {
  AbandonReplacement(file);
  return {DosErrorFromErrno(error), step};
}

}  // namespace

InputFile::InputFile(InputFile&& other) noexcept
    : stream(std::exchange(other.stream, nullptr)), size(other.size) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    Close();
    stream = std::exchange(other.stream, nullptr);
    size = other.size;
  }
  return *this;
}

void InputFile::Close() {
  if (stream != nullptr) {
    std::fclose(stream);
    stream = nullptr;
  }
}

int OpenForReading(std::string_view name, InputFile& file) {
  file.Close();
  const std::string path(name);
  file.stream = std::fopen(path.c_str(), "rb");
  if (file.stream == nullptr) {
    return DosErrorFromErrno(errno);
  }
  struct stat status {};
  if (::fstat(::fileno(file.stream), &status) != 0) {
    const int error = errno;
    file.Close();
    return DosErrorFromErrno(error);
  }
  if (S_ISDIR(status.st_mode)) {
    file.Close();
    return DosErrorFromErrno(EISDIR);
  }
  file.size = status.st_size;
  return 0;
}

int ReadBytes(InputFile& file, std::span<std::uint8_t> buffer) {
  if (std::fread(buffer.data(), 1, buffer.size(), file.stream) == buffer.size()) {
    return 0;
  }
  return std::ferror(file.stream) ? DosErrorFromErrno(errno) : kDosReadPastEnd;
}

int SeekTo(InputFile& file, std::int64_t offset) {
  if (std::fseek(file.stream, static_cast<long>(offset), SEEK_SET) != 0) {
    return DosErrorFromErrno(errno);
  }
  return 0;
}

Replacement::~Replacement() {
  AbandonReplacement(*this);
}

ReplaceResult BeginReplacement(std::string_view name, LinkRule rule, Replacement& file) {
  file.target = ReplacementTarget(name, rule);
  file.temporary = file.target + ".tmp";
  file.descriptor = -1;
  file.temporaryExists = false;
  if (const int code = CheckWritable(file.target); code != 0) {
    return {code, ReplaceStep::kCreate};
  }
  MarkUnfinished(file.temporary);
  file.descriptor = CreateTemporary(file.temporary, rule);
  if (file.descriptor < 0) {
    const int error = errno;
    MarkFinished();
    return {DosErrorFromErrno(error), ReplaceStep::kCreate};
  }
  file.temporaryExists = true;
  return {};
}

ReplaceResult WriteReplacement(Replacement& file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(file.descriptor, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      return Failed(file, count < 0 ? errno : ENOSPC, ReplaceStep::kWrite);
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return {};
}

ReplaceResult CommitReplacement(Replacement& file) {
  // The new file reaches the disk before it takes the old one's place.
  if (::fsync(file.descriptor) != 0 && errno != EINVAL) {
    return Failed(file, errno, ReplaceStep::kClose);
  }
  const int closed = ::close(file.descriptor);
  file.descriptor = -1;
  if (closed != 0) {
    return Failed(file, errno, ReplaceStep::kClose);
  }
  if (std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
    return Failed(file, errno, ReplaceStep::kRename);
  }
  file.temporaryExists = false;
  MarkFinished();
  return {};
}

void AbandonReplacement(Replacement& file) {
  if (file.descriptor >= 0) {
    ::close(file.descriptor);
    file.descriptor = -1;
  }
  if (file.temporaryExists) {
    ::unlink(file.temporary.c_str());
    file.temporaryExists = false;
    MarkFinished();
  }
}

void RemoveUnfinishedReplacement() {
  if (unfinishedExists != 0) {
    ::unlink(unfinishedName);
    unfinishedExists = 0;
  }
}

}  // namespace ui

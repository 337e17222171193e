// The program's files on this machine, with the rules of DOS: errno as DOS error numbers, only
// regular files opened, names matched without regard to case when the exact one is missing, and
// replacement through an exclusive temporary file and a rename.
#include "ui/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "ui/bit_mix.h"
#include "ui/dos_error.h"

namespace ui {

namespace {

// The temporary file of the replacement under way, for removal from a signal handler: set from
// just before the file is created until it is renamed or removed.
volatile std::sig_atomic_t unfinishedExists = 0;
char unfinishedName[4096];

// Fresh temporary names are tried this many times before the folder counts as full of them.
constexpr int kTemporaryNameTries = 64;

// What replacements may write; empty: anything.
std::function<bool(const std::string&)>& Fence() {
  static std::function<bool(const std::string&)> fence;
  return fence;
}

void MarkUnfinished(const std::string& temporary) {
  if (temporary.size() < sizeof unfinishedName) {
    std::memcpy(unfinishedName, temporary.c_str(), temporary.size() + 1);
    unfinishedExists = 1;
  }
}

void MarkFinished() {
  unfinishedExists = 0;
}

// The folder part of a name, up to and with its last "/"; empty for the current folder.
std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) {
      return false;
    }
  }
  return true;
}

// The one entry of the name's folder whose name matches the name's last part without regard to
// case; none when there is no such entry or more than one.
std::optional<std::string> MatchWithoutCase(const std::string& name) {
  const std::string folder = FolderOf(name);
  const std::string last = name.substr(folder.size());
  if (last.empty()) {
    return std::nullopt;
  }
  DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
  if (directory == nullptr) {
    return std::nullopt;
  }
  std::optional<std::string> match;
  int matches = 0;
  while (const dirent* entry = ::readdir(directory)) {
    if (SameWithoutCase(entry->d_name, last)) {
      ++matches;
      match = folder + entry->d_name;
    }
  }
  ::closedir(directory);
  return matches == 1 ? match : std::nullopt;
}

int Refused(InputFile& file, int error) {
  file.Close();
  errno = error;
  return DosErrorFromErrno(error);
}

// Opens the name when it is a regular file. It is looked at before it is opened, and opened
// without waiting, so that a FIFO or a device never blocks the program.
int OpenRegularFile(const std::string& path, InputFile& file) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    return Refused(file, errno);
  }
  if (!S_ISREG(status.st_mode)) {
    file.notAFile = true;
    return Refused(file, S_ISDIR(status.st_mode) ? EISDIR : EACCES);
  }
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    return Refused(file, errno);
  }
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    const int error = S_ISREG(status.st_mode) ? errno : EACCES;
    file.notAFile = !S_ISREG(status.st_mode);
    ::close(descriptor);
    return Refused(file, error);
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  file.stream = ::fdopen(descriptor, "rb");
  if (file.stream == nullptr) {
    const int error = errno;
    ::close(descriptor);
    return Refused(file, error);
  }
  file.size = status.st_size;
  return 0;
}

bool Exists(const std::string& name) {
  struct stat status {};
  return ::lstat(name.c_str(), &status) == 0;
}

// The file a replacement of this name writes: a missing name's one match without regard to
// case, and the file a link names, so that the rename replaces the file and never the link.
std::string ReplacementTarget(std::string_view name) {
  std::string target(name);
  if (!Exists(target)) {
    if (std::optional<std::string> match = MatchWithoutCase(target)) {
      target = *match;
    }
  }
  std::error_code error;
  if (std::filesystem::is_symlink(target, error)) {
    std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
    if (!error) {
      return resolved.string();
    }
  }
  return target;
}

// 0 when the entry of exactly this name may be replaced by a rename: missing, a link or a
// regular file; a folder or a pipe or device is no file to replace.
int CheckReplaceableEntry(const std::string& target) {
  struct stat status {};
  if (::lstat(target.c_str(), &status) != 0) {
    return errno == ENOENT ? 0 : errno;
  }
  if (S_ISDIR(status.st_mode)) {
    return EISDIR;
  }
  return S_ISREG(status.st_mode) || S_ISLNK(status.st_mode) ? 0 : EACCES;
}

// 0 when the target is missing or a regular file that could be written over.
int CheckWritable(const std::string& target, bool& exists) {
  struct stat status {};
  exists = false;
  if (::stat(target.c_str(), &status) != 0) {
    return errno == ENOENT ? 0 : DosErrorFromErrno(errno);
  }
  if (!S_ISREG(status.st_mode)) {
    return DosErrorFromErrno(S_ISDIR(status.st_mode) ? EISDIR : EACCES);
  }
  const int descriptor = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    return DosErrorFromErrno(errno);
  }
  ::close(descriptor);
  exists = true;
  return 0;
}

// Bits for a fresh name: the clock, the process and a count, mixed (SplitMix64's finaliser). They
// need not be secret: the name is taken only if it is free (O_EXCL), else the next is tried.
// The game's own random generator is never drawn from, since its draws are part of the story.
std::uint64_t FreshBits() {
  static std::uint64_t count = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Mix64(static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'007ULL +
               static_cast<std::uint64_t>(now.tv_nsec) +
               (static_cast<std::uint64_t>(::getpid()) << 40) + ++count * 0x9E3779B97F4A7C15ULL);
}

constexpr std::string_view kTemporaryPrefix = "vr";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr int kTemporaryLetters = 6;

bool IsTemporaryLetter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

// "vrXXXXXX.tmp" in the folder: short enough beside any name, and never one that exists.
std::string FreshTemporaryName(const std::string& folder) {
  constexpr char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::uint64_t bits = FreshBits();
  std::string name = folder + std::string(kTemporaryPrefix);
  for (int i = 0; i < kTemporaryLetters; ++i) {
    name += kLetters[bits % 36];
    bits /= 36;
  }
  return name + std::string(kTemporarySuffix);
}

}  // namespace

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryLetters + kTemporarySuffix.size() ||
      !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
    return false;
  }
  const std::string_view letters = name.substr(kTemporaryPrefix.size(), kTemporaryLetters);
  return std::all_of(letters.begin(), letters.end(), IsTemporaryLetter);
}

namespace {

// Removes the temporary file when it was left behind: a regular file (never a link), unchanged
// for kStaleTemporaryMinutes, and not held by a replacement under way, which keeps a lock on
// its file for as long as it has it open.
void RemoveIfStale(const std::string& path, std::time_t now) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
      now - named.st_mtim.tv_sec < kStaleTemporaryMinutes * 60) {
    return;
  }
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    return;
  }
  struct stat opened {};
  if (::fstat(descriptor, &opened) == 0 && opened.st_ino == named.st_ino &&
      opened.st_dev == named.st_dev && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
    ::unlink(path.c_str());
  }
  ::close(descriptor);
}

// Replacements killed before their end leave their temporary files; the next replacement in the
// folder takes them away, so that they never pile up.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
  if (directory == nullptr) {
    return;
  }
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(directory)) {
    if (IsTemporaryName(entry->d_name)) {
      RemoveIfStale(folder + entry->d_name, now);
    }
  }
  ::closedir(directory);
}

// Creates the temporary file exclusively (O_EXCL never follows a link); returns its descriptor,
// or -1 with errno set.
int CreateTemporary(Replacement& file) {
  const std::string folder = FolderOf(file.target);
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    file.temporary = FreshTemporaryName(folder);
    MarkUnfinished(file.temporary);
    const int descriptor =
        ::open(file.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      // Held until the file is closed: tells a replacement that looks for leftovers that this
      // one is under way, however long it takes.
      ::flock(descriptor, LOCK_EX | LOCK_NB);
      return descriptor;
    }
    const int error = errno;
    MarkFinished();
    errno = error;
    if (error != EEXIST) {
      return -1;
    }
  }
  return -1;
}

// Flushes the folder's entries to the disk. Some file systems cannot, which changes nothing.
void SyncFolder(const std::string& target) {
  const std::string folder = FolderOf(target);
  const int descriptor =
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) {
    ::fsync(descriptor);
    ::close(descriptor);
  }
}

ReplaceResult Failed(Replacement& file, int error, ReplaceStep step) {
  AbandonReplacement(file);
  return {DosErrorFromErrno(error), step, error};
}

// Whether the process may write a file out to this length: past the limit a write would stop
// halfway, which must not happen to a file written over in place.
bool WithinFileSizeLimit(std::int64_t length) {
  rlimit limit{};
  return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
         static_cast<std::uint64_t>(length) <= limit.rlim_cur;
}

}  // namespace

InputFile::InputFile(InputFile&& other) noexcept
    : stream(std::exchange(other.stream, nullptr)), size(other.size), notAFile(other.notAFile) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    Close();
    stream = std::exchange(other.stream, nullptr);
    size = other.size;
    notAFile = other.notAFile;
  }
  return *this;
}

void InputFile::Close() {
  if (stream != nullptr) {
    std::fclose(stream);
    stream = nullptr;
  }
}

namespace {

BeforeReadHook beforeRead = nullptr;

}  // namespace

void SetBeforeReadHook(BeforeReadHook hook) {
  beforeRead = hook;
}

int OpenForReading(std::string_view name, InputFile& file) {
  file.Close();
  file.size = 0;
  file.notAFile = false;
  const std::string path(name);
  if (beforeRead != nullptr) {
    beforeRead(path.c_str());
  }
  int code = OpenRegularFile(path, file);
  if (code == kDosFileNotFound) {
    const int error = errno;
    if (std::optional<std::string> match = MatchWithoutCase(path)) {
      return OpenRegularFile(*match, file);
    }
    errno = error;
  }
  return code;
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

namespace {

FileStamp StampFromStatus(const struct stat& status) {
  constexpr std::int64_t kNanos = 1'000'000'000;
  FileStamp stamp;
  stamp.device = static_cast<std::uint64_t>(status.st_dev);
  stamp.inode = static_cast<std::uint64_t>(status.st_ino);
  stamp.size = status.st_size;
  stamp.modifiedNanos =
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanos + status.st_mtim.tv_nsec;
  stamp.changedNanos =
      static_cast<std::int64_t>(status.st_ctim.tv_sec) * kNanos + status.st_ctim.tv_nsec;
  stamp.regular = S_ISREG(status.st_mode);
  // Two seconds: longer than the steps of any clock that file times are kept in (FAT keeps them
  // to two seconds, most file systems to a few milliseconds or less).
  constexpr std::int64_t kSettledNanos = 2 * kNanos;
  timespec now{};
  if (::clock_gettime(CLOCK_REALTIME, &now) == 0) {
    const std::int64_t nowNanos = static_cast<std::int64_t>(now.tv_sec) * kNanos + now.tv_nsec;
    stamp.settled = nowNanos - std::max(stamp.modifiedNanos, stamp.changedNanos) > kSettledNanos;
  }
  return stamp;
}

}  // namespace

FileStamp StampOf(std::FILE* stream) {
  struct stat status {};
  if (stream == nullptr || ::fstat(::fileno(stream), &status) != 0) {
    return FileStamp{};
  }
  return StampFromStatus(status);
}

FileStamp StampOfName(std::string_view name) {
  struct stat status {};
  if (::stat(std::string(name).c_str(), &status) != 0) {
    return FileStamp{};
  }
  return StampFromStatus(status);
}

Replacement::~Replacement() {
  AbandonReplacement(*this);
}

ReplaceResult BeginReplacement(std::string_view name, Replacement& file, ReplaceName how) {
  const bool exact = how == ReplaceName::kExact;
  file.target = exact ? std::string(name) : ReplacementTarget(name);
  file.temporary.clear();
  file.descriptor = -1;
  file.temporaryExists = false;
  file.written = 0;
  if (Fence() && !Fence()(file.target)) {
    errno = EACCES;
    return {DosErrorFromErrno(EACCES), ReplaceStep::kCreate, EACCES};
  }
  bool exists = false;
  if (exact) {
    if (const int error = CheckReplaceableEntry(file.target); error != 0) {
      return {DosErrorFromErrno(error), ReplaceStep::kCreate, error};
    }
  } else if (const int code = CheckWritable(file.target, exists); code != 0) {
    return {code, ReplaceStep::kCreate, errno};
  }
  RemoveStaleTemporaries(FolderOf(file.target));
  file.descriptor = CreateTemporary(file);
  if (file.descriptor >= 0) {
    file.temporaryExists = true;
    return {};
  }
  const int error = errno;
  file.temporary.clear();
  if (exists && (error == EACCES || error == EPERM)) {
    // Nothing can be created in the folder, but the file itself can be written: write it over,
    // cut to its new length only once the new bytes are in.
    file.descriptor = ::open(file.target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (file.descriptor >= 0) {
      return {};
    }
  }
  return {DosErrorFromErrno(error), ReplaceStep::kCreate, error};
}

ReplaceResult WriteReplacement(Replacement& file, std::string_view bytes) {
  const auto end = file.written + static_cast<std::int64_t>(bytes.size());
  if (!file.temporaryExists && !WithinFileSizeLimit(end)) {
    return Failed(file, EFBIG, ReplaceStep::kWrite);
  }
  while (!bytes.empty()) {
    const ssize_t count = ::write(file.descriptor, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      return Failed(file, count < 0 ? errno : ENOSPC, ReplaceStep::kWrite);
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
    file.written += count;
  }
  return {};
}

ReplaceResult CommitReplacement(Replacement& file) {
  if (!file.temporaryExists && ::ftruncate(file.descriptor, file.written) != 0) {
    return Failed(file, errno, ReplaceStep::kClose);
  }
  // The new file reaches the disk before it takes the old one's place.
  if (::fsync(file.descriptor) != 0 && errno != EINVAL) {
    return Failed(file, errno, ReplaceStep::kClose);
  }
  const int closed = ::close(file.descriptor);
  file.descriptor = -1;
  if (closed != 0) {
    return Failed(file, errno, ReplaceStep::kClose);
  }
  if (file.temporaryExists) {
    if (std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
      return Failed(file, errno, ReplaceStep::kRename);
    }
    file.temporaryExists = false;
    MarkFinished();
    SyncFolder(file.target);
  }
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

namespace {

ReplaceResult ReplaceWhole(std::string_view name, std::string_view bytes, ReplaceName how) {
  Replacement file;
  ReplaceResult result = BeginReplacement(name, file, how);
  if (result.code == 0) {
    result = WriteReplacement(file, bytes);
  }
  if (result.code == 0) {
    result = CommitReplacement(file);
  }
  return result;
}

}  // namespace

int ReplaceWholeFile(std::string_view name, std::string_view bytes) {
  return ReplaceWhole(name, bytes, ReplaceName::kAsDos).code;
}

ReplaceResult ReplaceFileExactly(std::string_view name, std::string_view bytes) {
  return ReplaceWhole(name, bytes, ReplaceName::kExact);
}

int ReadWholeFile(std::string_view name, std::string& bytes) {
  InputFile file;
  if (const int error = OpenForReading(name, file); error != 0) {
    return error;
  }
  bytes.assign(static_cast<std::size_t>(file.size), '\0');
  return ReadBytes(
      file, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
}

int AppendToFile(std::string_view name, std::string_view bytes) {
  const std::string path(name);
  const int descriptor =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    return DosErrorFromErrno(errno);
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return DosErrorFromErrno(EACCES);
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      const int error = count < 0 ? errno : ENOSPC;
      ::close(descriptor);
      return DosErrorFromErrno(error);
    }
    written += static_cast<std::size_t>(count);
  }
  return ::close(descriptor) == 0 ? 0 : DosErrorFromErrno(errno);
}

std::vector<std::string> FileNamesIn(std::string_view folder) {
  std::vector<std::string> names;
  const std::string path = folder.empty() ? std::string(".") : std::string(folder);
  DIR* directory = ::opendir(path.c_str());
  if (directory == nullptr) {
    return names;
  }
  while (const dirent* entry = ::readdir(directory)) {
    struct stat status {};
    const std::string full = path + "/" + entry->d_name;
    if (::stat(full.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      names.emplace_back(entry->d_name);
    }
  }
  ::closedir(directory);
  std::sort(names.begin(), names.end());
  return names;
}

void FenceReplacements(std::function<bool(const std::string& target)> allows) {
  Fence() = std::move(allows);
}

}  // namespace ui

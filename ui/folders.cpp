// Folders on this machine: entries by lstat, reads opened without following a link nor waiting
// on a pipe, locks by flock on the folder itself.
#include "ui/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ui {

// Wraps the host's folder and file calls so that most failures come back as an int: 0, a positive
// errno value, or one of two negative codes that cannot collide with errno, which the function
// here turns into text. Reading and removing both start from CheckPlainFile, which looks at the
// name itself and not at a link's target; reading then checks the opened descriptor too.
// PlainFileNames filters what ListFolder gathers, and a folder lock lasts as long as its open
// descriptor.
std::string FolderErrorText(int error) {
  if (error == kNotAPlainFile) {
    return "not a plain file";
  }
  if (error == kFileTooLarge) {
    return "too large";
  }
  return std::strerror(error);
}

namespace {

// A link is seen here only because ListFolder asks for the mode without following links.
EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) {
    return EntryKind::kPlainFile;
  }
  if (S_ISDIR(mode)) {
    return EntryKind::kFolder;
  }
  return S_ISLNK(mode) ? EntryKind::kLink : EntryKind::kOther;
}

// 0 when a plain file stands at exactly this name (a link is not followed), else
// kNotAPlainFile or the host's error.
int CheckPlainFile(const std::string& name) {
  struct stat status {};
  if (::lstat(name.c_str(), &status) != 0) {
    return errno;
  }
  return S_ISREG(status.st_mode) ? 0 : kNotAPlainFile;
}

}  // namespace

int ListFolder(std::string_view folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  const std::string path(folder);
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    return errno;
  }
  DIR* directory = ::fdopendir(descriptor);
  if (directory == nullptr) {
    // Kept before close, which may overwrite errno; after a failed fdopendir the descriptor still
    // has to be closed here.
    const int error = errno;
    ::close(descriptor);
    return error;
  }
  errno = 0;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    struct stat status {};
    // The stream keeps the descriptor open until closedir, so names are looked up relative to it.
    // An entry that cannot be examined, such as one removed meanwhile, is left out without failing
    // the listing.
    if (::fstatat(descriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
      entries.push_back({name, KindOf(status.st_mode)});
    }
    // readdir returns null both at the end and on failure, and only errno tells them apart; an
    // error left by fstatat would make a complete listing look failed.
    errno = 0;
  }
  const int error = errno;
  ::closedir(directory);
  return error;
}

std::vector<std::string> PlainFileNames(std::string_view folder,
                                        bool (*keep)(std::string_view name)) {
  std::vector<FolderEntry> entries;
  ListFolder(folder, entries);
  std::vector<std::string> names;
  for (const FolderEntry& entry : entries) {
    if (entry.kind == EntryKind::kPlainFile && keep(entry.name)) {
      names.push_back(entry.name);
    }
  }
  // readdir promises no order; this one is by bytes, so "B" comes before "a".
  std::sort(names.begin(), names.end());
  return names;
}

int ReadPlainFile(std::string_view path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  const std::string name(path);
  // Looked at before it is opened, since opening a device may do something; then opened
  // without waiting (a pipe put there meanwhile would wait for a writer) and looked at again.
  if (const int error = CheckPlainFile(name); error != 0) {
    return error;
  }
  const int descriptor =
      ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    return errno == ELOOP ? kNotAPlainFile : errno;
  }
  int error = 0;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    error = errno;
  } else if (!S_ISREG(status.st_mode)) {
    error = kNotAPlainFile;
  } else if (static_cast<std::uint64_t>(status.st_size) > limit) {
    error = kFileTooLarge;
  }
  char buffer[65536];
  while (error == 0) {
    // With a limit of 100000, reads of 65536 and 34464 bytes just fit; one byte more makes 100001
    // and fails.
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      error = errno;
    } else if (count == 0) {
      break;
    } else if (bytes.size() + static_cast<std::size_t>(count) > limit) {
      error = kFileTooLarge;  // it grew while being read
    } else {
      bytes.append(buffer, static_cast<std::size_t>(count));
    }
  }
  ::close(descriptor);
  if (error != 0) {
    bytes.clear();
  }
  return error;
}

int RemovePlainFile(std::string_view path) {
  const std::string name(path);
  if (const int error = CheckPlainFile(name); error != 0) {
    return error;
  }
  return ::unlink(name.c_str()) == 0 ? 0 : errno;
}

int MakeFolders(std::string_view path) {
  std::string name(path);
  // "a/b//" becomes "a/b", so the last slash found below separates the parent; "/" alone stays.
  while (name.size() > 1 && name.back() == '/') {
    name.pop_back();
  }
  struct stat status {};
  if (::stat(name.c_str(), &status) == 0) {
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
  }
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    // For "a/b/c" with only "a" present, the calls go down to "a", then make "a/b" and "a/b/c" on
    // the way back.
    if (const int error = MakeFolders(name.substr(0, slash)); error != 0) {
      return error;
    }
  }
  // EEXIST passes because another program may have made the folder since the stat above.
  if (::mkdir(name.c_str(), 0777) != 0 && errno != EEXIST) {
    return errno;
  }
  return 0;
}

FolderLock::~FolderLock() {
  if (descriptor >= 0) {
    ::close(descriptor);  // lets go of the lock
  }
}

int LockFolder(std::string_view folder, FolderLock& lock) {
  const std::string name(folder);
  lock.descriptor = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock.descriptor < 0) {
    return errno;
  }
  while (::flock(lock.descriptor, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const int error = errno;
      ::close(lock.descriptor);
      // Keeps the destructor from closing a number that may by then belong to another file.
      lock.descriptor = -1;
      return error;
    }
  }
  return 0;
}

std::string CurrentFolder() {
  char* folder = ::getcwd(nullptr, 0);
  if (folder == nullptr) {
    return "";
  }
  // Copied before the buffer that getcwd allocated is freed.
  std::string result = folder;
  std::free(folder);
  return result;
}

std::optional<std::string> RealPath(std::string_view path) {
  const std::string name(path);
  char* resolved = ::realpath(name.c_str(), nullptr);
  if (resolved == nullptr) {
    return std::nullopt;
  }
  std::string result = resolved;
  std::free(resolved);
  return result;
}

}  // namespace ui

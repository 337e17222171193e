// Folders as a keeper of the player's folder needs them: entries listed and files read as they
// are, never through a link, a pipe or a device; files removed only when they are plain files;
// folders made, held by one program at a time and named by their real paths. Written on the
// system's own calls, without std::filesystem, so that the web page's program takes it small;
// paths followed through their links, for the tools, are ui/paths_inside.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// What these return besides 0 and the host's error numbers (errno).
constexpr int kNotAPlainFile = -1;  // a link, a folder, a pipe or a device stands at the name
constexpr int kFileTooLarge = -2;   // longer than the reader's limit

// The failure's text, for messages: the host's own for its error numbers.
std::string FolderErrorText(int error);

enum class EntryKind { kPlainFile, kFolder, kLink, kOther };

struct FolderEntry {
  std::string name;
  EntryKind kind = EntryKind::kOther;
};

// The entries of the folder (without "." and ".."), each as it is: a link is a link, whatever
// it names. Returns 0 or the host's error.
int ListFolder(std::string_view folder, std::vector<FolderEntry>& entries);

// The names of the folder's plain files that `keep` takes, in name order; none when the folder
// cannot be read.
std::vector<std::string> PlainFileNames(std::string_view folder,
                                        bool (*keep)(std::string_view name));

// The bytes of the plain file of exactly this name, at most `limit` of them. A link, a folder, a
// pipe or a device is kNotAPlainFile, and is never opened in a way that could wait or follow it.
int ReadPlainFile(std::string_view path, std::size_t limit, std::string& bytes);

// Removes the plain file of exactly this name: 0 when it is gone, ENOENT when there was none,
// and kNotAPlainFile (leaving it) for anything else there.
int RemovePlainFile(std::string_view path);

// Makes the folder and the folders above it that are missing. Returns 0 or the host's error.
int MakeFolders(std::string_view path);

// A folder held by this program until the lock goes: another program taking the same lock waits
// until then. Held on the folder itself, so no file is made for it.
struct FolderLock {
  int descriptor = -1;

  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();
};

// Waits until the folder can be held, then holds it. Returns 0 or the host's error.
int LockFolder(std::string_view folder, FolderLock& lock);

// The current folder's absolute path as the system gives it; empty when it cannot be had (it
// was removed).
std::string CurrentFolder();

// The absolute path of the folder or file with every link and "." or ".." resolved; none when
// it cannot be had (it is missing, or a part of it cannot be read).
std::optional<std::string> RealPath(std::string_view path);

}  // namespace ui

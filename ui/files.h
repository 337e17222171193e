// The program's files as DOS sees them: opened for reading, and replaced safely through a
// temporary file. The game, its screens, install and the story tool reach their files only
// through here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A file open for reading; closed when it goes.
struct InputFile {
  std::FILE* stream = nullptr;
  std::int64_t size = 0;  // its length in bytes when it was opened
  // Set by a failed OpenForReading when the name holds something other than a regular file.
  bool notAFile = false;

  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  ~InputFile() { Close(); }
  void Close();
};

// Runs before a file is opened for reading, with the name as given: a front door whose files
// another program may change meanwhile (the web page's storage, which its tabs share) brings in
// their latest versions first. None is set at start; a null hook takes it away.
using BeforeReadHook = void (*)(const char* name);
void SetBeforeReadHook(BeforeReadHook hook);

// Opens a file for reading. Returns 0, or the DOS error number of the failure: the host's
// error, and access denied for anything but a regular file (a directory, a FIFO, a device),
// which DOS never opens as a file and which could block or never end. When the exact name is
// missing, the one file of its folder whose name matches without regard to case is opened, as
// DOS names are; two such files are file not found. errno is left as the host's error.
int OpenForReading(std::string_view name, InputFile& file);
// Fills the buffer with the next bytes. Returns 0, or the DOS error number: a failed read by
// its cause, the file's end before the buffer is full kDosReadPastEnd.
int ReadBytes(InputFile& file, std::span<std::uint8_t> buffer);
// Moves the read position to this offset from the file's start. Returns 0 or the DOS error.
int SeekTo(InputFile& file, std::int64_t offset);

// What tells one version of a file from another: which file it is, its length and the times of
// its last change of bytes and of state (a rename, a change of its permissions).
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNanos = 0;
  std::int64_t changedNanos = 0;
  bool regular = false;  // a plain file, not a pipe, a device or a folder
  // Last changed over two seconds before the stamp was taken: longer than the steps of the
  // clock that file times are kept in, so any later change gives the file another stamp.
  bool settled = false;

  friend bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedNanos == b.modifiedNanos && a.changedNanos == b.changedNanos &&
           a.regular == b.regular;
  }
};

// The stamp of an open stream's file, or of the file of exactly this name (no other case of it,
// links followed); a stamp that is not `regular` when it cannot be had.
FileStamp StampOf(std::FILE* stream);
FileStamp StampOfName(std::string_view name);

// The steps of a replacement, to tell which one failed.
enum class ReplaceStep { kCreate, kWrite, kClose, kRename };

// What a replacement step came to: `code` 0, or the DOS error number and the step that failed.
struct ReplaceResult {
  int code = 0;
  ReplaceStep step = ReplaceStep::kCreate;
  int hostError = 0;  // the host's errno of the failure, for messages that name it
};

// Which file a replacement replaces. As DOS: a missing name's one match without regard to case,
// a link's file, and a writable file written over in place where the folder takes no new file.
// Exact: the entry of exactly this name, whatever it is (a link there is replaced itself, never
// written through), and only ever through a temporary file: for folders the program keeps.
enum class ReplaceName { kAsDos, kExact };

// A file being replaced: its new bytes go to a temporary file of a fresh short name beside it,
// which takes the target's place only when complete, so a failure never destroys the file as it
// was. Where no file can be created beside an existing target (a write-protected folder), the
// target itself is written over from its start, as a direct write would, but never cut short
// before the new bytes are in: a failure before the write leaves it whole. Abandoned when it
// goes unfinished, also when the program ends meanwhile.
struct Replacement {
  std::string target;
  std::string temporary;  // empty when the target is written over in place
  int descriptor = -1;
  bool temporaryExists = false;
  std::int64_t written = 0;  // bytes written so far; an in-place target is cut to them at the end

  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement();
};

// Starts replacing the file `name`. A link is followed: the file it names is replaced and the
// link stays. The temporary file is created exclusively, never through a link. An existing file
// that could not be written over (a write-protected file, a directory, anything but a regular
// file) fails here, as a direct create would, and so does a target the fence refuses. Nothing
// is left behind when this fails. Temporary files of the folder that earlier replacements,
// killed before their end, left behind are removed first (ours by their name, unused for
// kStaleTemporaryMinutes).
ReplaceResult BeginReplacement(std::string_view name, Replacement& file,
                               ReplaceName how = ReplaceName::kAsDos);
// Writes the bytes at the end of the new file at once, in one write where the system allows,
// nothing held back in memory. This and CommitReplacement abandon the replacement when they
// fail.
ReplaceResult WriteReplacement(Replacement& file, std::string_view bytes);
// Puts the new file, flushed to the disk and closed, in the target's place, and flushes the
// folder so that the rename lasts too. A target written over in place loses what lay past the
// new bytes, then is flushed.
ReplaceResult CommitReplacement(Replacement& file);
// Closes and removes the temporary file; the target stays as it was.
void AbandonReplacement(Replacement& file);

// Removes the temporary file of a replacement begun and neither committed nor abandoned. Only
// async-signal-safe calls: it may run when the program is interrupted.
void RemoveUnfinishedReplacement();

// Replaces the file `name` (found as DOS finds it, ReplaceName::kAsDos) by these bytes through a
// replacement. Returns 0 or the DOS error.
int ReplaceWholeFile(std::string_view name, std::string_view bytes);
// The same for the entry of exactly this name (ReplaceName::kExact), with the step that failed.
ReplaceResult ReplaceFileExactly(std::string_view name, std::string_view bytes);

// Whether a replacement could have made this name for its temporary file ("vrXXXXXX.tmp").
bool IsTemporaryName(std::string_view name);

// Reads the whole regular file `name` (found as OpenForReading finds it) into `bytes`. Returns
// 0 or the DOS error.
int ReadWholeFile(std::string_view name, std::string& bytes);

// Adds the bytes at the end of the file `name`, made when missing, and closes it again, so that
// what was added stays if the program ends later (a log kept turn by turn). Returns 0 or the DOS
// error.
int AppendToFile(std::string_view name, std::string_view bytes);

// The names of the regular files in `folder` ("" for the current one), in byte order; none when
// it cannot be read.
std::vector<std::string> FileNamesIn(std::string_view folder);

// A temporary file of ours that no replacement has touched for this long is taken as left
// behind by one that was killed: longer than any replacement takes between its writes.
constexpr int kStaleTemporaryMinutes = 10;

// Sets what replacements may write: every target (a link's resolved, as it would be written) is
// asked of `allows` first, and one it refuses fails as access denied. An empty function lifts
// the fence. For a front door that plays what it does not trust, such as a story's own tests.
void FenceReplacements(std::function<bool(const std::string& target)> allows);

}  // namespace ui

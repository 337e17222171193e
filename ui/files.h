// The program's files as DOS sees them: opened for reading, and replaced safely through a
// temporary file. The game, its screens and install reach their files only through here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace ui {

// A file open for reading; closed when it goes.
struct InputFile {
  std::FILE* stream = nullptr;
  std::int64_t size = 0;  // its length in bytes when it was opened

  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  ~InputFile() { Close(); }
  void Close();
};

// Opens a file for reading. Returns 0, or the DOS error number of the failure: the host's
// error, and access denied for a directory, which DOS never opens as a file.
int OpenForReading(std::string_view name, InputFile& file);
// Fills the buffer with the next bytes. Returns 0, or the DOS error number: a failed read by
// its cause, the file's end before the buffer is full kDosReadPastEnd.
int ReadBytes(InputFile& file, std::span<std::uint8_t> buffer);
// Moves the read position to this offset from the file's start. Returns 0 or the DOS error.
int SeekTo(InputFile& file, std::int64_t offset);

// How a replacement treats symbolic links. Through links: a link's target is the file
// replaced, and a leftover temporary name is written through as it stands (positions). The
// name itself: a link is replaced by the new file, and a leftover temporary file is removed and
// made anew, never through a link (install's settings).
enum class LinkRule { kThroughLinks, kNameItself };

// The steps of a replacement, to tell which one failed.
enum class ReplaceStep { kCreate, kWrite, kClose, kRename };

// What a replacement step came to: `code` 0, or the DOS error number and the step that failed.
struct ReplaceResult {
  int code = 0;
  ReplaceStep step = ReplaceStep::kCreate;
};

// A file being replaced: its new bytes go to "<target>.tmp" beside it, which takes the target's
// place only when complete, so a failure never destroys the file as it was.
// Abandoned when it goes unfinished, also when the program ends meanwhile.
struct Replacement {
  std::string target;
  std::string temporary;
  int descriptor = -1;
  bool temporaryExists = false;

  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement();
};

// Starts replacing the file `name`. An existing file that could not be written over (a
// write-protected file, a directory) fails here, as a direct create would; then the temporary
// file is created. Nothing is left behind when this fails.
ReplaceResult BeginReplacement(std::string_view name, LinkRule rule, Replacement& file);
// Writes the bytes at the end of the temporary file at once, nothing held back in memory. This
// and CommitReplacement abandon the replacement when they fail.
ReplaceResult WriteReplacement(Replacement& file, std::string_view bytes);
// Puts the temporary file, flushed to the disk and closed, in the target's place.
ReplaceResult CommitReplacement(Replacement& file);
// Closes and removes the temporary file; the target stays as it was.
void AbandonReplacement(Replacement& file);

// Removes the temporary file of a replacement begun and neither committed nor abandoned. Only
// async-signal-safe calls: it may run when the program is interrupted.
void RemoveUnfinishedReplacement();

}  // namespace ui

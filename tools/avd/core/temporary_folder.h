// A folder of avd's own, new and empty, removed with everything in it when it goes: under the
// system's temporary folder, or in a folder of the caller's choice.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace avd {

class TemporaryFolder {
 public:
  // Makes a new, empty folder named after PURPOSE ("avd-test-XXXXXX") under the system's
  // temporary folder; check Made().
  explicit TemporaryFolder(const std::string& purpose);
  // Makes a new, empty folder in PARENT (the current folder when empty) named after PATTERN,
  // whose last six characters are "XXXXXX"; check Made().
  TemporaryFolder(const std::filesystem::path& parent, const std::string& pattern);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }
  // Leaves the folder where it is when this goes (it has been moved into place).
  void Release();
  // Makes sure the folder goes also when avd is ended by a signal, even one no program can
  // catch: a watcher process waits for avd to end, and removes the folder unless it was
  // released. False when no watcher could be started.
  bool RemoveWhenKilled();

 private:
  // Tells the watcher that the folder is gone or kept, and waits for it to end.
  void DismissWatcher(bool keep);

  std::filesystem::path path_;
  int watcherPipe_ = -1;  // avd's end; the watcher removes the folder when it closes unannounced
  int watcher_ = -1;      // the watcher's process id
};

// Whether FOLDER was made and goes also when avd is killed (RemoveWhenKilled), as a folder avd
// works in must; false with "avd: cannot make a temporary folder" written to ERR.
bool MadeAndWatched(TemporaryFolder& folder, std::ostream& err);

}  // namespace avd

// A folder of avd's own under the system's temporary folder, removed with everything in it
// when it goes.
#pragma once

#include <filesystem>
#include <string>

namespace avd {

class TemporaryFolder {
 public:
  // Makes a new, empty folder named after PURPOSE ("avd-test-XXXXXX"); check Made().
  explicit TemporaryFolder(const std::string& purpose);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace avd

// A scratch folder for the tests of files and folders: files written and read by name, entries
// listed, links and pipes made, and a body run as a user who may not write where the modes
// forbid it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace vran_test {

namespace fs = std::filesystem;

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "vran-play-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "no scratch folder";
      return;
    }
    root = pattern;
  }
  ~ScratchFolder() {
    std::error_code error;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(root, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string At(const std::string& name) const { return (root / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream file(root / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  // Every plain file of the folder by name, with its bytes; links and others as "->" and "?".
  std::map<std::string, std::string> Files(const std::string& folder) const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_symlink()) {
        files[name] = "-> " + fs::read_symlink(entry.path()).string();
      } else if (entry.is_regular_file()) {
        files[name] = Read(folder + "/" + name);
      } else {
        files[name] = "?";
      }
    }
    return files;
  }
  void Link(const std::string& target, const std::string& name) const {
    fs::create_directories((root / name).parent_path());
    fs::create_symlink(target, root / name);
  }
  void Pipe(const std::string& name) const {
    fs::create_directories((root / name).parent_path());
    ASSERT_EQ(::mkfifo(At(name).c_str(), 0666), 0);
  }

  fs::path root;
};

// Runs `body` in a child process as a user without the right to write where the modes forbid
// it (root may write everywhere); true when it returned true.
template <typename Body>
bool AsUnprivilegedUser(Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(2);
    }
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vran_test

// Running the avd program itself from a test, in a folder of the test's own.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace avd_test {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

// Runs PROGRAM with these arguments (already quoted where needed) in WORK; its output goes
// through files in WORK.
inline RunResult RunProgram(const std::filesystem::path& program, const std::filesystem::path& work,
                            const std::string& arguments) {
  std::filesystem::path out = work / "stdout.txt";
  std::filesystem::path err = work / "stderr.txt";
  std::string command = "cd " + Quoted(work) + " && " + Quoted(program) + " " + arguments + " >" +
                        Quoted(out) + " 2>" + Quoted(err);
  int raw = std::system(command.c_str());
  RunResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  return result;
}

}  // namespace avd_test

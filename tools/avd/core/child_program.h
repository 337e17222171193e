// Running another program (rsvg-convert, Graphviz's dot) with its arguments as they are,
// without a shell, and waiting for it.
#pragma once

#include <string>
#include <vector>

namespace avd {

// The status of a program that could not be started (not installed).
constexpr int kProgramNotStarted = 127;
// No process could be made for it.
constexpr int kProgramNotForked = -2;
// Waiting for it failed: its end is not known.
constexpr int kProgramLost = -3;

// Runs ARGUMENTS[0], found on the PATH, with the rest as its arguments; its output goes where
// avd's goes. Returns its exit status, kProgramNotStarted, kProgramNotForked or kProgramLost,
// or -1 when it did not exit by itself.
// WORKING_DIRECTORY, when given, is the folder it runs in (kProgramNotStarted when it cannot be
// entered).
int RunChildProgram(const std::vector<std::string>& arguments,
                    const std::string& workingDirectory = "");

}  // namespace avd

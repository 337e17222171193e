// Other programs and the session around this one: programs run or taken over without a shell,
// whether a player sits at a terminal, and the login name.
#pragma once

#include <string>
#include <vector>

namespace ui {

// The status of a program that could not be started, as a shell gives it.
constexpr int kProgramNotStarted = 127;

// Runs `program` (a path) with `arguments` in `folder`, its input and output this program's, and
// waits for it. Returns its exit status, kProgramNotStarted, or 128 and the signal that ended it.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& folder);
// Runs `program`, found on the PATH, with `arguments`, without waiting for it and with its output
// on /dev/null; nothing is said when it cannot.
void StartProgramQuietly(const std::string& program, const std::vector<std::string>& arguments);

// Becomes `program` with `arguments` in `folder`. Returns only when it cannot, with the host's
// error (errno).
int BecomeProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& folder);

// Whether standard input and output are both a terminal: a player who can be asked.
bool AtTerminal();

// The account's login name, empty when it has none.
std::string LoginName();

}  // namespace ui

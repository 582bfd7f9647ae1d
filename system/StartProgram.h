#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

// The window a started program's prompts and boxes belong to, as the window system names
// it; 0 for none. Only Windows uses it.
using OwnerWindow = std::uintptr_t;

// Starts the program at path with these arguments and does not wait for it. False when
// it could not be started (missing, not executable). On Linux without a shell; on
// Windows through the shell's extended execute, as the programs start each other.
bool StartProgram(std::u16string_view path, const std::vector<std::u16string>& args,
                  OwnerWindow owner = 0);

// Starts the program with administrator rights. On Windows the shell starts it and the
// program's own manifest has the system ask for the rights; false when the start fails
// or the user refuses. On Linux, as root it is started directly, without
// waiting. Otherwise pkexec asks the user, and this waits for pkexec to end: its exit
// status is the only way to tell a refusal from a start. pkexec then runs the target in
// its own place, so this returns only when the target has ended; it suits a launcher
// that ends at once, such as TavikRestart. False when pkexec is missing, the user
// refuses, or the target fails.
// pkexec clears the environment, so the target is started through /usr/bin/env with the
// few variables it needs to reach the user's display and drives (see
// detail::ElevatedEnvironment); nothing else of the caller's environment passes.
bool StartElevated(std::u16string_view path, const std::vector<std::u16string>& args,
                   OwnerWindow owner = 0);

// Whether this process runs as root (on Windows: with an elevated token).
bool IsElevated();

// Whether a program that needs administrator rights must start itself again to get
// them: on Linux when it is not root; never on Windows, where its manifest has the
// system ask before it runs.
bool MustElevateItself();

namespace detail {

// The arguments as one command line that the C run-time splits back into the same
// arguments (Windows' shell takes them as one text).
std::u16string CommandLineArguments(const std::vector<std::u16string>& args);

#ifndef _WIN32

inline const std::filesystem::path kPkexec = "/usr/bin/pkexec";
inline const std::filesystem::path kEnv = "/usr/bin/env";

// NAME=VALUE for the elevated program: the X display and its cookie, the bay of drives
// (always, so that root does not look in its own home), the user-interface backend and
// the drive's reconnect delay; only those that are set.
std::vector<std::string> ElevatedEnvironment();

// StartElevated with the elevating program given, so tests can stand in for pkexec.
bool StartElevatedWith(const std::filesystem::path& launcher, std::u16string_view path,
                       const std::vector<std::u16string>& args);
#endif

}  // namespace detail
}  // namespace tavik

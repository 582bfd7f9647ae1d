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
// pkexec names the target in its prompt (TavikRestart's own polkit action, once it is
// installed) and gives it a clean environment: of the caller's, only what the action lets
// through reaches it (the display and its cookie).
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
// pkexec's environment: the caller's, with the X cookie named when the caller relies on
// the one in its home folder, which root's home does not hold.
std::vector<std::string> LauncherEnvironment();

// StartElevated with the elevating program given, so tests can stand in for pkexec.
bool StartElevatedWith(const std::filesystem::path& launcher, std::u16string_view path,
                       const std::vector<std::u16string>& args);
#endif

}  // namespace detail
}  // namespace tavik

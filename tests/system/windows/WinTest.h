#pragma once
// What the Windows tests of the system services share: a temporary folder, whole-file
// reads and writes, and a child program whose standard output is read line by line.

#include <windows.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wintest {

// A fresh folder in the system's temporary folder, removed with its contents at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::u16string& name) const;

  private:
    std::filesystem::path m_path;
};

void WriteFile(const std::filesystem::path& path, const std::string& content);
std::string ReadFile(const std::filesystem::path& path);
std::vector<std::u16string> Entries(const std::filesystem::path& folder);

std::u16string U16(const std::filesystem::path& path);
std::string Utf8(const std::filesystem::path& path);

// Variables set for the child only; an empty optional removes one.
using Env = std::map<std::u16string, std::optional<std::u16string>>;

// Sets the variables for as long as it lives; programs started meanwhile inherit them.
class ScopedEnv {
  public:
    explicit ScopedEnv(const Env& env);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> m_old;
};

class Child {
  public:
    Child(const std::filesystem::path& program, const std::vector<std::u16string>& args,
          const Env& env = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return m_process != nullptr; }
    // The next line without its line end; empty at the end of output or after 30 s.
    std::string ReadLine();
    void Kill();
    // The exit code; -1 when it has not ended within 30 s.
    int Wait();

  private:
    HANDLE m_process = nullptr;
    HANDLE m_out = nullptr;
    std::string m_pending;
};

int RunToEnd(const std::filesystem::path& program, const std::vector<std::u16string>& args,
             const Env& env = {});

// The probe program built beside the tests.
std::filesystem::path ProbePath();

// The file's text once it can be read and is not empty; empty when two minutes have passed
// without (a loaded machine starts a program slowly): a program started through the shell
// is not ours to wait on.
std::string WaitForText(const std::filesystem::path& path);

}  // namespace wintest

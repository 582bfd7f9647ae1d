/*
 * Runs child programs and handles files and variables for the Windows tests. A Child is started
 * with its output tied to a pipe; ReadLine takes lines from it, Wait collects the exit code, and
 * the destructor ends whatever still runs. Variables reach a child by being set in the test
 * process itself around the start and then put back, so that environment is shared state for the
 * moment of the start.
 */
#include "WinTest.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "system/OwnPath.h"
#include "system/StartProgram.h"
#include "tests/support/Portable.h"
#include "text/Utf.h"

namespace wintest {
namespace {

namespace fs = std::filesystem;

// Long enough for a loaded machine, where Wine starts a program slowly.
constexpr auto kPatience = std::chrono::minutes(2);

// Both character types hold UTF-16 units on Windows, so copying unit by unit loses nothing.
std::wstring W(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

}  // namespace

// Saves each old value before changing it, keeping "not set" apart from "set but empty" so that
// the destructor can restore either.
ScopedEnv::ScopedEnv(const Env& env) {
    for (const auto& [name, value] : env) {
        std::optional<std::wstring> old;
        // Asked with no buffer, the call gives the size with the closing null: 1 for an empty
        // variable, 0 for one that is not set.
        const DWORD size = ::GetEnvironmentVariableW(W(name).c_str(), nullptr, 0);
        if (size != 0) {
            std::wstring buffer(size, L'\0');
            // This time the result is the length without the null, which the resize then cuts off.
            const DWORD length = ::GetEnvironmentVariableW(W(name).c_str(), buffer.data(), size);
            buffer.resize(length);
            old = buffer;
        }
        m_old.emplace_back(W(name), old);
        ::SetEnvironmentVariableW(W(name).c_str(), value ? W(*value).c_str() : nullptr);
    }
}
ScopedEnv::~ScopedEnv() {
    for (const auto& [name, value] : m_old) {
        ::SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
    }
}

TempDir::TempDir() : m_path(tavik::test::MakeTempFolder("tavik-test")) {}

TempDir::~TempDir() {
    // The error is dropped because a destructor must not throw, for instance when a file in the
    // folder is still open.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

fs::path TempDir::operator/(const std::u16string& name) const {
    return m_path / W(name);
}

void WriteFile(const fs::path& path, const std::string& content) {
    // Binary mode keeps "\n" from being written as "\r\n".
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// A file that cannot be opened reads as empty, which WaitForText relies on while the file is not
// there yet.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::u16string> Entries(const fs::path& folder) {
    std::vector<std::u16string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(U16(entry.path().filename()));
    }
    // The system gives entries in no promised order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::u16string U16(const fs::path& path) {
    const std::wstring& native = path.native();
    return std::u16string(native.begin(), native.end());
}

std::string Utf8(const fs::path& path) {
    return tavik::text::ToUtf8(U16(path));
}

// The child inherits only the write end of the pipe. This process closes its own copy of that end
// after the start; otherwise the pipe would never look ended and ReadLine could not notice that
// the child has gone.
Child::Child(const fs::path& program, const std::vector<std::u16string>& args, const Env& env) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE write = nullptr;
    if (!::CreatePipe(&m_out, &write, &inherit, 0)) {
        return;
    }
    ::SetHandleInformation(m_out, HANDLE_FLAG_INHERIT, 0);
    // By convention the first word of a command line is the program itself; the child skips it
    // when it reads its arguments.
    std::vector<std::u16string> all{U16(program)};
    all.insert(all.end(), args.begin(), args.end());
    // Kept in a writable string because CreateProcessW may change the buffer it is given.
    std::wstring line = W(tavik::detail::CommandLineArguments(all));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write;
    startup.hStdError = write;
    startup.hStdInput = nullptr;
    PROCESS_INFORMATION info{};
    // No environment block is passed below, so the child copies this process's variables, which
    // the guard has changed until the constructor returns.
    const ScopedEnv guard(env);
    if (::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                         &startup, &info)) {
        m_process = info.hProcess;
        ::CloseHandle(info.hThread);
    }
    ::CloseHandle(write);
}

// A probe that holds the lock sleeps for ever, so a test that stops early must not leave it
// running.
Child::~Child() {
    if (m_process != nullptr) {
        if (::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT) {
            ::TerminateProcess(m_process, 1);
        }
        ::CloseHandle(m_process);
    }
    if (m_out != nullptr) {
        ::CloseHandle(m_out);
    }
}

// Bytes after the first line end stay in m_pending for the next call: from "a\nb" it returns "a"
// and keeps "b".
std::string Child::ReadLine() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        if (const auto end = m_pending.find('\n'); end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            // The child's C run-time writes "\n" to its output as "\r\n".
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return line;
        }
        DWORD available = 0;
        // Peeking never blocks, whereas a plain read would wait on a silent child past the
        // deadline. Once the pipe has ended, a last line without its line end is still returned,
        // and later calls give an empty string.
        if (!::PeekNamedPipe(m_out, nullptr, 0, nullptr, &available, nullptr)) {
            std::string rest = std::move(m_pending);
            m_pending.clear();
            return rest;  // the writer has gone
        }
        if (available == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        std::string chunk(available, '\0');
        DWORD got = 0;
        // The leading colons matter: without them the name would find this namespace's own
        // ReadFile.
        if (!::ReadFile(m_out, chunk.data(), available, &got, nullptr)) {
            return {};
        }
        m_pending.append(chunk.data(), got);
    }
}

// Termination is only begun here; call Wait afterwards before relying on the child's handles, such
// as its mutex, being gone.
void Child::Kill() {
    if (m_process != nullptr) {
        ::TerminateProcess(m_process, 137);
    }
}

int Child::Wait() {
    if (m_process == nullptr ||
        ::WaitForSingleObject(m_process, static_cast<DWORD>(kPatience.count() * 1000)) !=
            WAIT_OBJECT_0) {
        return -1;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(m_process, &code);
    return static_cast<int>(code);
}

// The output is never read, so this suits programs that print little: a child blocks once the pipe
// is full.
int RunToEnd(const fs::path& program, const std::vector<std::u16string>& args, const Env& env) {
    Child child(program, args, env);
    return child.Wait();
}

fs::path ProbePath() {
    return fs::path(W(tavik::OwnProgramFolder())) / L"tavik_system_probe.exe";
}

// Returns the first text that is not empty, so the writer must make the file appear whole, as the
// probe does by renaming a finished one.
std::string WaitForText(const fs::path& path) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::string text = ReadFile(path); !text.empty()) {
            return text;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

}  // namespace wintest

#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "RunProgram.h"
#include "tests/support/Portable.h"

namespace {

std::wstring Wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          size);
    return wide;
}

// One argument as the C run-time of the started program splits it back: quotes around it,
// a quote escaped, and the backslashes before a quote (or the closing one) doubled.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
    if (!line.empty()) {
        line += L' ';
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
        } else if (c == L'"') {
            line.append(backslashes * 2 + 1, L'\\');
            backslashes = 0;
        } else {
            line.append(backslashes, L'\\');
            backslashes = 0;
        }
        if (c != L'\\') {
            line += c;
        }
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

Handle OpenInherited(const std::filesystem::path& path, bool write) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle handle(::CreateFileW(
        path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
        &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid()) {
        throw std::runtime_error("cannot open " + path.string());
    }
    return handle;
}

}  // namespace

ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const std::string& stdinPath) {
    const std::filesystem::path folder = tavik::test::MakeTempFolder("tavik-run");
    const std::filesystem::path out = folder / "out";
    const std::filesystem::path err = folder / "err";

    SpawnVectors vectors(path, args, env);
    std::wstring commandLine;
    for (char* const* a = vectors.Argv(); *a != nullptr; ++a) {
        AppendQuoted(commandLine, Wide(*a));
    }
    std::wstring block;
    for (char* const* e = vectors.Envp(); *e != nullptr; ++e) {
        block += Wide(*e);
        block += L'\0';
    }
    block += L'\0';

    ProgramResult result;
    {
        const Handle input =
            OpenInherited(stdinPath.empty() ? std::filesystem::path(L"NUL") : stdinPath, false);
        const Handle output = OpenInherited(out, true);
        const Handle error = OpenInherited(err, true);

        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.get();
        startup.hStdOutput = output.get();
        startup.hStdError = error.get();
        PROCESS_INFORMATION process{};
        if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                              CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr, &startup,
                              &process)) {
            throw std::runtime_error("cannot start " + path);
        }
        const Handle processHandle(process.hProcess);
        const Handle threadHandle(process.hThread);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        ::GetExitCodeProcess(process.hProcess, &status);
        result.status = static_cast<int>(status);
    }
    result.out = ReadWholeFile(out);
    result.err = ReadWholeFile(err);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

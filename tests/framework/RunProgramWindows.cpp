/*
 * Starts a program through CreateProcessW and collects its exit status and output by way of files
 * in a temporary folder. RunProgram opens the three standard streams as inheritable handles,
 * StartProcess turns the argument and environment strings into the wide forms the system takes,
 * and the files are read after the process has ended. Handles are owned by small objects that
 * close them at the end of their scope, also when an exception is thrown.
 */
#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "RunProgram.h"
#include "system/StartProgram.h"
#include "tests/support/Portable.h"
#include "text/Utf.h"

namespace {

// Texts of the tests are UTF-8; wchar_t is one UTF-16 unit here.
std::wstring Wide(const std::string& text) {
    const std::u16string wide = tavik::text::FromUtf8(text);
    return std::wstring(wide.begin(), wide.end());
}

// Sole owner of a system handle. Both null and INVALID_HANDLE_VALUE count as no handle, because
// CreateFileW reports failure with the second while other calls use null.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    // The source is emptied so that the handle is closed once, by its new owner.
    Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

Handle OpenInherited(const std::filesystem::path& path, bool write) {
    // TRUE makes the handle inheritable; without it the child would get a handle number that means
    // nothing in its own process.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // Writing creates the file or empties an old one, while reading needs a file that exists.
    Handle handle(::CreateFileW(
        path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
        &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid()) {
        throw std::runtime_error("cannot open " + path.string());
    }
    return handle;
}

}  // namespace

std::wstring SpawnVectors::CommandLine() const {
    std::vector<std::u16string> args;
    // The first entry is the program's path, so the finished line starts with the program to run.
    for (const std::string& a : args_) {
        args.push_back(tavik::text::FromUtf8(a));
    }
    const std::u16string line = tavik::detail::CommandLineArguments(args);
    return std::wstring(line.begin(), line.end());
}

std::wstring SpawnVectors::EnvironmentBlock() const {
    std::wstring block;
    for (const std::string& e : env_) {
        block += Wide(e);
        block += L'\0';
    }
    // Each entry ends with a null and one more ends the block: A=1 and B=2 become A=1, null, B=2,
    // null, null.
    block += L'\0';
    return block;
}

StartedProcess StartProcess(const std::string& path, const SpawnVectors& vectors, void* in,
                            void* out, void* err) {
    // CreateProcessW may write into the command line, so it gets a local, writable copy.
    std::wstring commandLine = vectors.CommandLine();
    std::wstring block = vectors.EnvironmentBlock();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    DWORD error = 0;
    // Up to three attempts with half a second before the second and the third, so a lasting
    // failure is reported after about one second of waiting.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            ::Sleep(500);
        }
        PROCESS_INFORMATION process{};
        // With no application name given, the system takes the program from the command line. The
        // Unicode flag is needed because the block holds wide characters.
        if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                             CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr, &startup,
                             &process)) {
            return {process.hProcess, process.hThread};
        }
        // Read straight after the failed call, before another system call can replace it; the last
        // attempt's code ends up in the message.
        error = ::GetLastError();
    }
    throw std::runtime_error("cannot start " + path + " (error " + std::to_string(error) + ")");
}

ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const std::string& stdinPath) {
    const std::filesystem::path folder = tavik::test::MakeTempFolder("tavik-run");
    const std::filesystem::path out = folder / "out";
    const std::filesystem::path err = folder / "err";

    const SpawnVectors vectors(path, args, env);

    ProgramResult result;
    {
        // This inner block closes all the handles before the files are read and the folder is
        // removed. They are opened without delete sharing, so an open one would keep its file from
        // being deleted.
        const Handle input =
            OpenInherited(stdinPath.empty() ? std::filesystem::path(L"NUL") : stdinPath, false);
        const Handle output = OpenInherited(out, true);
        const Handle error = OpenInherited(err, true);

        const StartedProcess process =
            StartProcess(path, vectors, input.get(), output.get(), error.get());
        const Handle processHandle(process.process);
        const Handle threadHandle(process.thread);
        ::WaitForSingleObject(process.process, INFINITE);
        DWORD status = 0;
        ::GetExitCodeProcess(process.process, &status);
        // Codes above the int range turn negative: 0xC0000005, an access violation, becomes
        // -1073741819.
        result.status = static_cast<int>(status);
    }
    result.out = ReadWholeFile(out);
    result.err = ReadWholeFile(err);
    // A folder that can't be removed is left behind and doesn't fail the run.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

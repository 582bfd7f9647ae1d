/*
 * Runs a program under test on Windows with pipes on its input and output and a file for its
 * standard error. The constructor makes the handles, lets the child inherit its ends and closes
 * them on our side. Send and ReadMore then carry the dialogue, and Finish collects the output and
 * exit code. The destructor terminates a program that was not finished.
 */
#include <windows.h>

#include <optional>
#include <stdexcept>
#include <thread>

#include "AppTestSupport.h"

namespace {

// Clears the handle as well, so closing it again, as the destructor does after Finish, does
// nothing.
void Close(void*& handle) {
    if (handle != nullptr) {
        ::CloseHandle(handle);
        handle = nullptr;
    }
}

// A pipe whose one end the child inherits; the other end stays ours alone.
void MakePipe(HANDLE& read, HANDLE& write, bool childReads) {
    // CreatePipe makes both ends inheritable, and ours is taken back below. A child holding the
    // write end of its own input would never see that input end.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!::CreatePipe(&read, &write, &inherit, 0)) {
        throw std::runtime_error("cannot make pipes");
    }
    ::SetHandleInformation(childReads ? write : read, HANDLE_FLAG_INHERIT, 0);
}

}  // namespace

LiveProgram::LiveProgram(const TempBay& bay, const std::string& path,
                         const std::vector<std::string>& args, const std::string& lang) {
    HANDLE childIn = nullptr;
    HANDLE ourIn = nullptr;
    HANDLE ourOut = nullptr;
    HANDLE childOut = nullptr;
    MakePipe(childIn, ourIn, true);
    MakePipe(ourOut, childOut, false);
    input_ = ourIn;
    output_ = ourOut;

    errFile_ = bay.Path().parent_path() / ("live-err-" + std::to_string(::GetCurrentProcessId()));
    // The child writes to this file through the handle itself, so the handle must be inheritable.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childErr = ::CreateFileW(errFile_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);

    SpawnVectors vectors(path, args,
                         {{"TAVIK_UI", "script"},
                          {"TAVIK_BAY", bay.Path().string()},
                          {"XDG_RUNTIME_DIR", bay.RuntimeDir().string()},
                          {"LANG", lang}});
    std::optional<StartedProcess> process;
    std::string failure;
    // The exception is held back as text so that the child's handles are closed on both paths
    // before it is thrown again. If ours stayed open, the output pipe would not break when the
    // program ends.
    try {
        process = StartProcess(path, vectors, childIn, childOut, childErr);
    } catch (const std::runtime_error& e) {
        failure = e.what();
    }
    ::CloseHandle(childIn);
    ::CloseHandle(childOut);
    if (childErr != INVALID_HANDLE_VALUE) {
        ::CloseHandle(childErr);
    }
    if (!process) {
        // The destructor does not run for an object whose constructor throws, so the pipe ends are
        // closed here.
        Close(input_);
        Close(output_);
        throw std::runtime_error(failure);
    }
    ::CloseHandle(process->thread);
    process_ = process->process;
}

LiveProgram::~LiveProgram() {
    // Termination is asynchronous; the wait makes sure the process is gone before its error file
    // is removed.
    if (process_ != nullptr) {
        ::TerminateProcess(process_, 1);
        ::WaitForSingleObject(process_, INFINITE);
        Close(process_);
    }
    Close(input_);
    Close(output_);
    std::error_code ignored;
    std::filesystem::remove(errFile_, ignored);
}

bool LiveProgram::ReadMore(std::chrono::steady_clock::time_point deadline) {
    // An anonymous pipe cannot be waited on with a time limit: look, and nap.
    for (;;) {
        DWORD available = 0;
        // The peek fails once the pipe is empty and its last writer is gone, which ends the
        // transcript.
        if (!::PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr)) {
            return false;
        }
        if (available != 0) {
            break;
        }
        // The deadline is checked just when nothing is waiting, so output already there is still
        // returned after the time has run out.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    char buffer[4096];
    DWORD n = 0;
    // Bytes are known to be waiting, so this read returns at once with at most one buffer; the
    // rest stays for the next call.
    if (!::ReadFile(output_, buffer, sizeof buffer, &n, nullptr) || n == 0) {
        return false;
    }
    out_.append(buffer, n);
    return true;
}

void LiveProgram::Send(const std::string& commands) {
    std::size_t written = 0;
    while (written < commands.size()) {
        DWORD n = 0;
        // WriteFile may report fewer bytes than asked for, so the loop goes on from what was
        // written.
        if (!::WriteFile(input_, commands.data() + written,
                         static_cast<DWORD>(commands.size() - written), &n, nullptr) ||
            n == 0) {
            throw std::runtime_error("the program no longer reads its input");
        }
        written += n;
    }
}

ProgramResult LiveProgram::Finish() {
    // The input closes first so that the program can see its end, and the output is drained before
    // the wait, or a full pipe could block the program for good.
    Close(input_);
    char buffer[4096];
    // A broken pipe makes ReadFile fail, and that is the normal end of this loop.
    for (DWORD n = 0; ::ReadFile(output_, buffer, sizeof buffer, &n, nullptr) && n > 0;) {
        out_.append(buffer, n);
    }
    ::WaitForSingleObject(process_, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process_, &status);
    Close(process_);
    ProgramResult result;
    // Exit codes from 0x80000000 up turn negative: an access violation, 0xC0000005, gives
    // -1073741819.
    result.status = static_cast<int>(status);
    result.out = out_;
    result.err = ReadWholeFile(errFile_);
    return result;
}

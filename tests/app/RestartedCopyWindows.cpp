/*
 * Lets a test steer and await a program it did not start itself. ScriptPipe keeps one overlapped
 * pipe instance per expected reader: Listen makes them, SendToAll writes to those already open,
 * and CloseAll ends their scripts. Listen must come before a reader opens the name, or there is no
 * pipe to open. RestartedCopy finds the process by its program file and keeps a handle to it for
 * waiting and ending.
 */
#include <windows.h>
// after windows.h
#include <tlhelp32.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

#include "RestartedCopy.h"

namespace {

constexpr DWORD kMinute = 60 * 1000;

// A process running the program file `app`; 0 when there is none.
DWORD FindCopy(const std::string& app) {
    // Made absolute because the system reports full image paths; the comparison below ignores
    // case, as Windows file names do.
    const std::filesystem::path wanted = std::filesystem::absolute(app);
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return 0;
    }
    DWORD found = 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (bool more = ::Process32FirstW(snapshot, &entry); more && found == 0;
         more = ::Process32NextW(snapshot, &entry)) {
        HANDLE process =
            ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        // A process that may not be queried is passed over; continue still runs the loop's step to
        // the next entry.
        if (process == nullptr) {
            continue;
        }
        wchar_t image[MAX_PATH * 4];
        // Holds the buffer's capacity in characters on the way in (260 * 4 = 1040) and the path's
        // length on the way out, so it is set anew for each process.
        DWORD size = std::size(image);
        if (::QueryFullProcessImageNameW(process, 0, image, &size) &&
            _wcsicmp(image, wanted.c_str()) == 0) {
            found = entry.th32ProcessID;
        }
        ::CloseHandle(process);
    }
    ::CloseHandle(snapshot);
    return found;
}

// TavikApp's single-instance mutex exists while a copy holds it.
bool SomeCopyHoldsTheLock() {
    // Opens but never creates, so asking does not itself make the mutex exist.
    HANDLE mutex = ::OpenMutexW(SYNCHRONIZE, FALSE, L"KorvaneTavikWindowsApplication");
    if (mutex == nullptr) {
        return false;
    }
    ::CloseHandle(mutex);
    return true;
}

}  // namespace

struct ScriptPipe::Ends {
    // Kept behind a unique_ptr because the system holds the address of `overlapped` while a
    // connection is pending; when the vector grows, only pointers move.
    struct End {
        HANDLE pipe;
        HANDLE connected;
        OVERLAPPED overlapped;
    };
    std::vector<std::unique_ptr<End>> ends;
};

ScriptPipe::ScriptPipe() : ends_(std::make_unique<Ends>()) {
    static std::atomic<int> counter{0};
    name_ = L"\\\\.\\pipe\\tavik-script-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(counter++);
}

ScriptPipe::~ScriptPipe() {
    CloseAll();
}

std::string ScriptPipe::Name() const {
    std::string name;
    for (const wchar_t c : name_) {
        name += static_cast<char>(c);  // the name is ASCII
    }
    return name;
}

void ScriptPipe::Listen(int count) {
    for (int i = 0; i < count; ++i) {
        auto end = std::make_unique<Ends::End>();
        end->pipe = ::CreateNamedPipeW(name_.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                                       PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 4096,
                                       4096, 0, nullptr);
        if (end->pipe == INVALID_HANDLE_VALUE) {
            throw std::runtime_error("cannot make the script pipe");
        }
        // Manual reset: a wait leaves it signalled, so Connected and each later SendToAll see the
        // same end as open.
        end->connected = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        end->overlapped = OVERLAPPED{};
        end->overlapped.hEvent = end->connected;
        if (!::ConnectNamedPipe(end->pipe, &end->overlapped)) {
            const DWORD error = ::GetLastError();
            // The program opened the pipe between its creation and this call. No completion will
            // signal the event then, so it is set by hand; ERROR_IO_PENDING is the usual case.
            if (error == ERROR_PIPE_CONNECTED) {
                ::SetEvent(end->connected);
            } else if (error != ERROR_IO_PENDING) {
                throw std::runtime_error("cannot listen on the script pipe");
            }
        }
        ends_->ends.push_back(std::move(end));
    }
}

bool ScriptPipe::Connected() {
    for (const auto& end : ends_->ends) {
        if (::WaitForSingleObject(end->connected, kMinute) != WAIT_OBJECT_0) {
            return false;
        }
    }
    return true;
}

void ScriptPipe::SendToAll(const std::string& commands) {
    for (const auto& end : ends_->ends) {
        if (::WaitForSingleObject(end->connected, 0) != WAIT_OBJECT_0) {
            continue;
        }
        // Lives on the stack, which holds because GetOverlappedResult waits for the write to
        // finish before the loop goes on.
        OVERLAPPED overlapped{};
        overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        DWORD written = 0;
        if (::WriteFile(end->pipe, commands.data(), static_cast<DWORD>(commands.size()), nullptr,
                        &overlapped) ||
            ::GetLastError() == ERROR_IO_PENDING) {
            ::GetOverlappedResult(end->pipe, &overlapped, &written, TRUE);
        }
        ::CloseHandle(overlapped.hEvent);
    }
}

void ScriptPipe::CloseAll() {
    for (const auto& end : ends_->ends) {
        ::CancelIo(end->pipe);
        ::CloseHandle(end->pipe);
        ::CloseHandle(end->connected);
    }
    // Makes a second call harmless, such as the destructor's after a test's own CloseAll.
    ends_->ends.clear();
}

RestartedCopy::RestartedCopy(const std::string& app) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    DWORD pid = 0;
    // Both are needed: the process shows up in the list before it has taken the lock.
    while ((pid = FindCopy(app)) == 0 || !SomeCopyHoldsTheLock()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The rights serve the destructor, the waits and the exit status, in that order.
    process_ = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION,
                             FALSE, pid);
}

RestartedCopy::~RestartedCopy() {
    if (process_ != nullptr) {
        ::TerminateProcess(process_, 1);
        ::WaitForSingleObject(process_, INFINITE);
        ::CloseHandle(process_);
    }
}

int RestartedCopy::Wait() {
    if (process_ == nullptr || ::WaitForSingleObject(process_, kMinute) != WAIT_OBJECT_0) {
        return -1;
    }
    DWORD status = 0;
    ::GetExitCodeProcess(process_, &status);
    return static_cast<int>(status);
}

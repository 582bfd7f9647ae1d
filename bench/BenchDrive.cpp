#include "BenchDrive.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "device/Records.h"
#include "device/emulator/Bay.h"

namespace tavik::bench {
namespace fs = std::filesystem;

namespace {

// Replaces any value the variable already has, for this process and those it starts later.
void SetBay(const fs::path& bay) {
#ifdef _WIN32
    ::_putenv_s("TAVIK_BAY", bay.string().c_str());
#else
    ::setenv("TAVIK_BAY", bay.c_str(), 1);
#endif
}

}  // namespace

BenchDrive MakeBenchDrive() {
    std::mt19937_64 random(std::random_device{}());
    BenchDrive d;
    d.bay = fs::temp_directory_path() / ("tavik-bench-" + std::to_string(random() % 1000000000));
    fs::create_directories(d.bay);
    SetBay(d.bay);
    const unsigned n = Bay(d.bay).NewDrive(8192 * 2048);
    d.folder = Bay(d.bay).DriveFolder(n);
    TAVIK_SearchDevices();
    d.handle = TAVIK_GetDeviceHandle(0);
    SetUpBenchDrive(d.handle);
    // Set up minutes ago, as the drives the dialogs poll are: a folder changed a moment
    // before is looked at again on every call.
    std::error_code ignored;
    fs::last_write_time(d.folder, fs::file_time_type::clock::now() - std::chrono::minutes(10),
                        ignored);
    return d;
}

bool SetUpBenchDrive(DeviceHandle handle) {
    AreaInfos table;
    AreaEntry e;
    e.SetType(kAreaTypeSecure);
    e.SetFlags(kAreaFlagInUse | kAreaFlagFirstSetup | kAreaFlagSecure);
    e.SetSize(2048 * 100);
    table.SetEntry(0, e);
    const std::array<std::uint8_t, 32> digest{1, 2, 3};
    // The steps run in this order and stop at the first that returns 0; the earlier ones are not
    // undone.
    return TAVIK_SetAreaInfos(handle, table.Entries(), 20, 0) != 0 &&
           TAVIK_SetEncryptionInfo(handle, nullptr, 1, 0) != 0 &&
           TAVIK_SetAuthInfo_L1(handle, digest.data(), 1, 0, 0, 0, 0, 0) != 0 &&
           TAVIK_SetErasePeriod(handle, 86400) != 0;
}

std::size_t LockedRead(const fs::path& lockPath, const fs::path& statePath) {
    std::array<char, 8192> buffer{};
    std::size_t total = 0;
#ifdef _WIN32
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE lock = ::CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE, kShare,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    OVERLAPPED whole{};
    ::LockFileEx(lock, 0, 0, MAXDWORD, MAXDWORD, &whole);
    const HANDLE file =
        ::CreateFileW(statePath.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING, 0, nullptr);
    // A file of 10000 bytes takes reads of 8192 and 1808, then one of 0 that ends the loop.
    DWORD n = 0;
    while (::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr) &&
           n > 0) {
        total += n;
    }
    ::CloseHandle(file);
    ::UnlockFileEx(lock, 0, MAXDWORD, MAXDWORD, &whole);
    ::CloseHandle(lock);
#else
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
    ::flock(lock, LOCK_SH);
    // The state file is opened only once the lock is requested and closed before the lock file,
    // whose closing releases the lock.
    const int fd = ::open(statePath.c_str(), O_RDONLY | O_CLOEXEC);
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
        total += static_cast<std::size_t>(n);
    }
    ::close(fd);
    ::close(lock);
#endif
    return total;
}

}  // namespace tavik::bench

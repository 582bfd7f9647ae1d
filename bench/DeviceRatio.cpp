// The status calls the dialogs make every second against one locked read of the drive's
// state file, on a system without Google Benchmark (Windows under Wine): each measured for
// about a second, best of three, and the ratios printed.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "device/Records.h"
#include "device/TAVIKctrl.h"
#include "device/emulator/Bay.h"

namespace {

using namespace tavik;
namespace fs = std::filesystem;

void SetBay(const fs::path& bay) {
#ifdef _WIN32
    ::_putenv_s("TAVIK_BAY", bay.string().c_str());
#else
    ::setenv("TAVIK_BAY", bay.c_str(), 1);
#endif
}

// The floor: the lock file locked shared, the state file read whole, both closed.
std::size_t LockedRead(const fs::path& folder) {
    std::array<char, 8192> buffer{};
    std::size_t total = 0;
#ifdef _WIN32
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE lock = ::CreateFileW((folder / "lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                                      kShare, nullptr, OPEN_EXISTING, 0, nullptr);
    OVERLAPPED whole{};
    ::LockFileEx(lock, 0, 0, MAXDWORD, MAXDWORD, &whole);
    const HANDLE file = ::CreateFileW((folder / "state.json").c_str(), GENERIC_READ, kShare,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD n = 0;
    while (::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr) &&
           n > 0) {
        total += n;
    }
    ::CloseHandle(file);
    ::UnlockFileEx(lock, 0, MAXDWORD, MAXDWORD, &whole);
    ::CloseHandle(lock);
#else
    const int lock = ::open((folder / "lock").c_str(), O_RDWR | O_CLOEXEC);
    ::flock(lock, LOCK_SH);
    const int fd = ::open((folder / "state.json").c_str(), O_RDONLY | O_CLOEXEC);
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
        total += static_cast<std::size_t>(n);
    }
    ::close(fd);
    ::close(lock);
#endif
    return total;
}

// Seconds per call: the best of three runs of about a second each.
double PerCall(const std::function<void()>& call) {
    using Clock = std::chrono::steady_clock;
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        long calls = 0;
        const auto start = Clock::now();
        auto now = start;
        while (now - start < std::chrono::seconds(1)) {
            for (int i = 0; i < 20; ++i) {
                call();
            }
            calls += 20;
            now = Clock::now();
        }
        best = std::min(best, std::chrono::duration<double>(now - start).count() / calls);
    }
    return best;
}

}  // namespace

int main() {
    std::mt19937_64 random(std::random_device{}());
    const fs::path bay =
        fs::temp_directory_path() / ("tavik-bench-" + std::to_string(random() % 1000000000));
    fs::create_directories(bay);
    SetBay(bay);
    const unsigned n = Bay(bay).NewDrive(8192 * 2048);
    const fs::path folder = Bay(bay).DriveFolder(n);
    TAVIK_SearchDevices();
    const DeviceHandle h = TAVIK_GetDeviceHandle(0);
    // As a first setup leaves it: areas, key, one password.
    AreaInfos table;
    AreaEntry e;
    e.SetType(kAreaTypeSecure);
    e.SetFlags(kAreaFlagInUse | kAreaFlagFirstSetup | kAreaFlagSecure);
    e.SetSize(2048 * 100);
    table.SetEntry(0, e);
    TAVIK_SetAreaInfos(h, table.Entries(), 20, 0);
    TAVIK_SetEncryptionInfo(h, nullptr, 1, 0);
    const std::array<std::uint8_t, 32> digest{1, 2, 3};
    TAVIK_SetAuthInfo_L1(h, digest.data(), 1, 0, 0, 0, 0, 0);
    TAVIK_SetErasePeriod(h, 86400);

    std::size_t sink = 0;
    const double floor = PerCall([&] { sink += LockedRead(folder); });
    TimeStatus t;
    const double time = PerCall([&] { sink += TAVIK_GetTimeStatus(h, t.data(), 28, 0); });
    DeviceStatus s;
    const double status = PerCall([&] { sink += TAVIK_GetDeviceStatus(h, s.data(), 36); });
    std::printf("LockedReadOfTheStateFile %.1f us\n", floor * 1e6);
    std::printf("GetTimeStatus %.1f us\nGetDeviceStatus %.1f us\n", time * 1e6, status * 1e6);
    std::printf("GetTimeStatus / locked read = %.2f (goal: at most 2)\n", time / floor);
    std::printf("GetDeviceStatus / locked read = %.2f (goal: at most 2)\n", status / floor);
    std::error_code ignored;
    fs::remove_all(bay, ignored);
    return sink == 0 ? 1 : 0;
}

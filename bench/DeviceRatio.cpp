// The status calls the dialogs make every second against one locked read of the drive's
// state file, on a system without Google Benchmark (Windows under Wine): each measured for
// about a second, best of three, and the ratios printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "BenchDrive.h"
#include "device/Records.h"

namespace {

using namespace tavik;
using namespace tavik::bench;
namespace fs = std::filesystem;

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
    const BenchDrive d = MakeBenchDrive();
    const fs::path lock = d.folder / "lock", state = d.folder / "state.json";

    std::size_t sink = 0;
    const double floor = PerCall([&] { sink += LockedRead(lock, state); });
    TimeStatus t;
    const double time = PerCall([&] { sink += TAVIK_GetTimeStatus(d.handle, t.data(), 28, 0); });
    DeviceStatus s;
    const double status = PerCall([&] { sink += TAVIK_GetDeviceStatus(d.handle, s.data(), 36); });
    std::printf("LockedReadOfTheStateFile %.1f us\n", floor * 1e6);
    std::printf("GetTimeStatus %.1f us\nGetDeviceStatus %.1f us\n", time * 1e6, status * 1e6);
    std::printf("GetTimeStatus / locked read = %.2f (goal: at most 2)\n", time / floor);
    std::printf("GetDeviceStatus / locked read = %.2f (goal: at most 2)\n", status / floor);
    std::error_code ignored;
    fs::remove_all(d.bay, ignored);
    return sink == 0 ? 1 : 0;
}

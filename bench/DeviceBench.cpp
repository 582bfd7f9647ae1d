// The status calls the dialogs make every second, against one locked read of the
// drive's state file: the floor any call that looks at the drive must pay.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "device/Records.h"
#include "device/TAVIKctrl.h"
#include "device/emulator/Bay.h"

namespace {

using namespace tavik;

struct Drive {
    std::filesystem::path bay;
    std::filesystem::path folder;
    DeviceHandle handle = 0;
};

// A bay with one drive set up as a first setup leaves it: areas, key, one password.
const Drive& TheDrive() {
    static const Drive drive = [] {
        char pattern[] = "/tmp/tavik-bench-XXXXXX";
        Drive d;
        d.bay = ::mkdtemp(pattern);
        ::setenv("TAVIK_BAY", d.bay.c_str(), 1);
        const unsigned n = Bay(d.bay).NewDrive(8192 * 2048);
        d.folder = Bay(d.bay).DriveFolder(n);
        TAVIK_SearchDevices();
        d.handle = TAVIK_GetDeviceHandle(0);
        AreaInfos table;
        AreaEntry e;
        e.SetType(kAreaTypeSecure);
        e.SetFlags(kAreaFlagInUse | kAreaFlagFirstSetup | kAreaFlagSecure);
        e.SetSize(2048 * 100);
        table.SetEntry(0, e);
        TAVIK_SetAreaInfos(d.handle, table.Entries(), 20, 0);
        TAVIK_SetEncryptionInfo(d.handle, nullptr, 1, 0);
        const std::array<std::uint8_t, 32> digest{1, 2, 3};
        TAVIK_SetAuthInfo_L1(d.handle, digest.data(), 1, 0, 0, 0, 0, 0);
        TAVIK_SetErasePeriod(d.handle, 86400);
        return d;
    }();
    return drive;
}

void LockedReadOfTheStateFile(benchmark::State& state) {
    const Drive& d = TheDrive();
    const std::string lockPath = d.folder / "lock", statePath = d.folder / "state.json";
    std::array<char, 8192> buffer{};
    for (auto _ : state) {
        const int lock = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
        ::flock(lock, LOCK_SH);
        const int fd = ::open(statePath.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t total = 0;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
            total += static_cast<std::size_t>(n);
        }
        ::close(fd);
        ::close(lock);
        benchmark::DoNotOptimize(total);
    }
}

void GetTimeStatus(benchmark::State& state) {
    const Drive& d = TheDrive();
    TimeStatus t;
    for (auto _ : state) {
        if (TAVIK_GetTimeStatus(d.handle, t.data(), 28, 0) == 0) {
            state.SkipWithError("TAVIK_GetTimeStatus failed");
        }
        benchmark::DoNotOptimize(t);
    }
}

void GetDeviceStatus(benchmark::State& state) {
    const Drive& d = TheDrive();
    DeviceStatus s;
    for (auto _ : state) {
        if (TAVIK_GetDeviceStatus(d.handle, s.data(), 36) == 0) {
            state.SkipWithError("TAVIK_GetDeviceStatus failed");
        }
        benchmark::DoNotOptimize(s);
    }
}

BENCHMARK(LockedReadOfTheStateFile);
BENCHMARK(GetTimeStatus);
BENCHMARK(GetDeviceStatus);

// Prints as usual and keeps each benchmark's time per call for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    void PrintRatios() const {
        const auto floor = times_.find("LockedReadOfTheStateFile");
        if (floor == times_.end()) {
            return;
        }
        for (const char* name : {"GetTimeStatus", "GetDeviceStatus"}) {
            if (const auto it = times_.find(name); it != times_.end()) {
                std::printf("%s / locked read = %.2f (goal: at most 2)\n", name,
                            it->second / floor->second);
            }
        }
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    std::filesystem::remove_all(TheDrive().bay);
    benchmark::Shutdown();
    return 0;
}

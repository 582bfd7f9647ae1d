// The status calls the dialogs make every second, against one locked read of the
// drive's state file: the floor any call that looks at the drive must pay.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "BenchDrive.h"
#include "device/Records.h"

namespace {

using namespace tavik;
using namespace tavik::bench;

// The drive is made at the first call and shared by the benchmarks. Each of them calls this before
// its loop, so making the drive is not part of the measured time.
const BenchDrive& TheDrive() {
    static const BenchDrive drive = MakeBenchDrive();
    return drive;
}

void LockedReadOfTheStateFile(benchmark::State& state) {
    const BenchDrive& d = TheDrive();
    const std::filesystem::path lock = d.folder / "lock", file = d.folder / "state.json";
    for (auto _ : state) {
        // Using the result keeps the compiler from dropping the work being measured.
        benchmark::DoNotOptimize(LockedRead(lock, file));
    }
}

void GetTimeStatus(benchmark::State& state) {
    const BenchDrive& d = TheDrive();
    // One record is reused for all iterations, so the loop measures the call and not the making of
    // a record.
    TimeStatus t;
    for (auto _ : state) {
        if (TAVIK_GetTimeStatus(d.handle, t.data(), 28, 0) == 0) {
            state.SkipWithError("TAVIK_GetTimeStatus failed");
        }
        benchmark::DoNotOptimize(t);
    }
}

void GetDeviceStatus(benchmark::State& state) {
    const BenchDrive& d = TheDrive();
    DeviceStatus s;
    for (auto _ : state) {
        if (TAVIK_GetDeviceStatus(d.handle, s.data(), 36) == 0) {
            state.SkipWithError("TAVIK_GetDeviceStatus failed");
        }
        benchmark::DoNotOptimize(s);
    }
}

// Registers each function under its own name, the same text PrintRatios looks up; renaming a
// function means changing it there too.
BENCHMARK(LockedReadOfTheStateFile);
BENCHMARK(GetTimeStatus);
BENCHMARK(GetDeviceStatus);

// Prints as usual and keeps each benchmark's time per call for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Averages and other aggregates of repeated runs are left out. With repetitions, a
            // later run under the same name replaces the earlier time.
            if (run.run_type == Run::RT_Iteration) {
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    void PrintRatios() const {
        const auto floor = times_.find("LockedReadOfTheStateFile");
        // A filter on the command line can leave the floor out, and then there is nothing to
        // divide by.
        if (floor == times_.end()) {
            return;
        }
        // Times of 15 and 10 in the same unit print as 1.50; a benchmark that did not run is
        // passed over.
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
    // Must outlive the run, since the ratios are printed from the times it has gathered.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    // The bay goes last, after the benchmarks have finished with the drive's files.
    std::filesystem::remove_all(TheDrive().bay);
    benchmark::Shutdown();
    return 0;
}

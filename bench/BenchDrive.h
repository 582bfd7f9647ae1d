#pragma once
// What both device benchmarks measure against: a bay of its own with one drive as a first
// setup leaves it, and the floor any call that looks at the drive must pay.

#include <cstddef>
#include <filesystem>

#include "device/TAVIKctrl.h"

namespace tavik::bench {

struct BenchDrive {
    std::filesystem::path bay;
    std::filesystem::path folder;  // the drive's own folder in the bay
    DeviceHandle handle = 0;
};

// A new bay in the temporary folder (TAVIK_BAY names it) with one drive: areas, key, one
// password, its folder last changed minutes ago. The caller removes the bay.
BenchDrive MakeBenchDrive();

// Sets up the drive as a first setup leaves it: one secure area, the drive's own key, one
// password (whose digest no typed password gives), an erase period of a day. False when the
// drive refused one of these.
bool SetUpBenchDrive(DeviceHandle handle);

// The floor: the lock file locked shared, the state file read whole, both closed; the
// bytes read.
std::size_t LockedRead(const std::filesystem::path& lock, const std::filesystem::path& state);

}  // namespace tavik::bench

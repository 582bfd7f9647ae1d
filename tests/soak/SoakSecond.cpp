// The second process of the concurrency soak: calls one drive for a while, finding it again
// whenever it leaves and returns. tavik-soak-second BAY SECONDS prints
// "calls=N erase=E fault_failures=F unexpected=U": E is the last erase period it wrote, F
// how many calls an injected fault on SetIdleLockPeriod failed, U calls that failed in
// any other way than the drive being away (the first is described on standard error).
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "device/Records.h"
#include "device/TAVIKctrl.h"

namespace {

constexpr std::uint32_t kInjected = 5;
constexpr std::uint32_t kNotConnected = 1167;

struct Tally {
    long calls = 0;
    std::uint32_t erase = 0;
    long faultFailures = 0;
    long unexpected = 0;
};

void Unexpected(Tally& tally, const std::string& what) {
    if (tally.unexpected++ == 0) {
        std::fprintf(stderr, "%s\n", what.c_str());
    }
}

// The error of a failed call; the handle is dropped when the drive is away.
std::uint32_t Failure(DeviceHandle& handle, const char* call, Tally& tally,
                      std::uint32_t expected = 0) {
    tavik::ErrorInfo error;
    TAVIK_GetErrorInfo(handle, error.data());
    const std::uint32_t code = error.Code();
    if (code == kNotConnected) {
        handle = 0;
    } else if (code != expected || code == 0) {
        Unexpected(tally, std::string(call) + " failed: error " + std::to_string(code) + " sense " +
                              std::to_string(error.SenseKey()) + "-" + std::to_string(error.Asc()) +
                              "-" + std::to_string(error.Ascq()));
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tavik-soak-second BAY SECONDS\n");
        return 2;
    }
    ::setenv("TAVIK_BAY", argv[1], 1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::stoi(argv[2]));
    Tally tally;
    DeviceHandle handle = 0;
    for (std::uint32_t i = 1; std::chrono::steady_clock::now() < end; ++i) {
        if (handle == 0) {
            handle = TAVIK_SearchDevices() == 1 ? TAVIK_GetDeviceHandle(0) : 0;
            ++tally.calls;
            if (handle == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
        }
        tally.calls += 4;
        if (TAVIK_SetErasePeriod(handle, i) != 0) {
            tally.erase = i;
        } else if (Failure(handle, "SetErasePeriod", tally) == kNotConnected) {
            continue;
        }
        if (TAVIK_SetIdleLockPeriod(handle, 600) != 0) {
            Unexpected(tally, "SetIdleLockPeriod passed its fault");
        } else if (Failure(handle, "SetIdleLockPeriod", tally, kInjected) == kInjected) {
            ++tally.faultFailures;
        }
        if (handle == 0) {
            continue;
        }
        tavik::TimeStatus times;
        if (TAVIK_GetTimeStatus(handle, times.data(), tavik::TimeStatus::kSize, 0) == 0) {
            Failure(handle, "GetTimeStatus", tally);
        }
        tavik::HintData hint;
        hint.SetValue(static_cast<std::uint8_t>(i & 1));
        if (handle != 0 &&
            TAVIK_WriteHintData(handle, tavik::HintData::kAddress, hint.data(), 1, 1) == 0) {
            Failure(handle, "WriteHintData", tally);
        }
    }
    std::printf("calls=%ld erase=%u fault_failures=%ld unexpected=%ld\n", tally.calls, tally.erase,
                tally.faultFailures, tally.unexpected);
    return 0;
}

// Hammers the first drive of a bay through the library, for the crash and concurrency
// tests. tavik-hammer BAY write: alternates settings forever.
// tavik-hammer BAY status THREADS CALLS: prints how many status reads failed.
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "device/Records.h"
#include "device/TAVIKctrl.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tavik-hammer BAY write | BAY status THREADS CALLS\n");
        return 2;
    }
#ifdef _WIN32
    ::_putenv_s("TAVIK_BAY", argv[1]);
#else
    ::setenv("TAVIK_BAY", argv[1], 1);
#endif
    if (TAVIK_SearchDevices() == 0) {
        return 1;
    }
    const DeviceHandle h = TAVIK_GetDeviceHandle(0);
    if (std::strcmp(argv[2], "write") == 0) {
        for (std::uint32_t i = 0;; ++i) {
            tavik::HintData hint;
            hint.SetValue(static_cast<std::uint8_t>(i & 1));
            TAVIK_WriteHintData(h, 4095, hint.data(), 1, 1);
            TAVIK_SetErasePeriod(h, 1000 + (i & 1));
        }
    }
    if (argc != 5 || std::strcmp(argv[2], "status") != 0) {
        return 2;
    }
    const int threads = std::stoi(argv[3]);
    const int calls = std::stoi(argv[4]);
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < calls; ++i) {
                tavik::TimeStatus status;
                if (TAVIK_GetTimeStatus(h, status.data(), 28, 0) == 0) {
                    ++failures;
                }
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    std::printf("%d\n", failures.load());
    return 0;
}

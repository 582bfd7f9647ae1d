// Writes one drive of a bay step after step until it is killed, for the crash soak.
// tavik-soak-writer BAY DRIVE_INDEX open|secret FIRST_STEP: prints each step's number
// before it starts it; exits 3 when the library refuses a step.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "device/Records.h"
#include "tests/soak/SoakDrive.h"

int main(int argc, char** argv) {
    const auto kind = argc == 5 ? tavik::soak::KindByName(argv[3]) : std::nullopt;
    if (!kind) {
        std::fprintf(stderr, "usage: tavik-soak-writer BAY DRIVE_INDEX open|secret FIRST_STEP\n");
        return 2;
    }
    ::setenv("TAVIK_BAY", argv[1], 1);
    const auto index = static_cast<std::uint32_t>(std::stoul(argv[2]));
    if (TAVIK_SearchDevices() <= index) {
        std::fprintf(stderr, "no drive %u\n", index);
        return 1;
    }
    const DeviceHandle handle = TAVIK_GetDeviceHandle(index);
    for (std::int64_t i = std::stoll(argv[4]);; ++i) {
        const std::string line = std::to_string(i) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            return 1;
        }
        if (!tavik::soak::DoStep(*kind, handle, i)) {
            tavik::ErrorInfo error;
            TAVIK_GetErrorInfo(handle, error.data());
            std::fprintf(stderr, "step %lld refused: error %u sense %02X-%02X-%02X\n",
                         static_cast<long long>(i), error.Code(), error.SenseKey(), error.Asc(),
                         error.Ascq());
            return 3;
        }
    }
}

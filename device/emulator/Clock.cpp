/*
 * Supplies the wall time, a drive's clock derived from it, and the switch that stills the
 * counters.
 */
#include "device/emulator/Clock.h"

#include <chrono>
#include <cstdlib>

namespace tavik {

std::int64_t WallMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::int64_t> DriveClock(std::int64_t wallS, std::int64_t skewS) {
    std::int64_t clock = 0;
    // The overflow check comes first, as clock is meaningful only without overflow.
    if (__builtin_add_overflow(wallS, skewS, &clock) || clock < kClockMinS || clock > kClockMaxS) {
        return std::nullopt;
    }
    return clock;
}

bool CountersFollowWallClock() {
    return std::getenv("TAVIK_STILL_COUNTERS") == nullptr;
}

}  // namespace tavik

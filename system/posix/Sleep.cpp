/*
 * Blocks the calling thread for at least the given milliseconds.
 */
#include "system/Sleep.h"

#include <chrono>
#include <thread>

namespace tavik {

void SleepMilliseconds(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace tavik

#pragma once

namespace tavik {

// Blocks the calling thread for at least this many milliseconds.
void SleepMilliseconds(unsigned milliseconds);

}  // namespace tavik

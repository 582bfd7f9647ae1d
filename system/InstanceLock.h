#pragma once

#include <string_view>

namespace tavik {

// Takes the lock of this name for the rest of the process's life; the system drops it
// when the process ends, however it ends. Returns false only when another process
// holds it (also a second call in the same process). When no lock can be made at all
// (no usable folder), it returns true: the program runs, as it would without the lock.
bool AcquireSingleInstanceLock(std::u16string_view name);

}  // namespace tavik

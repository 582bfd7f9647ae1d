/*
 * Keeps one process-wide table from handle to target and last error, with each lookup or change
 * made under the mutex. Entries are not removed, so a handle once issued can still be found later.
 */
#include "device/library/Handles.h"

namespace tavik {

Handles& Handles::Instance() {
    static Handles handles;
    return handles;
}

DeviceHandle Handles::Issue(const HandleTarget& target) {
    std::lock_guard lock(mutex_);
    for (const auto& [handle, entry] : entries_) {
        if (entry.target == target) {
            return handle;
        }
    }
    // Numbers start at 1, which leaves 0 free to mean that no handle was given. The new entry's
    // error starts out empty.
    const DeviceHandle handle = next_++;
    entries_[handle] = {target, {}};
    return handle;
}

std::optional<HandleTarget> Handles::Find(DeviceHandle handle) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(handle);
    if (it == entries_.end()) {
        return std::nullopt;
    }
    return it->second.target;
}

void Handles::SetError(DeviceHandle handle, const ErrorInfo& error) {
    std::lock_guard lock(mutex_);
    if (const auto it = entries_.find(handle); it != entries_.end()) {
        it->second.error = error;
    }
}

std::optional<ErrorInfo> Handles::LastError(DeviceHandle handle) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(handle);
    if (it == entries_.end()) {
        return std::nullopt;
    }
    return it->second.error;
}

}  // namespace tavik

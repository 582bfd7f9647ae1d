#pragma once
// The handles this process has issued, what each reaches, and the last failure on each.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "device/Records.h"
#include "device/TAVIKctrl.h"

namespace tavik {

struct HandleTarget {
    std::filesystem::path bay;
    unsigned drive = 0;
    std::uint64_t generation = 0;
    bool operator==(const HandleTarget&) const = default;
};

class Handles {
  public:
    static Handles& Instance();

    // The same drive at the same attachment gets the same handle back.
    DeviceHandle Issue(const HandleTarget& target);
    std::optional<HandleTarget> Find(DeviceHandle handle) const;

    void SetError(DeviceHandle handle, const ErrorInfo& error);
    // Zero-filled while nothing has failed on the handle.
    std::optional<ErrorInfo> LastError(DeviceHandle handle) const;

  private:
    struct Entry {
        HandleTarget target;
        ErrorInfo error;
    };
    mutable std::mutex mutex_;
    std::map<DeviceHandle, Entry> entries_;
    DeviceHandle next_ = 1;
};

}  // namespace tavik

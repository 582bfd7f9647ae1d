#pragma once
// The commands of tavik-bay, each writing what it has to say to out. A command that
// cannot be carried out throws ToolError with a one-line message.

#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "device/emulator/Bay.h"

namespace tavik {

class ToolError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct FaultRequest {
    std::string function;
    std::optional<std::uint32_t> error;
    std::optional<std::string> sense;  // KK-AA-QQ
    std::uint32_t times = 1;
};

void NewDrive(const Bay& bay, std::uint32_t capacityMb, std::ostream& out);
void ListDrives(const Bay& bay, std::ostream& out);
void ShowDrive(const Bay& bay, unsigned number, std::ostream& out);
void ListVolumes(const Bay& bay, std::ostream& out);
void PlugDrive(const Bay& bay, unsigned number, bool attach);
void AgeDrive(const Bay& bay, unsigned number, std::int64_t seconds);
void SetClock(const Bay& bay, unsigned number, std::optional<std::int64_t> skew);
void SetFault(const Bay& bay, unsigned number, const FaultRequest& request);

}  // namespace tavik

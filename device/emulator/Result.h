#pragma once
// What a drive command ends with: success, or what TAVIK_GetErrorInfo then reports.

#include <cstdint>

#include "device/Records.h"

namespace tavik {

// Error codes of the library (the Windows numbers for the same conditions).
constexpr std::uint32_t kErrorAccessDenied = 5;
constexpr std::uint32_t kErrorInvalidHandle = 6;
constexpr std::uint32_t kErrorNotEnoughMemory = 8;
constexpr std::uint32_t kErrorGeneralFailure = 31;
constexpr std::uint32_t kErrorInvalidParameter = 87;
constexpr std::uint32_t kErrorDeviceNotConnected = 1167;
constexpr std::uint32_t kErrorFileCorrupt = 1392;

// Sense triples of the drive, besides those the program looks for (in the records).
constexpr Sense kSenseLocked{0x07, 0x74, 0x71};
constexpr Sense kSenseLost{0x07, 0x74, 0x01};
constexpr Sense kSenseSequence{0x05, 0x2C, 0x00};
constexpr Sense kSenseInvalidField{0x05, 0x24, 0x00};
constexpr Sense kSenseInvalidParameter{0x05, 0x26, 0x00};

class Result {
  public:
    static Result Ok() { return Result(true, 0, {}); }
    static Result Error(std::uint32_t code) { return Result(false, code, {}); }
    static Result Failed(Sense sense) { return Result(false, 0, sense); }
    static Result Failed(std::uint32_t code, Sense sense) { return Result(false, code, sense); }

    bool ok() const { return ok_; }
    std::uint32_t code() const { return code_; }
    Sense sense() const { return sense_; }
    bool operator==(const Result&) const = default;

  private:
    Result(bool ok, std::uint32_t code, Sense sense) : ok_(ok), code_(code), sense_(sense) {}
    bool ok_;
    std::uint32_t code_;
    Sense sense_;
};

}  // namespace tavik

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "auth/PasswordDigest.h"
#include "device/Records.h"

// The values OK sends to the drive, made from the settings model.
namespace tavik::apply {

inline constexpr std::size_t kManualKeySize = 64;
using ManualKey = std::array<std::uint8_t, kManualKeySize>;

// The erase period in seconds: minutes win over days, neither gives 0.
std::uint32_t ErasePeriodSeconds(std::int32_t days, std::int32_t minutes);

// The key as the drive takes it: byte i is hex digits 2i and 2i+1, first digit high, the
// rest zero. The key dialog lets only pairs of hex digits through.
ManualKey ManualKeyBuffer(std::u16string_view hex);

PasswordDigest DigestOf(const std::u16string& password);

// The drive's answer to a wrong current password.
bool IsWrongPassword(const ErrorInfo& error);

}  // namespace tavik::apply

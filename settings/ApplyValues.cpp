/*
 * Converts settings from the form the user enters into what the drive calls take: seconds, key
 * bytes and password digests. It also tests an error record for the wrong password sense.
 */
#include "settings/ApplyValues.h"

namespace tavik::apply {

namespace {

constexpr std::uint32_t kSecondsPerDay = 86400;
constexpr std::uint32_t kSecondsPerMinute = 60;

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return 0;
}

}  // namespace

std::uint32_t ErasePeriodSeconds(std::int32_t days, std::int32_t minutes) {
    std::uint32_t seconds = 0;
    if (days != 0) {
        seconds = static_cast<std::uint32_t>(days) * kSecondsPerDay;
    }
    // Nonzero minutes replace the days result instead of adding to it: 2 days and 5 minutes give
    // 300, not 173100.
    if (minutes != 0) {
        seconds = static_cast<std::uint32_t>(minutes) * kSecondsPerMinute;
    }
    return seconds;
}

ManualKey ManualKeyBuffer(std::u16string_view hex) {
    ManualKey key{};
    // An odd last digit is dropped and digits past the 128th are ignored: "1aF" gives the byte
    // 0x1A followed by zeros.
    for (std::size_t i = 0; i < key.size() && 2 * i + 1 < hex.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(HexValue(hex[2 * i]) * 16 + HexValue(hex[2 * i + 1]));
    }
    return key;
}

PasswordDigest DigestOf(const std::u16string& password) {
    PasswordDigest digest{};
    ComputePasswordDigest(password, digest.data());
    return digest;
}

bool IsWrongPassword(const ErrorInfo& error) {
    return error.HasSense(kSenseWrongPassword);
}

}  // namespace tavik::apply

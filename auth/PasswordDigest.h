#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::size_t kPasswordDigestSize = 32;

// What the drive receives in place of a password.
using PasswordDigest = std::array<std::uint8_t, kPasswordDigestSize>;

// SHA-256 over the low byte of each UTF-16 code unit of the password up to its first zero
// unit (U+0100 and the like still count: only the unit 0 ends the text), written to out
// (32 bytes) in the standard byte order. A null out computes and discards the digest.
void ComputePasswordDigest(std::u16string password, std::uint8_t* out);

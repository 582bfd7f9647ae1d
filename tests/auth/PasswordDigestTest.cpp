/*
 * Checks that a password's digest is SHA-256 over the low byte of each UTF-16 code unit, up to the
 * first zero unit. Most tests reduce the text to bytes independently and compare with the
 * platform's SHA-256. Two fixed digests anchor the result without relying on that second
 * implementation.
 */
#include "auth/PasswordDigest.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/emulator/Crypto.h"

namespace {

PasswordDigest Digest(const std::u16string& password) {
    PasswordDigest digest{};
    ComputePasswordDigest(password, digest.data());
    return digest;
}

// SHA-256 from the platform's own cryptography.
PasswordDigest PlatformDigest(const std::vector<std::uint8_t>& bytes) {
    PasswordDigest digest{};
    tavik::crypto::Sha256(bytes.data(), bytes.size(), digest.data());
    return digest;
}

// Expects 64 hex digits, two for each of the 32 bytes, high digit first: "e3" becomes 227.
PasswordDigest FromHex(const char* hex) {
    PasswordDigest digest{};
    for (std::size_t i = 0; i < digest.size(); ++i) {
        digest[i] = static_cast<std::uint8_t>(std::stoul(std::string(hex + 2 * i, 2), nullptr, 16));
    }
    return digest;
}

// Code units spread over the whole range, high bytes and surrogates included.
std::u16string Password(std::size_t length) {
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i) {
        // Starts at 0x41, then 0x9E78, and repeats nothing within 65536 units. The first zero unit
        // would come at index 42681, far beyond the 1000 used here, so no generated password is
        // cut short.
        text += static_cast<char16_t>((i * 0x9E37 + 0x41) & 0xFFFF);
    }
    return text;
}

std::vector<std::uint8_t> LowBytes(const std::u16string& text) {
    std::vector<std::uint8_t> bytes;
    for (char16_t unit : text) {
        // A unit such as U+0100 still adds a byte, with the value zero; leaving it out would
        // change the digest.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    }
    return bytes;
}

// Padding adds at least nine bytes, so 55 bytes still fit one 64-byte block and 56 need a second;
// the same step comes again at 119 and 120.
TEST(PasswordDigest, MatchesSha256OfTheLowBytesForEveryLengthUpTo130) {
    // Covers the padding boundaries at 55, 56, 63, 64, 119 and 120 bytes.
    for (std::size_t length = 0; length <= 130; ++length) {
        const std::u16string password = Password(length);
        EXPECT_EQ(Digest(password), PlatformDigest(LowBytes(password))) << "length " << length;
    }
}

TEST(PasswordDigest, MatchesSha256OverManyBlocks) {
    // Fifteen full blocks and 40 bytes over, which fit the sixteenth together with the padding.
    const std::u16string password = Password(1000);
    EXPECT_EQ(Digest(password), PlatformDigest(LowBytes(password)));
}

TEST(PasswordDigest, KnownDigests) {
    EXPECT_EQ(Digest(u""),
              FromHex("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(Digest(u"abc"),
              FromHex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

struct CodeUnitCase {
    const char* name;
    std::u16string password;
    std::vector<std::uint8_t> bytes;
};

TEST(PasswordDigest, KeepsOnlyTheLowByteOfEachCodeUnit) {
    const std::vector<CodeUnitCase> cases = {
        {"above U+00FF", u"\u3042\u30A2x", {0x42, 0xA2, 'x'}},
        {"U+0100 gives a zero byte that counts", u"a\u0100b", {'a', 0x00, 'b'}},
        {"only zero bytes", u"\u0100\u0200", {0x00, 0x00}},
        {"surrogate pair gives two bytes", u"p\U0001F600", {'p', 0x3D, 0x00}},
        {"Latin-1 stays whole", u"\u00E9\u00FF", {0xE9, 0xFF}},
    };
    for (const CodeUnitCase& c : cases) {
        EXPECT_EQ(Digest(c.password), PlatformDigest(c.bytes)) << c.name;
    }
    // Both units end in 0x42, so different passwords can share a digest; the next check shows that
    // a zero low byte is not the same as no unit.
    EXPECT_EQ(Digest(u"\u3042"), Digest(u"\u0142"));
    EXPECT_NE(Digest(u"a\u0100b"), Digest(u"ab"));
}

// A text ends at its zero unit, as the edit that held it would end it; nothing behind it
// is hashed.
TEST(PasswordDigest, StopsAtAnEmbeddedZeroUnit) {
    using namespace std::string_literals;
    // The s suffix makes a string with its full length. A plain literal would end at the zero unit
    // while being converted, and the function would never see the units behind it.
    EXPECT_EQ(Digest(u"ab\u0000cd"s), PlatformDigest({'a', 'b'}));
    EXPECT_EQ(Digest(u"\u0000secret"s), Digest(u""));
    EXPECT_EQ(Digest(u"pw\u0000"s), Digest(u"pw"));
}

TEST(PasswordDigest, NullOutputIsAllowed) {
    // The call has only to return without writing anything; the line after it shows that a later
    // digest comes out right.
    ComputePasswordDigest(u"secret", nullptr);
    EXPECT_EQ(Digest(u"secret"), PlatformDigest({'s', 'e', 'c', 'r', 'e', 't'}));
}

}  // namespace

/*
 * Converts between integers and byte fields of a chosen width in either byte order, and between
 * bytes and hex text. Get and Put of the same order undo each other for values that fit the width,
 * as Hex and FromHex do for bytes. The functions that take a pointer check no length: the caller
 * must provide width or size bytes.
 */
#pragma once
// Byte order and hex text for the stand-in's records, its drive file and its log.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin {

using Bytes = std::vector<std::uint8_t>;

// Shifts the earlier bytes up, so the first ends highest: 01 02 gives 0x0102. Beyond width 8 the
// first bytes would be pushed out.
inline std::uint64_t GetBig(const std::uint8_t* p, int width) {
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
        value = (value << 8) | p[i];
    }
    return value;
}

// Fills from the last byte back and drops what does not fit: 0x12345 at width 2 stores 23 45.
inline void PutBig(std::uint8_t* p, int width, std::uint64_t value) {
    for (int i = width - 1; i >= 0; --i) {
        p[i] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

inline std::uint64_t GetLittle(const std::uint8_t* p, int width) {
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return value;
}

inline void PutLittle(std::uint8_t* p, int width, std::uint64_t value) {
    for (int i = 0; i < width; ++i) {
        p[i] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

inline std::string Hex(const std::uint8_t* p, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        text += kDigits[p[i] >> 4];
        text += kDigits[p[i] & 0x0F];
    }
    return text;
}

inline std::string Hex(const Bytes& bytes) {
    return Hex(bytes.data(), bytes.size());
}

// nullopt for anything but pairs of hex digits.
inline std::optional<Bytes> FromHex(const std::string& text) {
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // An odd length leaves half a byte and is refused; empty text is accepted and gives no bytes.
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    Bytes bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

}  // namespace standin

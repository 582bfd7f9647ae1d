/*
 * Turns a saved PNG into rows of colours and answers simple questions about them. ReadPng walks
 * the chunks, checks their CRCs, joins the IDAT bodies into one zlib stream, has Unstore unwrap
 * it, and drops the filter byte that opens each row. A failed check gives nullopt, never a partial
 * picture. The Picture methods rely on pixels holding width * height entries, which ReadPng
 * establishes before it returns one.
 */
#include "Picture.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>
#include <tuple>

namespace tavik::win32::picture {
namespace {

using Bytes = std::vector<std::uint8_t>;

// High byte first, as PNG and the zlib trailer store numbers. The caller makes sure that four
// bytes from at exist.
std::uint32_t Big32(const Bytes& data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) << 24 |
           static_cast<std::uint32_t>(data[at + 1]) << 16 |
           static_cast<std::uint32_t>(data[at + 2]) << 8 | data[at + 3];
}

// CRC-32 as PNG uses it, worked bit by bit from the low end. ReadPng runs it over a chunk's type
// and body, not its length.
std::uint32_t Crc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = ~0u;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
    }
    return ~crc;
}

// The raw bytes of a zlib stream of stored blocks, its Adler-32 checked.
std::optional<Bytes> Unstore(const Bytes& stream) {
    // Two header bytes and four of Adler-32 are the least a stream needs. The low four bits must
    // say 8, deflate, and both bytes as one number must divide by 31: 0x7801 is 30721 = 31 * 991.
    if (stream.size() < 6 || (stream[0] & 0x0F) != 8 || ((stream[0] << 8) | stream[1]) % 31 != 0) {
        return std::nullopt;
    }
    Bytes raw;
    std::size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > stream.size() || (stream[at] & 0x06) != 0) {
            return std::nullopt;  // not a stored block
        }
        last = (stream[at] & 1) != 0;
        const std::size_t size = stream[at + 1] | stream[at + 2] << 8;
        const std::size_t check = stream[at + 3] | stream[at + 4] << 8;
        at += 5;
        // The second number is the complement of the first: a length of 5 comes as 05 00 FA FF,
        // and 0x0005 ^ 0xFFFA is 0xFFFF.
        if ((size ^ check) != 0xFFFF || at + size > stream.size()) {
            return std::nullopt;
        }
        raw.insert(raw.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
                   stream.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    }
    // a is one plus the sum of the bytes, b the sum of the successive values of a. The single byte
    // 97 leaves both at 98, so the trailer reads 0x00620062.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    if (at + 4 > stream.size() || Big32(stream, at) != ((b << 16) | a)) {
        return std::nullopt;
    }
    return raw;
}

}  // namespace

Colour Picture::At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
}

Colour Picture::Commonest() const {
    // Colour can be compared for equality but has no order, so a tuple serves as the map's key.
    std::map<std::tuple<int, int, int>, int> counts;
    for (const Colour& pixel : pixels) {
        ++counts[{pixel.red, pixel.green, pixel.blue}];
    }
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most == counts.end()) {
        return {};
    }
    const auto [red, green, blue] = most->first;
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
            static_cast<std::uint8_t>(blue)};
}

int Picture::CountOtherThan(Colour colour, const probe::Rect& area) const {
    int count = 0;
    // An area with x = -5 and cx = 20 is counted from 0 to 14; one wholly outside the picture
    // gives 0.
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.cy, height); ++y) {
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.cx, width); ++x) {
            count += At(x, y) == colour ? 0 : 1;
        }
    }
    return count;
}

std::optional<Picture> ReadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const Bytes data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), data.begin())) {
        return std::nullopt;
    }
    Picture picture;
    Bytes stream;
    bool ended = false;
    for (std::size_t at = kSignature.size(); !ended;) {
        // Length, type and CRC take 12 bytes even around an empty body. Once this holds, the
        // subtraction below cannot wrap.
        if (at + 12 > data.size()) {
            return std::nullopt;
        }
        const std::size_t size = Big32(data, at);
        if (size > data.size() - at - 12) {
            return std::nullopt;
        }
        const std::string_view type(reinterpret_cast<const char*>(&data[at + 4]), 4);
        if (Crc(&data[at + 4], size + 4) != Big32(data, at + 8 + size)) {
            return std::nullopt;
        }
        const std::size_t body = at + 8;
        if (type == "IHDR") {
            // 8-bit RGB, deflate, no filter method, no interlace: what the programs write.
            if (size != 13 || data[body + 8] != 8 || data[body + 9] != 2 || data[body + 10] != 0 ||
                data[body + 11] != 0 || data[body + 12] != 0) {
                return std::nullopt;
            }
            picture.width = static_cast<int>(Big32(data, body));
            picture.height = static_cast<int>(Big32(data, body + 4));
        } else if (type == "IDAT") {
            // The stream may be split between IDAT chunks at any byte, so it is unpacked only
            // after the loop has joined them.
            stream.insert(stream.end(), data.begin() + static_cast<std::ptrdiff_t>(body),
                          data.begin() + static_cast<std::ptrdiff_t>(body + size));
        } else if (type == "IEND") {
            ended = true;
        }
        at = body + size + 4;
    }
    const std::optional<Bytes> raw = Unstore(stream);
    // Without an IHDR the sizes are still 0; without an IDAT the stream is empty and Unstore
    // refuses it.
    if (picture.width <= 0 || picture.height <= 0 || !raw) {
        return std::nullopt;
    }
    // One filter byte and three bytes a pixel: a width of 10 gives 31. The exact size check below
    // keeps all the indexing that follows inside raw.
    const auto stride = static_cast<std::size_t>(picture.width) * 3 + 1;
    if (raw->size() != stride * static_cast<std::size_t>(picture.height)) {
        return std::nullopt;
    }
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) *
                           static_cast<std::size_t>(picture.height));
    for (std::size_t row = 0; row < static_cast<std::size_t>(picture.height); ++row) {
        if ((*raw)[row * stride] != 0) {
            return std::nullopt;  // a filter the programs never use
        }
        for (std::size_t x = 0; x + 1 < stride; x += 3) {
            const std::size_t at = row * stride + 1 + x;
            picture.pixels.push_back({(*raw)[at], (*raw)[at + 1], (*raw)[at + 2]});
        }
    }
    return picture;
}

}  // namespace tavik::win32::picture

// The pattern formatter and the UTF conversions on any pattern and values. A pattern the
// formatter refuses is a program's mistake (std::logic_error); anything else must come
// out whole: a pattern without % unchanged, every text valid UTF-8 and stable.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/Format.h"
#include "text/Utf.h"

namespace {

void CheckUtf(std::string_view bytes) {
    const std::u16string wide = tavik::text::FromUtf8(bytes);
    const std::string narrow = tavik::text::ToUtf8(wide);
    if (tavik::text::FromUtf8(narrow) != wide || tavik::text::ToUtf8(wide) != narrow) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // First byte: how many values (0 to 3) and of which kind, two bits each.
    const unsigned kinds = data[0];
    std::size_t at = 1;
    const unsigned count = kinds & 3;
    std::vector<std::uint32_t> numbers;
    std::vector<std::u16string> texts;
    std::vector<tavik::text::FormatArg> args;
    texts.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        std::uint32_t value = 0;
        if (at + 4 <= size) {
            std::memcpy(&value, data + at, 4);
            at += 4;
        }
        switch ((kinds >> (2 + 2 * i)) & 3) {
            case 0:
                args.emplace_back(value);
                break;
            case 1:
                args.emplace_back(static_cast<std::int32_t>(value));
                break;
            default: {
                const std::size_t length = std::min<std::size_t>(value % 64, size - at);
                texts.push_back(tavik::text::FromUtf8(
                    std::string_view(reinterpret_cast<const char*>(data + at), length)));
                at += length;
                args.emplace_back(std::u16string_view(texts.back()));
                break;
            }
        }
    }
    // The rest is the pattern, UTF-16 as the string table holds it.
    std::u16string pattern;
    for (; at + 1 < size; at += 2) {
        pattern += static_cast<char16_t>(data[at] | data[at + 1] << 8);
    }
    try {
        const std::u16string out = tavik::text::FormatList(pattern, args);
        if (pattern.find(u'%') == std::u16string::npos && out != pattern) {
            std::abort();
        }
        CheckUtf(tavik::text::ToUtf8(out));
    } catch (const std::logic_error&) {
    }
    CheckUtf(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

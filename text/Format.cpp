/*
 * Fills a pattern with values in one pass from left to right. FormatList copies plain characters,
 * finds each conversion in kDirectives, checks the type of the next value and leaves the digits to
 * AppendNumber. A mismatch ends in Fail, which throws, so the caller gets a complete text or none.
 */
#include "text/Format.h"

#include <stdexcept>
#include <string>

#include "text/Utf.h"

namespace tavik::text {
namespace {

enum class Conversion { Unsigned, Signed, Text, Hex };

struct Directive {
    std::u16string_view token;
    Conversion conversion;
    int width;  // zero-padded to this many digits
};

// The conversions the string table and the dialogs use, and no others.
constexpr Directive kDirectives[] = {
    {u"ws", Conversion::Text, 0},      {u"s", Conversion::Text, 0},
    {u"u", Conversion::Unsigned, 0},   {u"d", Conversion::Signed, 0},
    {u"02X", Conversion::Hex, 2},      {u"04u", Conversion::Unsigned, 4},
    {u"02u", Conversion::Unsigned, 2},
};

[[noreturn]] void Fail(std::u16string_view pattern, const std::string& why) {
    throw std::logic_error("pattern \"" + ToUtf8(pattern) + "\": " + why);
}

// Digits come out lowest first, so they are collected in buffer and copied backwards. The width is
// a minimum: 7 with width 2 gives "07", while 255 in base 16 gives "FF". The buffer suffices for
// bases 10 and 16, as a 64-bit number has at most 20 decimal digits.
void AppendNumber(std::u16string& out, std::uint64_t value, unsigned base, int width) {
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    char16_t buffer[24];
    int n = 0;
    // The loop runs at least once, so that zero gives "0" and not an empty text.
    do {
        buffer[n++] = kDigits[value % base];
        value /= base;
    } while (value != 0);
    for (int pad = n; pad < width; ++pad) {
        out += u'0';
    }
    while (n > 0) {
        out += buffer[--n];
    }
}

}  // namespace

std::u16string FormatList(std::u16string_view pattern, std::span<const FormatArg> args) {
    std::u16string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%') {
            out += pattern[i];
            continue;
        }
        const std::u16string_view rest = pattern.substr(i + 1);
        if (rest.starts_with(u'%')) {
            out += u'%';
            ++i;
            continue;
        }
        const Directive* directive = nullptr;
        // The first token that matches wins. No token is the beginning of another now; a new one
        // that is must stand after the longer one.
        for (const Directive& candidate : kDirectives) {
            if (rest.starts_with(candidate.token)) {
                directive = &candidate;
                break;
            }
        }
        if (directive == nullptr) {
            Fail(pattern, "unknown conversion at offset " + std::to_string(i));
        }
        if (next >= args.size()) {
            Fail(pattern, "needs more than " + std::to_string(args.size()) + " values");
        }
        const FormatArg& arg = args[next++];
        // next has already moved on, so messages count the values from 1.
        const std::string position = "value " + std::to_string(next);
        switch (directive->conversion) {
            case Conversion::Text:
                if (arg.Text() == nullptr) {
                    Fail(pattern, position + " must be a text");
                }
                out += *arg.Text();
                break;
            case Conversion::Unsigned:
            case Conversion::Hex:
                if (arg.Unsigned() == nullptr) {
                    Fail(pattern, position + " must be unsigned 32-bit");
                }
                AppendNumber(out, *arg.Unsigned(),
                             directive->conversion == Conversion::Hex ? 16 : 10, directive->width);
                break;
            case Conversion::Signed: {
                if (arg.Signed() == nullptr) {
                    Fail(pattern, position + " must be signed 32-bit");
                }
                // Widened to 64 bits first, because -2147483648 has no positive counterpart in 32
                // bits.
                const std::int64_t value = *arg.Signed();
                if (value < 0) {
                    out += u'-';
                }
                AppendNumber(out, static_cast<std::uint64_t>(value < 0 ? -value : value), 10, 0);
                break;
            }
        }
        // Stops on the token's last character and the loop's ++i steps past it: for "%02X" at 0, i
        // becomes 3 and then 4.
        i += directive->token.size();
    }
    if (next != args.size()) {
        Fail(pattern, "takes " + std::to_string(next) + " values, " + std::to_string(args.size()) +
                          " given");
    }
    return out;
}

}  // namespace tavik::text

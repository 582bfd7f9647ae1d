#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tavik::text {

// One value for a pattern. Only the types the patterns take are accepted: a byte, a 64-bit
// number or a bool does not compile; widen it on purpose.
class FormatArg {
  public:
    FormatArg(std::uint32_t value) : value_(value) {}
    FormatArg(std::int32_t value) : value_(value) {}
    FormatArg(std::u16string_view value) : value_(value) {}
    FormatArg(const std::u16string& value) : value_(std::u16string_view(value)) {}
    FormatArg(const char16_t* value) : value_(std::u16string_view(value)) {}
    template <class T>
    FormatArg(T) = delete;

    const std::uint32_t* Unsigned() const { return std::get_if<std::uint32_t>(&value_); }
    const std::int32_t* Signed() const { return std::get_if<std::int32_t>(&value_); }
    const std::u16string_view* Text() const { return std::get_if<std::u16string_view>(&value_); }

  private:
    std::variant<std::uint32_t, std::int32_t, std::u16string_view> value_;
};

// Fills a pattern of the string table: %u (unsigned 32-bit), %d (signed 32-bit), %s and %ws
// (text), %02X (a byte widened to 32 bits), %04u, %02u and %%. An unknown conversion, a value
// of the wrong type, or too few or too many values throw std::logic_error: they are mistakes
// in the program, never something a user can cause.
std::u16string FormatList(std::u16string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::u16string Format(std::u16string_view pattern, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(pattern, list);
}

}  // namespace tavik::text

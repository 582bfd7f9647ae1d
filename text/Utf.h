#pragma once

#include <string>
#include <string_view>

namespace tavik::text {

// Text is UTF-16 inside the system and UTF-8 at its edges (terminal, files, toolkit).
// Malformed input becomes U+FFFD, so a bad byte from outside never breaks a text.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace tavik::text

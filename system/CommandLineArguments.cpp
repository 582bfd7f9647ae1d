#include "system/StartProgram.h"

namespace tavik::detail {

std::u16string CommandLineArguments(const std::vector<std::u16string>& args) {
    std::u16string line;
    for (const std::u16string& arg : args) {
        if (!line.empty()) {
            line += u' ';
        }
        if (!arg.empty() && arg.find_first_of(u" \t\n\v\"") == std::u16string::npos) {
            line += arg;
            continue;
        }
        // Quoted as the C run-time splits a command line: backslashes double only
        // where a quote follows them.
        line += u'"';
        std::size_t backslashes = 0;
        for (const char16_t c : arg) {
            if (c == u'\\') {
                ++backslashes;
                continue;
            }
            line.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, u'\\');
        line += u'"';
    }
    return line;
}

}  // namespace tavik::detail

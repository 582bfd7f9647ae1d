// The script backend's parser on any line: a command or a syntax error. A command read back
// from its own source line is the same command.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/backends/script/ScriptCommand.h"

namespace {

bool Same(const tavik::ui::Command& a, const tavik::ui::Command& b) {
    return a.verb == b.verb && a.id == b.id && a.number == b.number && a.text == b.text &&
           a.seconds == b.seconds && a.source == b.source;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view script(reinterpret_cast<const char*>(data), size);
    while (!script.empty()) {
        const std::size_t end = script.find('\n');
        const std::string_view line = script.substr(0, end);
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
        try {
            const auto command = tavik::ui::ParseCommand(line);
            if (command) {
                const auto again = tavik::ui::ParseCommand(command->source);
                if (!again || !Same(*command, *again)) {
                    std::abort();
                }
            }
        } catch (const tavik::ui::ScriptSyntaxError&) {
        }
    }
    return 0;
}

#include "framework/backends/Main.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "framework/backends/StandardStreams.h"
#include "framework/backends/script/ScriptBackend.h"
#include "text/Utf.h"

namespace tavik::ui {
namespace {

// The real windows of this platform, the default.
#ifdef _WIN32
constexpr std::string_view kWindows = "win32";
#else
constexpr std::string_view kWindows = "wx";
#endif

std::string ProgramName(const CWinApp& app, int argc, char** argv) {
    if (!app.m_pszAppName.empty()) {
        return text::ToUtf8(app.m_pszAppName);
    }
    return argc > 0 ? std::filesystem::path(argv[0]).stem().string() : "TavikApp";
}

}  // namespace

int Main(CWinApp& app, int argc, char** argv) {
    ReachStandardStreams();
    const char* choice = std::getenv("TAVIK_UI");
    const std::string_view backend = choice != nullptr ? choice : "";

    if (backend == "script") {
        const char* path = std::getenv("TAVIK_UI_SCRIPT");
        std::ifstream file;
        std::istream* input = &std::cin;
        if (path != nullptr && *path != '\0') {
            file.open(path);
            if (!file) {
                std::cerr << "error: cannot read the script " << path << std::endl;
                return 2;
            }
            input = &file;
        }
        ScriptBackend script(*input, std::cout, std::cerr);
        return framework::RunApp(app, script, argc, argv);
    }
    if (backend.empty() || backend == kWindows) {
        std::string whyNot;
        if (auto interactive = CreateInteractiveBackend(whyNot)) {
            return framework::RunApp(app, *interactive, argc, argv);
        }
        std::cerr << ProgramName(app, argc, argv) << ": " << whyNot << std::endl;
        return 1;
    }
    std::cerr << ProgramName(app, argc, argv) << ": unknown TAVIK_UI \"" << backend << "\"; use "
              << kWindows << " or script" << std::endl;
    return 1;
}

}  // namespace tavik::ui

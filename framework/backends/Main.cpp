/*
 * Chooses a backend from the TAVIK_UI environment variable, runs the application on it and returns
 * the exit status. The name "script" is handled first, and any other name is looked up in the
 * table of windowed backends, where an empty name stands for the first entry. When that leaves
 * nothing to run, the reason goes to standard error and the status is 1.
 */
#include "framework/backends/Main.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "framework/backends/StandardStreams.h"
#include "framework/backends/WindowedBackends.h"
#include "framework/backends/script/ScriptBackend.h"
#include "framework/backends/script/WindowedBackend.h"
#include "text/Utf.h"

namespace tavik::ui {
namespace {

std::string ProgramName(const CWinApp& app, int argc, char** argv) {
    return text::ToUtf8(framework::AppName(app, argc, argv));
}

const NamedBackend* FindWindowed(std::string_view name) {
    const auto windowed = WindowedBackends();
    if (windowed.empty()) {
        return nullptr;
    }
    if (name.empty()) {
        return &windowed.front();
    }
    // The returned pointer stays valid after the span is gone, because the span views a table with
    // static storage.
    for (const NamedBackend& backend : windowed) {
        if (backend.name == name) {
            return &backend;
        }
    }
    return nullptr;
}

int RunScript(CWinApp& app, int argc, char** argv) {
    // Null means the commands come from standard input. Declared before the backend, so the stream
    // outlives the reader that uses it.
    const std::unique_ptr<std::istream> file = OpenNamedScript();
    const auto windowed = WindowedBackends();
    ScriptBackend script(file ? *file : std::cin, std::cout, std::cerr,
                         ScriptBackend::OnError::ExitWithStatus2,
                         windowed.empty() ? std::string() : std::string(windowed.front().name));
    return framework::RunApp(app, script, argc, argv);
}

}  // namespace

int Main(CWinApp& app, int argc, char** argv) {
    // Comes first because both the script and the error messages below use the standard streams.
    ReachStandardStreams();
    const char* choice = std::getenv("TAVIK_UI");
    const std::string_view name = choice != nullptr ? choice : "";

    if (name == "script") {
        return RunScript(app, argc, argv);
    }
    if (const NamedBackend* windowed = FindWindowed(name)) {
        std::string whyNot;
        if (auto backend = windowed->create(whyNot)) {
            return framework::RunApp(app, *backend, argc, argv);
        }
        std::cerr << ProgramName(app, argc, argv) << ": " << whyNot << std::endl;
        return 1;
    }
    // An empty name gets here only when the table has no entries.
    if (name.empty()) {
        std::cerr << ProgramName(app, argc, argv)
                  << ": no display backend built; set TAVIK_UI=script" << std::endl;
        return 1;
    }
    std::string names;
    for (const NamedBackend& backend : WindowedBackends()) {
        names += std::string(backend.name) + ", ";
    }
    // Turns the last separator into a word: "win32, wx, " becomes "win32, wx or ", and "script"
    // follows. With no entries the string stays empty.
    if (names.size() > 2) {
        names.replace(names.size() - 2, 2, " or ");
    }
    std::cerr << ProgramName(app, argc, argv) << ": unknown TAVIK_UI \"" << name << "\"; use "
              << names << "script" << std::endl;
    return 1;
}

}  // namespace tavik::ui

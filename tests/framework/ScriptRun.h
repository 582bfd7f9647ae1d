#pragma once

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

#include "framework/Ui.h"
#include "framework/backends/script/ScriptBackend.h"

struct ScriptRun {
    std::string out;
    int result = 0;
};

// Runs body under the script backend fed with script; a refused command throws
// tavik::ui::ScriptFailure.
inline ScriptRun RunScript(const std::string& script, const std::function<int()>& body,
                           tavik::ui::ScriptBackend* backend = nullptr) {
    std::istringstream input(script);
    std::ostringstream out;
    std::ostringstream err;
    tavik::ui::ScriptBackend own(input, out, err, tavik::ui::ScriptBackend::OnError::Throw);
    ScriptRun run;
    {
        tavik::framework::Ui ui(backend != nullptr ? *backend : own);
        run.result = body();
    }
    run.out = out.str();
    return run;
}

// The transcript's window lines, and of the dumps only the lines of the controls named.
inline std::string Only(const std::string& transcript, std::initializer_list<int> ids) {
    std::istringstream lines(transcript);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        bool keep = line.starts_with("dialog ") || line.starts_with("msgbox ") ||
                    line.starts_with("window ");
        for (const int id : ids) {
            keep = keep || line.starts_with(std::to_string(id) + ' ');
        }
        if (keep) {
            kept += line + '\n';
        }
    }
    return kept;
}

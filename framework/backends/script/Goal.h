#pragma once

#include <chrono>
#include <string>

#include "framework/backends/script/ScriptCommand.h"

namespace tavik::ui {

// An `expect` command of the script's line `line` being waited for, until its deadline.
struct Goal {
    using Clock = std::chrono::steady_clock;

    Goal(const Command& expect, int scriptLine, Clock::time_point now);

    // Why the script fails once the deadline has passed with the expectation unmet.
    std::string TimeOutMessage() const;

    Command command;
    int line = 0;
    Clock::time_point deadline;
};

}  // namespace tavik::ui

/*
 * Turns an expect command into a deadline on the steady clock, and words the failure for when that
 * deadline passes.
 */
#include "framework/backends/script/Goal.h"

#include "framework/backends/script/Transcript.h"

namespace tavik::ui {

// The cast is explicit because fractional seconds, such as 0.5, do not convert implicitly to whole
// clock ticks.
Goal::Goal(const Command& expect, int scriptLine, Clock::time_point now)
    : command(expect),
      line(scriptLine),
      deadline(now + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(expect.seconds))) {}

std::string Goal::TimeOutMessage() const {
    std::string why;
    switch (command.verb) {
        case Verb::ExpectMessageBox:
            why = "no message box came";
            break;
        case Verb::ExpectDialog:
            why = "dialog " + std::to_string(command.id) + " did not come";
            break;
        // Only ExpectEnd is left here, since both backends make goals from expect commands alone.
        default:
            why = "dialog " + std::to_string(command.id) + " did not end";
            break;
    }
    return "line " + std::to_string(line) + ": " + Excerpt(command.source) + ": " + why +
           " within " + Seconds(command.seconds) + " s";
}

}  // namespace tavik::ui

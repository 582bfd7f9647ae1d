#pragma once
// A script for the script backend that looks at the screen before each line, so one script
// walks whatever windows a fuzzed drive brings up: on each dialog it dumps the controls,
// lets one timer round pass, runs the steps given for that dialog, then closes it; each
// message box gets its last button.

#include <cstdint>
#include <functional>
#include <map>
#include <streambuf>
#include <string>
#include <vector>

#include "framework/Window.h"

namespace tavik::fuzz {

class AutoPilot : public std::streambuf {
  public:
    // Script lines for a dialog that has just come on top, after its dump and tick.
    using Steps = std::function<std::vector<std::string>(framework::DialogState&)>;

    explicit AutoPilot(Steps steps) : steps_(std::move(steps)) {}

    // A script text: quoted, with the backend's escapes.
    static std::string Quote(const std::string& text);
    // A step ("click ID ...", "type ID ...") that runs only if its control is enabled when
    // its turn comes: a plan is made when the dialog comes on top, before its earlier steps
    // have changed it.
    static std::string IfEnabled(const std::string& step);

  protected:
    int_type underflow() override;

  private:
    std::string NextLine();

    static constexpr int kPatience = 20;

    Steps steps_;
    int stuck_ = 0;
    std::map<std::uint64_t, std::vector<std::string>> plans_;  // by window serial
    std::string current_;
};

}  // namespace tavik::fuzz

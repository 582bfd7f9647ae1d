#pragma once

#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

// Script lines served to the script backend one at a time, so that a line "#! NAME" runs
// hook NAME at the moment the backend reads it: after every command above it, on the
// user-interface thread, before the command below it. The backend skips the line itself
// as a comment.
class HookedScript : public std::streambuf {
  public:
    using Hooks = std::map<std::string, std::function<void()>>;

    HookedScript(const std::string& script, Hooks hooks)
        : lines_(script), hooks_(std::move(hooks)) {}

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        std::string line;
        if (!std::getline(lines_, line)) {
            return traits_type::eof();
        }
        if (line.starts_with("#! ")) {
            const auto hook = hooks_.find(line.substr(3));
            if (hook == hooks_.end()) {
                throw std::logic_error("no hook " + line.substr(3));
            }
            hook->second();
        }
        current_ = line + '\n';
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::istringstream lines_;
    Hooks hooks_;
    std::string current_;
};

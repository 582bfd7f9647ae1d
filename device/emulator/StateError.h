#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tavik {

// A drive's state cannot be had: its file is corrupt, it is missing, or the disk failed.
// code() is the error code the library reports for it.
class StateError : public std::runtime_error {
  public:
    StateError(std::uint32_t code, const std::string& what)
        : std::runtime_error(what), code_(code) {}
    std::uint32_t code() const { return code_; }

  private:
    std::uint32_t code_;
};

}  // namespace tavik

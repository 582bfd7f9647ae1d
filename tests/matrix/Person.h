#pragma once
// The user of a road, as a script the backend reads line by line: on each dialog that
// comes up, that dialog's next visit of the road, command by command; every message box
// answered with OK (Yes on a yes/no box); a dialog whose steps are done is closed; one
// without a close box is waited for until it shows its box and ends. A hook runs when a
// given visit begins.

#include <cstdint>
#include <functional>
#include <map>
#include <streambuf>
#include <string>
#include <vector>

namespace matrix {

class Person : public std::streambuf {
  public:
    using Visits = std::map<int, std::vector<std::vector<std::string>>>;

    // onVisit(id, n) runs as visit n (from 1) of dialog id begins, before its first step.
    Person(Visits visits, std::function<void(int id, int visit)> onVisit)
        : visits_(std::move(visits)), onVisit_(std::move(onVisit)) {}

  protected:
    int_type underflow() override;

  private:
    std::string Next();

    struct Plan {
        std::vector<std::string> steps;
        std::size_t next = 0;
    };
    Visits visits_;
    std::function<void(int, int)> onVisit_;
    std::map<int, int> seen_;              // visits so far, by dialog id
    std::map<std::uint64_t, Plan> plans_;  // by window serial
    int idle_ = 0;
    std::string line_;
};

}  // namespace matrix

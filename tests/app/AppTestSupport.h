#pragma once
// Drives, program copies and running programs for the tests of the start-up and its
// dialogs.

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "RunProgram.h"
#include "TempBay.h"
#include "device/TAVIKctrl.h"

// How a test drive is set up: a normal area, a secure area and the tool area, the key of
// the drive's own, the passwords (a second one makes it a two-password drive), the trials
// of the final password, the erase period and the hint byte. The clock is set from the PC.
struct DriveSetup {
    std::u16string first = u"secret";
    std::u16string second{};
    std::uint32_t trials = 0;
    std::uint32_t erasePeriod = 0;
    std::uint8_t hint = 0;
    bool lock = true;  // logged out at the end, as a drive is when it is plugged in
};

// Sets up the index-th attached drive through the library, as a first setup would.
void SetUpDrive(std::uint32_t index, const DriveSetup& setup);

// tavik-bay show N without the counter that moves with the clock: what a test compares
// before and after to see that nothing happened to the drive.
std::string Snapshot(const TempBay& bay, int drive);

// A folder of its own holding a copy of TavikApp and the library, so that what stands
// beside the program (TavikRestart) is the test's choice.
class ProgramCopy {
  public:
    ProgramCopy();
    ~ProgramCopy();
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    std::string App() const { return (folder_ / ProgramFile("TavikApp")).string(); }
    const std::filesystem::path& Folder() const { return folder_; }
    // A TavikRestart that leaves "restart-ran" beside it; executable or not.
    void AddRestart(bool executable);
    // The built TavikRestart.
    void AddBuiltRestart();

  private:
    std::filesystem::path folder_;
};

// A program started with the script backend reading its standard input, so that a test
// can act on the drive between what it types.
class LiveProgram {
  public:
    LiveProgram(const TempBay& bay, const std::string& path, const std::vector<std::string>& args,
                const std::string& lang = "en_US.UTF-8");
    ~LiveProgram();
    LiveProgram(const LiveProgram&) = delete;
    LiveProgram& operator=(const LiveProgram&) = delete;

    // Reads the transcript until a line equal to `line` (within the time given), looking
    // only past the line the last call found; false when the program and every program
    // it started (which share its output) ended, or the time ran out first.
    bool WaitFor(const std::string& line,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20));
    void Send(const std::string& commands);
    // Ends the input and waits: the whole transcript, standard error and exit status.
    ProgramResult Finish();

  private:
    // Appends what the program wrote next to the transcript; false when it and every
    // program it started ended, or the deadline passed first.
    bool ReadMore(std::chrono::steady_clock::time_point deadline);

#ifdef _WIN32
    // Handles of the process and of our ends of its input and output.
    void* process_ = nullptr;
    void* input_ = nullptr;
    void* output_ = nullptr;
#else
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
#endif
    std::filesystem::path errFile_;
    std::string out_;
    std::size_t searched_ = 0;
};

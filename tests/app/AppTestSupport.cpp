#include "AppTestSupport.h"

#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "auth/PasswordDigest.h"
#include "device/Records.h"
#include "tests/support/Portable.h"

namespace {

// Turns a library call's false result into an exception naming the step. The error record is
// fetched at once, before another call is made on the handle.
void Check(bool ok, DeviceHandle handle, const char* what) {
    if (ok) {
        return;
    }
    tavik::ErrorInfo error;
    TAVIK_GetErrorInfo(handle, error.data());
    throw std::runtime_error(std::string(what) + " failed: code " + std::to_string(error.Code()) +
                             " sense " + std::to_string(error.SenseKey()) + "-" +
                             std::to_string(error.Asc()) + "-" + std::to_string(error.Ascq()));
}

PasswordDigest Digest(const std::u16string& password) {
    PasswordDigest digest{};
    ComputePasswordDigest(password, digest.data());
    return digest;
}

tavik::AreaEntry Area(std::uint8_t type, std::uint8_t flags, std::uint64_t start,
                      std::uint64_t size) {
    tavik::AreaEntry entry;
    entry.SetType(type);
    entry.SetFlags(flags);
    entry.SetStart(start);
    entry.SetSize(size);
    return entry;
}

std::filesystem::path MakeTempFolder(const char* stem) {
    return tavik::test::MakeTempFolder(stem);
}

}  // namespace

void SetUpDrive(std::uint32_t index, const DriveSetup& setup) {
    using namespace tavik;
    if (TAVIK_SearchDevices() <= index) {
        throw std::runtime_error("no drive at that index");
    }
    const DeviceHandle h = TAVIK_GetDeviceHandle(index);
    constexpr std::uint64_t kMb = 2048;
    AreaInfos table;
    table.SetEntry(0, Area(kAreaTypeNormal, kAreaFlagInUse | kAreaFlagFirstSetup, 0, 100 * kMb));
    table.SetEntry(1, Area(kAreaTypeSecure, kAreaFlagInUse | kAreaFlagFirstSetup | kAreaFlagSecure,
                           100 * kMb, 200 * kMb));
    table.SetEntry(2,
                   Area(kAreaTypeNormal, kAreaFlagInUse | kAreaFlagFirstSetup, 300 * kMb, 40960));
    Check(TAVIK_SetAreaInfos(h, table.Entries(), 3 * AreaEntry::kSize, 0), h, "SetAreaInfos");
    Check(TAVIK_SetEncryptionInfo(h, nullptr, 1, 0), h, "SetEncryptionInfo");
    if (setup.second.empty()) {
        const PasswordDigest first = Digest(setup.first);
        Check(TAVIK_SetAuthInfo_L1(h, first.data(), 1, 0, setup.trials, 0, 0, 0), h,
              "SetAuthInfo_L1");
    } else {
        const PasswordDigest first = Digest(setup.first);
        const PasswordDigest second = Digest(setup.second);
        Check(TAVIK_SetAuthInfo_L1(h, second.data(), 1, 0, setup.trials, 0, 0, 0), h,
              "SetAuthInfo_L1");
        Check(TAVIK_SetAuthInfo_L2(h, first.data(), second.data(), 1, 0, 0, 0, 0, 0), h,
              "SetAuthInfo_L2");
    }
    Check(TAVIK_SetErasePeriod(h, setup.erasePeriod), h, "SetErasePeriod");
    Check(TAVIK_SetIdleLockPeriod(h, 0), h, "SetIdleLockPeriod");
    const FormatParams params = FormatParams::Make(2, 40960, "TAVIK TOOL");
    Check(TAVIK_FormatArea(h, params.data()), h, "FormatArea");
    TAVIK_FormattingArea_Close(h);
    const std::uint8_t hint = setup.hint;
    Check(TAVIK_WriteHintData(h, HintData::kAddress, &hint, 1, 0), h, "WriteHintData");
    const std::tm utc = tavik::test::UtcFields(tavik::test::Now());
    ClockRecord clock;
    clock.Set(static_cast<std::uint16_t>(utc.tm_year + 1900),
              static_cast<std::uint8_t>(utc.tm_mon + 1), static_cast<std::uint8_t>(utc.tm_mday),
              static_cast<std::uint8_t>(utc.tm_hour), static_cast<std::uint8_t>(utc.tm_min),
              static_cast<std::uint8_t>(utc.tm_sec));
    Check(TAVIK_SetCurrentTime(h, clock.data(), ClockRecord::kSize), h, "SetCurrentTime");
    if (setup.lock) {
        TAVIK_Logout(h);
    }
}

std::string Snapshot(const TempBay& bay, int drive) {
    std::istringstream lines(bay.Bay({"show", std::to_string(drive)}).out);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        // The elapsed line changes with the clock alone and would make two snapshots of an
        // untouched drive differ.
        if (!line.starts_with("elapsed=")) {
            kept += line + '\n';
        }
    }
    return kept;
}

ProgramCopy::ProgramCopy() : folder_(MakeTempFolder("tavik-app")) {
    for (const std::string& file : {ProgramFile("TavikApp"), std::string(kLibraryFile)}) {
        std::filesystem::copy_file(BinDir() / file, folder_ / file);
    }
}

ProgramCopy::~ProgramCopy() {
    // A destructor must not throw, so a folder that cannot be removed is left behind without
    // failing the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void ProgramCopy::AddRestart(bool executable) {
    const std::filesystem::path restart = folder_ / ProgramFile("TavikRestart");
    // The temporary stream closes at the end of this statement, so the script is completely
    // written before its permissions change.
    std::ofstream(restart) << "#!/bin/sh\ntouch \"$(dirname \"$0\")/restart-ran\"\n";
    using std::filesystem::perms;
    // Replaces the whole mode: with owner_read the file exists but can be neither run nor written.
    std::filesystem::permissions(restart, executable ? perms::owner_all : perms::owner_read);
}

void ProgramCopy::AddBuiltRestart() {
    std::filesystem::copy_file(BinDir() / ProgramFile("TavikRestart"),
                               folder_ / ProgramFile("TavikRestart"));
}

bool LiveProgram::WaitFor(const std::string& line, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        // Searches what has already been read before reading more, and takes complete lines only;
        // a partial one waits for its newline. With "a\nb\n" and a search for "b", "a" is passed
        // over and searched_ ends at 4. Lines passed over are not looked at again.
        for (std::size_t end; (end = out_.find('\n', searched_)) != std::string::npos;) {
            const bool found = out_.compare(searched_, end - searched_, line) == 0;
            searched_ = end + 1;
            if (found) {
                return true;
            }
        }
    } while (ReadMore(deadline));
    return false;
}

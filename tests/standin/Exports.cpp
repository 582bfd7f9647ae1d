// The device-control library's functions, declared here from the interface alone: 32-bit
// values, the callee removing the arguments. Each call reads the drive's file, acts,
// writes the file back when the drive changed, and appends one line to the call log:
// the function, its arguments (records in hex), and "-> " its result.

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <mutex>
#include <string>

#include "Drive.h"

using namespace standin;
using Handle = std::uint32_t;
using Byte = std::uint8_t;

namespace {

// The library is called from two threads at once (a clock tick and a setup's worker).
std::mutex& CallLock() {
    static std::mutex lock;
    return lock;
}

// The last failure in this process, for TAVIK_GetErrorInfo.
Sense& LastFailure() {
    static Sense last;
    return last;
}

std::filesystem::path Variable(const wchar_t* name) {
    wchar_t value[MAX_PATH * 2];
    const DWORD size = ::GetEnvironmentVariableW(name, value, MAX_PATH * 2);
    return size > 0 && size < MAX_PATH * 2 ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path DriveFile() {
    return Variable(L"TAVIK_STANDIN_DRIVE");
}

void Log(const std::string& line) {
    const std::filesystem::path file = Variable(L"TAVIK_STANDIN_LOG");
    if (!file.empty()) {
        std::ofstream(file, std::ios::app | std::ios::binary) << line << '\n';
    }
}

std::string Args(std::initializer_list<std::string> args) {
    std::string text;
    for (const std::string& arg : args) {
        text += ' ' + arg;
    }
    return text;
}

std::string N(std::uint32_t value) {
    return std::to_string(value);
}

std::string Record(const Byte* record, std::size_t size) {
    return record == nullptr ? "none" : Hex(record, size);
}

std::string Failure(const Sense& sense) {
    if (sense.code != 0) {
        return "0 error " + std::to_string(sense.code);
    }
    const Byte bytes[] = {sense.key, sense.asc, sense.ascq};
    const std::string hex = Hex(bytes, 3);
    return "0 sense " + hex.substr(0, 2) + "-" + hex.substr(2, 2) + "-" + hex.substr(4, 2);
}

constexpr Sense kNoDrive{2};
constexpr Sense kNoSuchHandle{6};
constexpr Sense kInside{31};

// The drive as its file holds it, for a handle it gave out; nullopt with the reason when
// there is none.
std::optional<DriveState> Open(Handle handle, Sense& why) {
    std::optional<DriveState> drive = ReadDrive(DriveFile());
    if (!drive) {
        why = kNoDrive;
    } else if (handle == 0 || handle > drive->attachment) {
        why = kNoSuchHandle;
        drive.reset();
    }
    return drive;
}

// One flag call: the drive's answer, logged after `call`.
template <class Action>
std::uint32_t Flag(const std::string& call, Handle handle, Action action) {
    const std::lock_guard hold(CallLock());
    Outcome outcome;
    try {
        Sense why;
        if (std::optional<DriveState> drive = Open(handle, why)) {
            const std::string before = DriveText(*drive);
            outcome = action(*drive);
            if (!outcome && DriveText(*drive) != before && !WriteDrive(DriveFile(), *drive)) {
                outcome = kInside;
            }
        } else {
            outcome = why;
        }
    } catch (const std::exception&) {
        outcome = kInside;
    }
    if (outcome) {
        LastFailure() = *outcome;
    }
    Log(call + " -> " + (outcome ? Failure(*outcome) : "1"));
    return outcome ? 0 : 1;
}

// A call whose result is a value, not a flag; 0 when there is no drive.
template <class Query>
std::uint32_t Value(const std::string& call, Handle handle, Query query) {
    const std::lock_guard hold(CallLock());
    std::uint32_t value = 0;
    try {
        Sense why;
        if (const std::optional<DriveState> drive = Open(handle, why)) {
            value = query(*drive);
        } else {
            LastFailure() = why;
        }
    } catch (const std::exception&) {
        LastFailure() = kInside;
    }
    Log(call + " -> " + N(value));
    return value;
}

}  // namespace

extern "C" {

std::uint32_t WINAPI TAVIK_SearchDevices() {
    const std::lock_guard hold(CallLock());
    const std::uint32_t count = ReadDrive(DriveFile()) ? 1 : 0;
    Log("TAVIK_SearchDevices -> " + N(count));
    return count;
}

Handle WINAPI TAVIK_GetDeviceHandle(std::uint32_t index) {
    const std::lock_guard hold(CallLock());
    const std::optional<DriveState> drive = ReadDrive(DriveFile());
    const Handle handle = drive && index == 0 ? drive->attachment : 0;
    Log("TAVIK_GetDeviceHandle" + Args({N(index)}) + " -> " + N(handle));
    return handle;
}

std::uint32_t WINAPI TAVIK_IsExistDevice(Handle h) {
    return Value("TAVIK_IsExistDevice" + Args({N(h)}), h,
                 [&](const DriveState& d) { return h == d.attachment ? 1u : 0u; });
}

std::uint32_t WINAPI TAVIK_CloseDevice(Handle h) {
    return Flag("TAVIK_CloseDevice" + Args({N(h)}), h, [](DriveState&) { return Outcome(); });
}

std::uint32_t WINAPI TAVIK_ReconnectDevice(Handle h) {
    return Flag("TAVIK_ReconnectDevice" + Args({N(h)}), h, [](DriveState& d) {
        Reconnect(d);
        return Outcome();
    });
}

std::uint32_t WINAPI TAVIK_GetLogicalDrives(Handle h) {
    return Value("TAVIK_GetLogicalDrives" + Args({N(h)}), h, LogicalDrives);
}

std::uint32_t WINAPI TAVIK_GetErrorInfo(Handle h, Byte* info) {
    const std::lock_guard hold(CallLock());
    const Sense& last = LastFailure();
    std::memset(info, 0, 8);
    PutLittle(info, 4, last.code);
    info[4] = last.key;
    info[5] = last.asc;
    info[6] = last.ascq;
    Log("TAVIK_GetErrorInfo" + Args({N(h)}) + " -> " + Hex(info, 8));
    return 1;
}

std::uint32_t WINAPI TAVIK_GetDeviceStatus(Handle h, Byte* status, std::uint32_t size) {
    return Flag("TAVIK_GetDeviceStatus" + Args({N(h), N(size)}), h,
                [&](DriveState& d) { return GetDeviceStatus(d, status, size); });
}

std::uint32_t WINAPI TAVIK_GetTimeStatus(Handle h, Byte* status, std::uint32_t size,
                                         std::uint32_t zero) {
    return Flag("TAVIK_GetTimeStatus" + Args({N(h), N(size), N(zero)}), h,
                [&](DriveState& d) { return GetTimeStatus(d, status, size); });
}

std::uint32_t WINAPI TAVIK_SetCurrentTime(Handle h, const Byte* clock, std::uint32_t size) {
    return Flag("TAVIK_SetCurrentTime" + Args({N(h), Record(clock, size), N(size)}), h,
                [&](DriveState& d) { return SetCurrentTime(d, clock, size); });
}

std::uint32_t WINAPI TAVIK_Authenticate(Handle h, std::uint32_t stage, const Byte* digest) {
    return Flag("TAVIK_Authenticate" + Args({N(h), N(stage), Record(digest, 32)}), h,
                [&](DriveState& d) { return Authenticate(d, stage, digest); });
}

std::uint32_t WINAPI TAVIK_Logout(Handle h) {
    return Flag("TAVIK_Logout" + Args({N(h)}), h, [](DriveState& d) { return Logout(d); });
}

std::uint32_t WINAPI TAVIK_SetAuthInfo_L1(Handle h, const Byte* digest, std::uint32_t a,
                                          std::uint32_t b, std::uint32_t trials, std::uint32_t c,
                                          std::uint32_t e, std::uint32_t f) {
    return Flag("TAVIK_SetAuthInfo_L1" +
                    Args({N(h), Record(digest, 32), N(a), N(b), N(trials), N(c), N(e), N(f)}),
                h, [&](DriveState& d) { return SetAuthInfoL1(d, digest, trials); });
}

std::uint32_t WINAPI TAVIK_SetAuthInfo_L2(Handle h, const Byte* first, const Byte* second,
                                          std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                          std::uint32_t e, std::uint32_t f, std::uint32_t g) {
    return Flag("TAVIK_SetAuthInfo_L2" + Args({N(h), Record(first, 32), Record(second, 32), N(a),
                                               N(b), N(c), N(e), N(f), N(g)}),
                h, [&](DriveState& d) { return SetAuthInfoL2(d, first, second); });
}

std::uint32_t WINAPI TAVIK_ChangeAuthInfo_L1(Handle h, const Byte* fresh, const Byte* current,
                                             std::uint32_t a, std::uint32_t b, std::uint32_t trials,
                                             std::uint32_t c, std::uint32_t e, std::uint32_t f) {
    return Flag("TAVIK_ChangeAuthInfo_L1" + Args({N(h), Record(fresh, 32), Record(current, 32),
                                                  N(a), N(b), N(trials), N(c), N(e), N(f)}),
                h, [&](DriveState& d) { return ChangeAuthInfoL1(d, fresh, current, trials); });
}

std::uint32_t WINAPI TAVIK_ChangeAuthInfo_L2(Handle h, const Byte* fresh, const Byte* current,
                                             const Byte* second, std::uint32_t a, std::uint32_t b,
                                             std::uint32_t c, std::uint32_t e, std::uint32_t f,
                                             std::uint32_t g) {
    return Flag(
        "TAVIK_ChangeAuthInfo_L2" + Args({N(h), Record(fresh, 32), Record(current, 32),
                                          Record(second, 32), N(a), N(b), N(c), N(e), N(f), N(g)}),
        h, [&](DriveState& d) { return ChangeAuthInfoL2(d, fresh, current, second); });
}

std::uint32_t WINAPI TAVIK_SetEncryptionInfo(Handle h, const Byte* key, std::uint32_t a,
                                             std::uint32_t b) {
    return Flag("TAVIK_SetEncryptionInfo" + Args({N(h), Record(key, 64), N(a), N(b)}), h,
                [&](DriveState& d) { return SetEncryptionInfo(d, key); });
}

std::uint32_t WINAPI TAVIK_ClearEncryptionInfo(Handle h, std::uint32_t a, std::uint32_t b) {
    return Flag("TAVIK_ClearEncryptionInfo" + Args({N(h), N(a), N(b)}), h,
                [](DriveState& d) { return ClearEncryptionInfo(d); });
}

std::uint32_t WINAPI TAVIK_SetErasePeriod(Handle h, std::uint32_t seconds) {
    return Flag("TAVIK_SetErasePeriod" + Args({N(h), N(seconds)}), h,
                [&](DriveState& d) { return SetErasePeriod(d, seconds); });
}

std::uint32_t WINAPI TAVIK_SetIdleLockPeriod(Handle h, std::uint32_t seconds) {
    return Flag("TAVIK_SetIdleLockPeriod" + Args({N(h), N(seconds)}), h,
                [&](DriveState& d) { return SetIdleLockPeriod(d, seconds); });
}

std::uint32_t WINAPI TAVIK_GetAreaInfos(Handle h, Byte* table, std::uint32_t size) {
    return Flag("TAVIK_GetAreaInfos" + Args({N(h), N(size)}), h,
                [&](DriveState& d) { return GetAreaInfos(d, table, size); });
}

std::uint32_t WINAPI TAVIK_SetAreaInfos(Handle h, const Byte* entries, std::uint32_t size,
                                        std::uint32_t zero) {
    return Flag("TAVIK_SetAreaInfos" + Args({N(h), Record(entries, size), N(size), N(zero)}), h,
                [&](DriveState& d) { return SetAreaInfos(d, entries, size); });
}

std::uint32_t WINAPI TAVIK_ResetAreaInfos(Handle h, std::uint32_t a, std::uint32_t b) {
    return Flag("TAVIK_ResetAreaInfos" + Args({N(h), N(a), N(b)}), h,
                [](DriveState& d) { return ResetAreaInfos(d); });
}

std::uint32_t WINAPI TAVIK_FormatArea(Handle h, const Byte* params) {
    return Flag("TAVIK_FormatArea" + Args({N(h), Record(params, 56)}), h,
                [&](DriveState& d) { return FormatArea(d, params); });
}

std::uint32_t WINAPI TAVIK_FormattingArea_Close(Handle h) {
    return Flag("TAVIK_FormattingArea_Close" + Args({N(h)}), h,
                [](DriveState&) { return Outcome(); });
}

std::uint32_t WINAPI TAVIK_ReadHintData(Handle h, std::uint32_t address, Byte* hint,
                                        std::uint32_t size, std::uint32_t zero) {
    return Flag("TAVIK_ReadHintData" + Args({N(h), N(address), N(size), N(zero)}), h,
                [&](DriveState& d) { return ReadHint(d, address, hint, size); });
}

std::uint32_t WINAPI TAVIK_WriteHintData(Handle h, std::uint32_t address, const Byte* hint,
                                         std::uint32_t size, std::uint32_t one) {
    return Flag(
        "TAVIK_WriteHintData" + Args({N(h), N(address), Record(hint, size), N(size), N(one)}), h,
        [&](DriveState& d) { return WriteHint(d, address, hint, size); });
}

}  // extern "C"

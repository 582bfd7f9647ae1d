// Every library function that takes a handle: what a caller sees on a handle never
// issued, on a drive that left, with a fault injected, and with bad arguments.
#include <functional>
#include <vector>

#include "tests/device/BayFixture.h"

namespace tavik::test {
namespace {

// Calls the library's C functions on drives in the fixture's bay and checks both the return value
// and the error a call leaves on its handle. HandleCalls pairs functions with ready-made lambdas,
// and three tests sweep that list under one condition each: an unknown handle, an unplugged drive,
// an injected fault. The other tests aim at single functions. Change and StateOf work on the
// drive's stored state without going through a handle, which is how a test unplugs a drive or
// plants a fault and then sees what the calls left behind.
struct Call {
    Function function;
    std::function<std::uint32_t(DeviceHandle)> invoke;
};

// Each call with arguments a caller would pass.
std::vector<Call> HandleCalls() {
    // The records are static because the lambdas outlive this function: they capture nothing and
    // name these objects directly. Each call of HandleCalls shares the same buffers, so the list
    // does not suit several threads.
    static DeviceStatus status;
    static TimeStatus times;
    static ClockRecord clock = [] {
        ClockRecord c;
        c.Set(2013, 7, 5, 14, 3, 9);
        return c;
    }();
    static AreaInfos areas;
    static const Digest digest = DigestOf("pw");
    static const FormatParams params = FormatParams::Make(0, 40960, "TAVIK TOOL");
    static HintData hint;
    // The list holds 24 of the 27 functions. Searching and asking for a handle take none, and
    // reading the error record is checked apart in FaultsWithoutAHandle. A new library function
    // with a handle belongs here, or the three sweeps pass without it.
    return {
        {Function::kIsExistDevice, [](DeviceHandle h) { return TAVIK_IsExistDevice(h); }},
        {Function::kCloseDevice, [](DeviceHandle h) { return TAVIK_CloseDevice(h); }},
        {Function::kReconnectDevice, [](DeviceHandle h) { return TAVIK_ReconnectDevice(h); }},
        {Function::kGetLogicalDrives, [](DeviceHandle h) { return TAVIK_GetLogicalDrives(h); }},
        {Function::kGetDeviceStatus,
         [](DeviceHandle h) { return TAVIK_GetDeviceStatus(h, status.data(), 36); }},
        {Function::kGetTimeStatus,
         [](DeviceHandle h) { return TAVIK_GetTimeStatus(h, times.data(), 28, 0); }},
        {Function::kSetCurrentTime,
         [](DeviceHandle h) { return TAVIK_SetCurrentTime(h, clock.data(), 7); }},
        {Function::kAuthenticate,
         [](DeviceHandle h) { return TAVIK_Authenticate(h, 0, digest.data()); }},
        {Function::kLogout, [](DeviceHandle h) { return TAVIK_Logout(h); }},
        {Function::kSetAuthInfo_L1,
         [](DeviceHandle h) { return TAVIK_SetAuthInfo_L1(h, digest.data(), 1, 0, 0, 0, 0, 0); }},
        {Function::kSetAuthInfo_L2,
         [](DeviceHandle h) {
             return TAVIK_SetAuthInfo_L2(h, digest.data(), digest.data(), 1, 0, 0, 0, 0, 0);
         }},
        {Function::kChangeAuthInfo_L1,
         [](DeviceHandle h) {
             return TAVIK_ChangeAuthInfo_L1(h, digest.data(), digest.data(), 1, 0, 0, 0, 0, 0);
         }},
        {Function::kChangeAuthInfo_L2,
         [](DeviceHandle h) {
             // The order is new 1st password, current 1st, then current 2nd. One digest can serve
             // for all three because the sweeps only look at calls that fail.
             return TAVIK_ChangeAuthInfo_L2(h, digest.data(), digest.data(), digest.data(), 1, 0, 0,
                                            0, 0, 0);
         }},
        {Function::kSetEncryptionInfo,
         [](DeviceHandle h) { return TAVIK_SetEncryptionInfo(h, nullptr, 1, 0); }},
        {Function::kClearEncryptionInfo,
         [](DeviceHandle h) { return TAVIK_ClearEncryptionInfo(h, 1, 0); }},
        {Function::kSetErasePeriod, [](DeviceHandle h) { return TAVIK_SetErasePeriod(h, 60); }},
        {Function::kSetIdleLockPeriod,
         [](DeviceHandle h) { return TAVIK_SetIdleLockPeriod(h, 60); }},
        {Function::kGetAreaInfos,
         [](DeviceHandle h) { return TAVIK_GetAreaInfos(h, areas.data(), 512); }},
        {Function::kSetAreaInfos,
         [](DeviceHandle h) {
             AreaInfos table;
             AreaEntry e;
             e.SetFlags(kAreaFlagInUse);
             e.SetSize(2048);
             table.SetEntry(0, e);
             // Entries() points past the 12-byte header, and 20 is the size of one entry, so the
             // call sends entry 0 alone.
             return TAVIK_SetAreaInfos(h, table.Entries(), 20, 0);
         }},
        {Function::kResetAreaInfos, [](DeviceHandle h) { return TAVIK_ResetAreaInfos(h, 1, 0); }},
        {Function::kFormatArea, [](DeviceHandle h) { return TAVIK_FormatArea(h, params.data()); }},
        {Function::kFormattingArea_Close,
         [](DeviceHandle h) { return TAVIK_FormattingArea_Close(h); }},
        {Function::kReadHintData,
         [](DeviceHandle h) { return TAVIK_ReadHintData(h, 4095, hint.data(), 1, 0); }},
        {Function::kWriteHintData,
         [](DeviceHandle h) { return TAVIK_WriteHintData(h, 4095, hint.data(), 1, 1); }},
    };
}

using LibraryTest = BayTest;

TEST_F(LibraryTest, AHandleNeverIssuedFailsEveryCall) {
    NewDrive();
    // 0 is what a failed TAVIK_GetDeviceHandle returns, so this covers a caller who never checked
    // it. The other value is simply one that no search gave out.
    for (const DeviceHandle bogus : {0u, 0xDEADBEEFu}) {
        for (const Call& call : HandleCalls()) {
            EXPECT_EQ(call.invoke(bogus), 0u) << FunctionName(call.function);
        }
        // Even a handle the library does not know has an error to read back. It is read once after
        // the sweep, so it shows what the last call left.
        EXPECT_EQ(ErrorOf(bogus), kInvalidHandle);
    }
}

TEST_F(LibraryTest, ADriveThatLeftFailsEveryCallAndKeepsItsState) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    Change(n, [](Drive& d) { d.Unplug(); });
    // The copy is taken after the unplugging, so the comparison below shows changes made by the
    // failing calls and not the unplugging itself.
    const DriveState before = StateOf(n);
    for (const Call& call : HandleCalls()) {
        EXPECT_EQ(call.invoke(h), 0u) << FunctionName(call.function);
        EXPECT_EQ(ErrorOf(h), kNotConnected) << FunctionName(call.function);
    }
    EXPECT_EQ(StateOf(n), before);
    // Plugged in again it is another attachment: the old handle stays dead.
    Change(n, [](Drive& d) { d.Plug(); });
    // The drive is back, yet the old handle still fails, so a caller must ask for a new one after
    // a drive returns.
    EXPECT_EQ(TAVIK_IsExistDevice(h), 0u);
    EXPECT_NE(TAVIK_GetDeviceHandle(0), h);
}

TEST_F(LibraryTest, AnInjectedFaultFailsTheNextCallsWithItsErrorThenClears) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    for (const Call& call : HandleCalls()) {
        const std::string name(FunctionName(call.function));
        // The fault is code 0, a sense of 02 3A 00 and a count of 2. Code 0 marks the error as the
        // drive's own, so the sense bytes come through after it.
        Change(n, [&](Drive& d) { d.SetFault({call.function, 0, {0x02, 0x3A, 0x00}, 2}); });
        // Two calls use up the count of 2. Reading the error in between does not touch it, because
        // the fault is bound to the one function named in it.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(call.invoke(h), 0u) << name;
            EXPECT_EQ(ErrorOf(h), (SenseBytes{0, 0x02, 0x3A, 0x00})) << name;
        }
        // An empty list means each failing call took exactly one from the count and the spent
        // fault was removed. A leftover would also disturb the next function's round.
        EXPECT_TRUE(StateOf(n).faults.empty()) << name;
        // Nothing but the fault happened: the drive is as new, still attached.
        EXPECT_EQ(StateOfHandle(h), kDeviceStateNew) << name;
    }
}

TEST_F(LibraryTest, FaultsWithoutAHandle) {
    const unsigned n = NewDrive();
    // With a count of 1 the first search reports no drives and the second finds the one that was
    // there all along.
    Change(n, [](Drive& d) { d.SetFault({Function::kSearchDevices, 5, {}, 1}); });
    EXPECT_EQ(TAVIK_SearchDevices(), 0u);
    EXPECT_EQ(TAVIK_SearchDevices(), 1u);

    Change(n, [](Drive& d) { d.SetFault({Function::kGetDeviceHandle, 5, {}, 1}); });
    EXPECT_EQ(TAVIK_GetDeviceHandle(0), 0u);
    const DeviceHandle h = TAVIK_GetDeviceHandle(0);
    EXPECT_NE(h, 0u);

    // A failing GetErrorInfo leaves the record as the caller filled it.
    EXPECT_EQ(TAVIK_GetDeviceStatus(h, nullptr, 36), 0u);
    // The null status read just before has set this handle's error to kBadArgument, and the end of
    // the test relies on it.
    Change(n, [](Drive& d) { d.SetFault({Function::kGetErrorInfo, 5, {}, 1}); });
    ErrorInfo e;
    // 77 is a marker: if the failing call wrote to the record, the code would no longer read 77.
    e.SetCode(77);
    EXPECT_EQ(TAVIK_GetErrorInfo(h, e.data()), 0u);
    EXPECT_EQ(e.Code(), 77u);
    // The earlier error is still there, so a failed GetErrorInfo neither replaces nor clears what
    // the handle remembers.
    EXPECT_EQ(ErrorOf(h), kBadArgument);
}

TEST_F(LibraryTest, ErrorCodeFaultDefaultsToFive) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    Change(n, [](Drive& d) { d.SetFault({Function::kGetTimeStatus, 5, {}, 1}); });
    TimeStatus t;
    EXPECT_EQ(TAVIK_GetTimeStatus(h, t.data(), 28, 0), 0u);
    // A fault set with an empty sense reports three zero bytes behind its code.
    EXPECT_EQ(ErrorOf(h), (SenseBytes{5, 0, 0, 0}));
    EXPECT_EQ(TAVIK_GetTimeStatus(h, t.data(), 28, 0), 1u);
}

TEST_F(LibraryTest, RecordsOfTheWrongSizeOrMissingAreRefused) {
    NewDrive();
    const DeviceHandle h = Open();
    // 600 bytes is more than the largest record, 512, so a wrong size that got accepted would show
    // up as a failed check and not as a write past the buffer.
    std::array<std::uint8_t, 600> buffer{};
    // The lambdas hold h and buffer by reference, so both must stay alive until the loop is done.
    const std::vector<std::pair<const char*, std::function<std::uint32_t()>>> cases = {
        {"status 35", [&] { return TAVIK_GetDeviceStatus(h, buffer.data(), 35); }},
        {"status 37", [&] { return TAVIK_GetDeviceStatus(h, buffer.data(), 37); }},
        {"status null", [&] { return TAVIK_GetDeviceStatus(h, nullptr, 36); }},
        {"time 27", [&] { return TAVIK_GetTimeStatus(h, buffer.data(), 27, 0); }},
        {"time null", [&] { return TAVIK_GetTimeStatus(h, nullptr, 28, 0); }},
        {"clock 6", [&] { return TAVIK_SetCurrentTime(h, buffer.data(), 6); }},
        {"areas 511", [&] { return TAVIK_GetAreaInfos(h, buffer.data(), 511); }},
        {"areas null", [&] { return TAVIK_GetAreaInfos(h, nullptr, 512); }},
        {"set areas null", [&] { return TAVIK_SetAreaInfos(h, nullptr, 20, 0); }},
        {"digest null", [&] { return TAVIK_Authenticate(h, 0, nullptr); }},
        {"format null", [&] { return TAVIK_FormatArea(h, nullptr); }},
        {"hint null", [&] { return TAVIK_ReadHintData(h, 4095, nullptr, 1, 0); }},
    };
    for (const auto& [name, call] : cases) {
        // The fill is repeated for each case so that a write by one refused call cannot hide in
        // the next. A refused read must leave the first byte at 0xEE.
        buffer.fill(0xEE);
        EXPECT_EQ(call(), 0u) << name;
        EXPECT_EQ(ErrorOf(h), kBadArgument) << name;
        EXPECT_EQ(buffer[0], 0xEE) << name;
    }
    // A null error record can only be answered through the return value, as there is nowhere to
    // put a code.
    EXPECT_EQ(TAVIK_GetErrorInfo(h, nullptr), 0u);
}

TEST_F(LibraryTest, HintAddressAndLengthMustBeTheHintByte) {
    NewDrive();
    const DeviceHandle h = Open();
    HintData hint;
    EXPECT_EQ(TAVIK_ReadHintData(h, 4095, hint.data(), 1, 0), 1u);
    EXPECT_EQ(hint.Value(), 1u) << "a new drive shows the remaining time";
    // A wrong address or length gives kInvalidField, while the null and wrongly sized buffers in
    // the test above give kBadArgument.
    EXPECT_EQ(TAVIK_ReadHintData(h, 4094, hint.data(), 1, 0), 0u);
    EXPECT_EQ(ErrorOf(h), kInvalidField);
    EXPECT_EQ(TAVIK_WriteHintData(h, 4095, hint.data(), 2, 1), 0u);
    EXPECT_EQ(ErrorOf(h), kInvalidField);
    hint.SetValue(0);
    EXPECT_EQ(TAVIK_WriteHintData(h, 4095, hint.data(), 1, 1), 1u);
    // The 9 makes sure the 0 checked below was really read from the drive and is not left over
    // from the value written.
    hint.SetValue(9);
    EXPECT_EQ(TAVIK_ReadHintData(h, 4095, hint.data(), 1, 0), 1u);
    EXPECT_EQ(hint.Value(), 0u);
}

TEST_F(LibraryTest, SearchCountsAttachedDrivesInNumberOrder) {
    EXPECT_EQ(TAVIK_SearchDevices(), 0u);
    EXPECT_EQ(TAVIK_GetDeviceHandle(0), 0u);
    const unsigned a = NewDrive();
    const unsigned b = NewDrive();
    const unsigned c = NewDrive();
    // Taking out the middle drive shows that indexes run over attached drives only: index 1 is now
    // c, and index 2 is past the end.
    Change(b, [](Drive& d) { d.Unplug(); });
    ASSERT_EQ(TAVIK_SearchDevices(), 2u);
    const DeviceHandle first = TAVIK_GetDeviceHandle(0);
    const DeviceHandle second = TAVIK_GetDeviceHandle(1);
    // The identity tells the drives apart, since a handle says nothing about which drive it stands
    // for.
    EXPECT_EQ(Status(first).GetIdentity(), DeviceStatus::Identity(StateOf(a).identity));
    EXPECT_EQ(Status(second).GetIdentity(), DeviceStatus::Identity(StateOf(c).identity));
    EXPECT_EQ(TAVIK_GetDeviceHandle(2), 0u);
    // The same drive asked for again gives the same handle; closing keeps it usable.
    EXPECT_EQ(TAVIK_GetDeviceHandle(0), first);
    EXPECT_EQ(TAVIK_CloseDevice(first), 1u);
    EXPECT_EQ(TAVIK_IsExistDevice(first), 1u);
    // Bit 0 of the mask is A, so E is bit 4, a mask of 16, and F is bit 5, a mask of 32.
    EXPECT_EQ(TAVIK_GetLogicalDrives(first), 1u << ('E' - 'A'));
    EXPECT_EQ(TAVIK_GetLogicalDrives(second), 1u << ('F' - 'A'));
}

TEST_F(LibraryTest, TheBayIsReadFromTheEnvironmentOnEverySearch) {
    NewDrive();
    ASSERT_EQ(TAVIK_SearchDevices(), 1u);
    const DeviceHandle h = TAVIK_GetDeviceHandle(0);
    // The second bay lies beside the first and not inside it, so neither holds the other's
    // folders.
    const std::string other = root().string() + "-other";
    std::filesystem::create_directories(other);
    SetEnv("TAVIK_BAY", other);
    EXPECT_EQ(TAVIK_SearchDevices(), 0u);
    // A handle keeps the bay it was made in.
    EXPECT_EQ(TAVIK_IsExistDevice(h), 1u);
    // The variable is set back before the other folder goes, so it never names a bay that was
    // removed.
    SetEnv("TAVIK_BAY", root().string());
    std::filesystem::remove_all(other);
}

}  // namespace
}  // namespace tavik::test

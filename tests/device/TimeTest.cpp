// The drive's clock, its erase period and idle lock, and re-attaching.
#include <chrono>
#include <thread>

#include "tests/device/BayFixture.h"

namespace tavik::test {
namespace {

// Tests of the drive's counts of time. They don't wait for real seconds: the counters are held
// still in SetUp and Age moves them on by an exact amount, so the expected values can be compared
// exactly and a limit can be tried one second before it and right at it.
class TimeTest : public BayTest {
  protected:
    void SetUp() override {
        BayTest::SetUp();
        StillCounters();
    }
    // Works on the drive's number, not on a handle, so a test can age the drive between two calls
    // on a handle it holds open and see the effect in the next call.
    void Age(unsigned n, std::int64_t seconds) {
        Change(n, [seconds](Drive& d) { d.Age(seconds); });
    }
};

TEST_F(TimeTest, ClockIsInaccurateUntilSetThenRunsInUtc) {
    NewDrive();
    const DeviceHandle h = Open();
    EXPECT_TRUE(Times(h).ClockInaccurate());
    // Cut to whole seconds, since the record has no field for anything smaller.
    const std::int64_t now = WallMillis() / 1000;
    const CalendarTime an_hour_ago = calendar::UtcFields(now - 3600);
    ClockRecord c;
    c.Set(static_cast<std::uint16_t>(an_hour_ago.year), an_hour_ago.month, an_hour_ago.day,
          an_hour_ago.hour, an_hour_ago.minute, an_hour_ago.second);
    ASSERT_EQ(TAVIK_SetCurrentTime(h, c.data(), 7), 1u);
    const TimeStatus t = Times(h);
    EXPECT_FALSE(t.ClockInaccurate());
    const CalendarTime fields{t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), t.Second()};
    // Checked first, so that the conversion below gets only fields that name a real time.
    ASSERT_TRUE(calendar::NamesAnInstant(fields));
    const std::int64_t shown = calendar::UtcSeconds(fields);
    // The drive's clock ran on for however long the calls took, and no more.
    const std::int64_t later = WallMillis() / 1000;
    // The bounds enclose the time the calls took. With now at 1000000 the clock is set to 996400;
    // if the wall clock then reads 1000002, anything from 996400 to 996402 passes.
    EXPECT_GE(shown, now - 3600);
    EXPECT_LE(shown, later - 3600);
}

TEST_F(TimeTest, ClockRecordsThatNameNoInstantAreRefused) {
    NewDrive();
    const DeviceHandle h = Open();
    struct Case {
        std::uint16_t year;
        std::uint8_t month, day, hour, minute, second;
    };
    // Each of the first seven records has a single field out of range for its date, such as 31
    // April, or 29 February in 2013, which is no leap year. The refusal thus belongs to that
    // field. 65535 is the largest year the 16-bit field can hold.
    for (const Case& c :
         {Case{2013, 13, 1, 0, 0, 0}, Case{2013, 0, 1, 0, 0, 0}, Case{2013, 4, 31, 0, 0, 0},
          Case{2013, 2, 29, 0, 0, 0}, Case{2013, 1, 1, 24, 0, 0}, Case{2013, 1, 1, 0, 60, 0},
          Case{2013, 1, 1, 0, 0, 60},
          // Years the drive's clock does not keep.
          Case{0, 1, 1, 0, 0, 0}, Case{10000, 1, 1, 0, 0, 0}, Case{65535, 12, 31, 23, 59, 59}}) {
        ClockRecord r;
        r.Set(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(TAVIK_SetCurrentTime(h, r.data(), 7), 0u);
        EXPECT_EQ(ErrorOf(h), kInvalidParameter);
    }
    // None of the refused records may have set the clock, not even in part.
    EXPECT_TRUE(Times(h).ClockInaccurate());
}

TEST_F(TimeTest, PeriodsAreReportedAndNothingCountsWhileUnlocked) {
    NewDrive();
    const DeviceHandle h = Open();
    FirstSetup(h, "pw", {}, 0, nullptr, 7 * 86400, 600);
    const TimeStatus t = Times(h);
    EXPECT_EQ(t.ErasePeriod(), 7u * 86400);
    EXPECT_EQ(t.IdleLockPeriod(), 600u);
    // The setup leaves the drive unlocked, so the erase period is set but its count has not begun.
    EXPECT_EQ(t.Elapsed(), 0u);
    EXPECT_FALSE(t.Expired());
}

TEST_F(TimeTest, ElapsedRunsWhileLockedAndTheDriveIsLostAtThePeriod) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    FirstSetup(h, "pw", {}, 0, nullptr, 100);
    ASSERT_EQ(TAVIK_Logout(h), 1u);
    Age(n, 40);
    TimeStatus t = Times(h);
    EXPECT_EQ(t.Elapsed(), 40u);
    EXPECT_FALSE(t.Expired());
    // A logout of a locked drive does not start the count again.
    ASSERT_EQ(TAVIK_Logout(h), 1u);
    // 40 + 59 = 99, one second short of the period. Had the second logout started the count again,
    // this would show 59.
    Age(n, 59);
    EXPECT_EQ(Times(h).Elapsed(), 99u);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateFinalStage);
    // Reaching the period is enough to lose the drive; it need not be passed.
    Age(n, 1);
    t = Times(h);
    EXPECT_TRUE(t.Expired());
    EXPECT_EQ(t.Elapsed(), 100u);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateLost);
    EXPECT_EQ(StateOf(n).key.mode, KeyMode::kNone) << "the key is gone from the state file";
    // Even the right password is refused now, and the error says lost, not wrong password.
    EXPECT_EQ(Authenticate(h, 0, "pw"), 0u);
    EXPECT_EQ(ErrorOf(h), kLost);
}

TEST_F(TimeTest, UnlockingStopsTheCount) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    FirstSetup(h, "pw", {}, 0, nullptr, 100);
    ASSERT_EQ(TAVIK_Logout(h), 1u);
    // 90 of the 100 seconds are used up before the unlock. The 1000 that follow would go far past
    // the period if the count still ran.
    Age(n, 90);
    ASSERT_EQ(Authenticate(h, 0, "pw"), 1u);
    Age(n, 1000);
    EXPECT_EQ(Times(h).Elapsed(), 0u);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateUnlocked);
}

TEST_F(TimeTest, EraseKeyRoadLosesTheDriveOneSecondAfterLogout) {
    // Real time runs out the period here; waiting longer than it cannot break the test.
    UnsetEnv("TAVIK_STILL_COUNTERS");
    NewDrive();
    const DeviceHandle h = Open();
    FirstSetup(h, "pw");
    ASSERT_EQ(TAVIK_SetErasePeriod(h, 1), 1u);
    TAVIK_Logout(h);
    TAVIK_ReconnectDevice(h);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    ASSERT_EQ(TAVIK_SearchDevices(), 1u);
    // Taken afresh from the search, because a handle from before a reconnect does not come back to
    // life.
    const DeviceHandle back = TAVIK_GetDeviceHandle(0);
    EXPECT_EQ(StateOfHandle(back), kDeviceStateLost);
    EXPECT_TRUE(Times(back).Expired());
}

// A setup that stopped after the key (the password call failed) leaves a key and no
// password: its erase period still clears it, and Erase Encryption key still works.
TEST_F(TimeTest, TheErasePeriodClearsAKeyThatHasNoPassword) {
    // The setup is sent call by call instead of through FirstSetup, to stop before any password is
    // set.
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    ASSERT_EQ(SendAreas(h, {100}, 0), 1u);
    ASSERT_EQ(TAVIK_SetEncryptionInfo(h, nullptr, 1, 0), 1u);
    ASSERT_EQ(TAVIK_SetErasePeriod(h, 100), 1u);
    Age(n, 500);
    EXPECT_EQ(Times(h).Elapsed(), 0u) << "in use: no count";
    // Without a password the state still reads unlocked, yet the logout starts the count.
    ASSERT_EQ(TAVIK_Logout(h), 1u);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateUnlocked) << "no password to lock with";
    Age(n, 60);
    EXPECT_EQ(Times(h).Elapsed(), 60u);
    // A command opens it again and stops the count.
    ASSERT_EQ(TAVIK_SetIdleLockPeriod(h, 0), 1u);
    Age(n, 60);
    // Had the count gone on, 60 + 60 = 120 would have passed the period of 100 and cleared the
    // key.
    EXPECT_EQ(Times(h).Elapsed(), 0u);
    EXPECT_EQ(StateOf(n).key.mode, KeyMode::kAuto);

    // Erase Encryption key.
    ASSERT_EQ(TAVIK_SetErasePeriod(h, 1), 1u);
    ASSERT_EQ(TAVIK_Logout(h), 1u);
    Age(n, 1);
    const TimeStatus t = Times(h);
    EXPECT_TRUE(t.Expired());
    EXPECT_EQ(StateOf(n).key.mode, KeyMode::kNone);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateUnlocked) << "nothing to lose without passwords";
    EXPECT_FALSE(Status(h).AutoKey());
    // Clear All then finds no key in its way, and a new key starts afresh.
    ASSERT_EQ(TAVIK_SetEncryptionInfo(h, nullptr, 1, 0), 1u);
    EXPECT_FALSE(Times(h).Expired());
    ASSERT_EQ(TAVIK_ClearEncryptionInfo(h, 1, 0), 1u);
    EXPECT_EQ(TAVIK_ResetAreaInfos(h, 1, 0), 1u) << ErrorOf(h);
}

TEST_F(TimeTest, IdleLockLocksAnUnlockedDriveLeftAlone) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    FirstSetup(h, "pw", {}, 0, nullptr, 0, 600);
    Age(n, 599);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateUnlocked);
    // Status reads do not keep it awake; a command does.
    HintData hint;
    ASSERT_EQ(TAVIK_ReadHintData(h, 4095, hint.data(), 1, 0), 1u);
    // 599 + 599 = 1198 is well past the idle lock of 600, so the drive is still open only because
    // the hint read started the idle time again.
    Age(n, 599);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateUnlocked);
    // The state read just above did not start it again: 599 + 1 = 600 locks the drive.
    Age(n, 1);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateFinalStage);
    // One bit for each letter, counted from A: bits 4 and 6, so 16 + 64 = 80. Bit 5, for F:, is
    // missing.
    EXPECT_EQ(TAVIK_GetLogicalDrives(h), 1u << ('E' - 'A') | 1u << ('G' - 'A'))
        << "the secure area's volume is gone";
}

TEST_F(TimeTest, IdleLockAndErasePeriodTogether) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    FirstSetup(h, "pw", {}, 0, nullptr, 1000, 600);
    // One step crosses both events. The idle lock falls at 600, and the erase count starts from
    // that moment, not from the call that notices it, which leaves 400.
    Age(n, 600 + 400);
    EXPECT_EQ(Times(h).Elapsed(), 400u) << "counted from the idle lock";
    // 400 + 600 = 1000, exactly the erase period.
    Age(n, 600);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateLost);
}

TEST_F(TimeTest, IdleLockBeyondSixteenBitsIsRefused) {
    NewDrive();
    const DeviceHandle h = Open();
    EXPECT_EQ(TAVIK_SetIdleLockPeriod(h, 59940), 1u);
    // The first value that needs a 17th bit; cut to 16 bits it would become 0. The refusal must
    // leave the earlier 59940 in place.
    EXPECT_EQ(TAVIK_SetIdleLockPeriod(h, 65536), 0u);
    EXPECT_EQ(ErrorOf(h), kInvalidParameter);
    EXPECT_EQ(Times(h).IdleLockPeriod(), 59940u);
}

TEST_F(TimeTest, ReconnectLeavesAtOnceAndReturnsWithTheSameIdentity) {
    // Long enough that a loaded machine searches before the drive is back.
    SetEnv("TAVIK_RECONNECT_MS", "2000");
    const unsigned other = NewDrive();
    NewDrive();
    // The second drive is the one that reconnects; the first stays attached and is the one drive
    // the next search finds.
    const DeviceHandle h = Open(1);
    FirstSetup(h, "pw");
    const DeviceStatus before = Status(h);
    ASSERT_EQ(TAVIK_ReconnectDevice(h), 1u);
    EXPECT_EQ(TAVIK_IsExistDevice(h), 0u);
    EXPECT_EQ(TAVIK_SearchDevices(), 1u);

    // As the setting worker does: wait, search again, match the identity bytes.
    DeviceHandle back = 0;
    // At most 200 waits of 50 ms, about 10 seconds, against an absence of 2.
    for (int attempt = 0; attempt < 200 && back == 0; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::uint32_t count = TAVIK_SearchDevices();
        for (std::uint32_t i = 0; i < count; ++i) {
            const DeviceHandle candidate = TAVIK_GetDeviceHandle(i);
            DeviceStatus s;
            // An index says nothing about which drive it is, so the identity decides, and it is
            // compared only once the status call has filled the buffer.
            if (TAVIK_GetDeviceStatus(candidate, s.data(), 36) == 1 &&
                s.GetIdentity() == before.GetIdentity()) {
                back = candidate;
            }
        }
    }
    ASSERT_NE(back, 0u);
    EXPECT_NE(back, h);
    EXPECT_EQ(TAVIK_IsExistDevice(h), 0u) << "the old handle stays gone";
    EXPECT_EQ(TAVIK_IsExistDevice(back), 1u);
    EXPECT_EQ(StateOfHandle(back), kDeviceStateFinalStage) << "it comes back locked";
    // The reconnect of one drive leaves the other's generation as it was.
    EXPECT_EQ(StateOf(other).generation, 1u);
}

TEST_F(TimeTest, UnplugDuringAReconnectKeepsTheDriveAway) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    ASSERT_EQ(TAVIK_ReconnectDevice(h), 1u);
    // The drive is already away and due to return by itself. The unplug has to cancel that return,
    // so the search after the wait finds nothing.
    Change(n, [](Drive& d) { d.Unplug(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(TAVIK_SearchDevices(), 0u);
}

}  // namespace
}  // namespace tavik::test

// Unlocking, passwords and keys as the dialogs meet them.
#include "tests/device/BayFixture.h"

namespace tavik::test {
namespace {

// Checks the library's password, key and status calls against an emulated drive, both by their
// answers and by the sense bytes a refusal leaves. Tests of unlocking and changing passwords start
// from SetUpAndReplug, which ends with a locked drive; those of the first setup's order work on a
// new drive directly. Stage 1 takes the first password and stage 0 the final one, and a
// one-password drive has only stage 0. Where an answer alone does not show the effect, StateOf
// reads the drive's stored state by number.
class AuthenticationTest : public BayTest {
  protected:
    // A drive set up and re-attached: locked, as the user finds it.
    DeviceHandle SetUpAndReplug(std::string_view first, std::string_view second = {},
                                std::uint32_t trials = 0) {
        const unsigned n = NewDrive();
        const DeviceHandle h = Open();
        FirstSetup(h, first, second, trials);
        number_ = n;
        // FirstSetup leaves the drive unlocked, so it is unplugged and plugged in again to lock
        // it. Change works on the stored state by drive number and needs no handle.
        Change(n, [](Drive& d) {
            d.Unplug();
            d.Plug();
        });
        // Opens index 0, so this helper expects its drive to come first in the search order.
        return Open();
    }
    // The bay's number for the drive, which StateOf takes; set only by SetUpAndReplug.
    unsigned number_ = 0;
};

TEST_F(AuthenticationTest, OnePasswordDriveUnlocksInOneStage) {
    const DeviceHandle h = SetUpAndReplug("secret");
    DeviceStatus s = Status(h);
    EXPECT_EQ(s.State(), kDeviceStateFinalStage);
    EXPECT_FALSE(s.TwoPasswords());
    EXPECT_TRUE(s.AutoKey());

    EXPECT_EQ(Authenticate(h, 0, "wrong"), 0u);
    EXPECT_EQ(ErrorOf(h), kWrongPassword);
    // The password is the right one here, so the refusal can only come from the stage.
    EXPECT_EQ(Authenticate(h, 1, "secret"), 0u) << "no first stage on a one-password drive";
    EXPECT_EQ(ErrorOf(h), kSequence);
    EXPECT_EQ(Authenticate(h, 0, "secret"), 1u);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateUnlocked);

    EXPECT_EQ(TAVIK_Logout(h), 1u);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateFinalStage);
}

TEST_F(AuthenticationTest, TwoPasswordDriveUnlocksInTwoStages) {
    const DeviceHandle h = SetUpAndReplug("first", "second", 3);
    DeviceStatus s = Status(h);
    EXPECT_EQ(s.State(), kDeviceStateFirstStage);
    EXPECT_TRUE(s.TwoPasswords());

    EXPECT_EQ(Authenticate(h, 1, "second"), 0u);
    EXPECT_EQ(ErrorOf(h), kWrongPassword);
    EXPECT_EQ(Authenticate(h, 0, "second"), 0u) << "the first stage comes first";
    EXPECT_EQ(ErrorOf(h), kSequence);
    EXPECT_EQ(Authenticate(h, 1, "first"), 1u);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateFinalStage);
    // This is a wrong final password, one failure under the limit of 3. It gives the later success
    // something to clear.
    EXPECT_EQ(Authenticate(h, 0, "first"), 0u);
    EXPECT_EQ(ErrorOf(h), kWrongPassword);
    EXPECT_EQ(Authenticate(h, 0, "second"), 1u);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateUnlocked);
    EXPECT_EQ(StateOf(number_).failures, 0u) << "a success clears the count";

    // Logging out, or leaving, goes back to the first stage.
    EXPECT_EQ(TAVIK_Logout(h), 1u);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateFirstStage);
}

TEST_F(AuthenticationTest, FailedSecondPasswordsUpToTheLimitDestroyTheKey) {
    // With a limit of 2, the first wrong final password brings the count to 1 and the second
    // reaches the limit, which destroys the key.
    const DeviceHandle h = SetUpAndReplug("first", "second", 2);
    ASSERT_EQ(Authenticate(h, 1, "first"), 1u);
    EXPECT_EQ(Authenticate(h, 0, "nope"), 0u);
    EXPECT_EQ(ErrorOf(h), kWrongPassword);
    EXPECT_EQ(StateOf(number_).failures, 1u);
    // The attempt that reaches the limit is answered as a lost drive, not a wrong password.
    EXPECT_EQ(Authenticate(h, 0, "nope"), 0u);
    EXPECT_EQ(ErrorOf(h), kLost);
    const DeviceStatus s = Status(h);
    EXPECT_EQ(s.State(), kDeviceStateLost);
    EXPECT_FALSE(s.AutoKey());
    EXPECT_FALSE(Times(h).Expired()) << "lost by its count, not by its erase period";
    // The key is gone from the stored state itself, which is why even the right password is then
    // answered as lost.
    EXPECT_EQ(StateOf(number_).key.mode, KeyMode::kNone);
    // The right password cannot bring it back.
    EXPECT_EQ(Authenticate(h, 0, "second"), 0u);
    EXPECT_EQ(ErrorOf(h), kLost);
}

TEST_F(AuthenticationTest, WrongFirstPasswordsAreNotCounted) {
    // A limit of 1 makes this strict: had any of the three wrong first passwords been counted, the
    // drive would be lost instead of still waiting at its first stage.
    const DeviceHandle h = SetUpAndReplug("first", "second", 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Authenticate(h, 1, "nope"), 0u);
    }
    EXPECT_EQ(StateOfHandle(h), kDeviceStateFirstStage);
    EXPECT_EQ(StateOf(number_).failures, 0u);
}

TEST_F(AuthenticationTest, OnePasswordDriveWithoutTrialsIsNeverLostByGuesses) {
    // The trials argument is left at 0, which means no limit: the fifth wrong guess is answered
    // like the first.
    const DeviceHandle h = SetUpAndReplug("secret");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Authenticate(h, 0, "nope"), 0u);
        EXPECT_EQ(ErrorOf(h), kWrongPassword);
    }
    EXPECT_EQ(StateOfHandle(h), kDeviceStateFinalStage);
}

TEST_F(AuthenticationTest, SettingsNeedTheDriveUnlocked) {
    const DeviceHandle h = SetUpAndReplug("secret");
    HintData hint;
    EXPECT_EQ(TAVIK_SetErasePeriod(h, 60), 0u);
    EXPECT_EQ(ErrorOf(h), kLocked);
    EXPECT_EQ(TAVIK_WriteHintData(h, 4095, hint.data(), 1, 1), 0u);
    EXPECT_EQ(ErrorOf(h), kLocked);
    // What the password dialog needs works while locked.
    EXPECT_EQ(TAVIK_ReadHintData(h, 4095, hint.data(), 1, 0), 1u);
    // The result is dropped, but Times itself expects the call to succeed, so this checks that the
    // time status can be read while locked.
    Times(h);
    ClockRecord c;
    // A leap day, so the date is valid only if the leap year is taken into account.
    c.Set(2020, 2, 29, 12, 0, 0);
    EXPECT_EQ(TAVIK_SetCurrentTime(h, c.data(), 7), 1u);
    // Setup stored 0, and the refused 60 must not have reached the drive.
    EXPECT_EQ(StateOf(number_).erasePeriod, 0u);
}

TEST_F(AuthenticationTest, ChangingTheOnlyPasswordChecksTheCurrentOne) {
    const DeviceHandle h = SetUpAndReplug("old");
    ASSERT_EQ(Authenticate(h, 0, "old"), 1u);
    const Digest wrong = DigestOf("wrong"), old = DigestOf("old"), next = DigestOf("new");
    // The new digest comes first, then the current one. With a single password this one call makes
    // the whole change; no L2 call follows.
    EXPECT_EQ(TAVIK_ChangeAuthInfo_L1(h, next.data(), wrong.data(), 1, 0, 0, 0, 0, 0), 0u);
    EXPECT_EQ(ErrorOf(h), kWrongPassword);
    EXPECT_EQ(TAVIK_ChangeAuthInfo_L1(h, next.data(), old.data(), 1, 0, 0, 0, 0, 0), 1u);
    ASSERT_EQ(TAVIK_Logout(h), 1u);
    EXPECT_EQ(Authenticate(h, 0, "old"), 0u);
    EXPECT_EQ(Authenticate(h, 0, "new"), 1u);
}

TEST_F(AuthenticationTest, ChangingBothPasswordsTakesEffectOnlyWhenBothCheckOut) {
    const DeviceHandle h = SetUpAndReplug("first", "second", 3);
    ASSERT_EQ(Authenticate(h, 1, "first"), 1u);
    ASSERT_EQ(Authenticate(h, 0, "second"), 1u);
    const Digest first = DigestOf("first"), second = DigestOf("second"),
                 first2 = DigestOf("first2"), second2 = DigestOf("second2"),
                 wrong = DigestOf("wrong");

    // The settings dialog's order: the 2nd password, then the 1st.
    EXPECT_EQ(TAVIK_ChangeAuthInfo_L1(h, second2.data(), wrong.data(), 1, 0, 5, 0, 0, 0), 0u);
    EXPECT_EQ(ErrorOf(h), kWrongPassword);
    // Accepted, but only held as pending: the new final password and the limit of 5 wait for the
    // L2 call that completes the change.
    EXPECT_EQ(TAVIK_ChangeAuthInfo_L1(h, second2.data(), second.data(), 1, 0, 5, 0, 0, 0), 1u);
    EXPECT_EQ(
        TAVIK_ChangeAuthInfo_L2(h, first2.data(), wrong.data(), second2.data(), 1, 0, 0, 0, 0, 0),
        0u);
    EXPECT_EQ(ErrorOf(h), kWrongPassword);
    // The user corrects the current 1st password and applies again: the current 2nd
    // password is still the old one.
    EXPECT_EQ(TAVIK_ChangeAuthInfo_L1(h, second2.data(), second.data(), 1, 0, 5, 0, 0, 0), 1u)
        << ErrorOf(h);
    EXPECT_EQ(
        TAVIK_ChangeAuthInfo_L2(h, first2.data(), first.data(), second2.data(), 1, 0, 0, 0, 0, 0),
        1u)
        << ErrorOf(h);
    // The limit sent with the L1 call replaced the 3 from setup once the L2 call succeeded.
    EXPECT_EQ(StateOf(number_).trials, 5u);

    ASSERT_EQ(TAVIK_Logout(h), 1u);
    // Both old passwords are tried before their successors, each at its own stage, to show that
    // neither still opens the drive.
    EXPECT_EQ(Authenticate(h, 1, "first"), 0u);
    EXPECT_EQ(Authenticate(h, 1, "first2"), 1u);
    EXPECT_EQ(Authenticate(h, 0, "second"), 0u);
    EXPECT_EQ(Authenticate(h, 0, "second2"), 1u);
}

TEST_F(AuthenticationTest, AnUnfinishedChangeIsDroppedWhenTheDriveLocks) {
    const DeviceHandle h = SetUpAndReplug("first", "second", 3);
    ASSERT_EQ(Authenticate(h, 1, "first"), 1u);
    ASSERT_EQ(Authenticate(h, 0, "second"), 1u);
    const Digest second = DigestOf("second"), second2 = DigestOf("second2");
    // Only the first half of the change is sent. It leaves a pending change that the logout has to
    // discard.
    ASSERT_EQ(TAVIK_ChangeAuthInfo_L1(h, second2.data(), second.data(), 1, 0, 5, 0, 0, 0), 1u);
    ASSERT_EQ(TAVIK_Logout(h), 1u);
    EXPECT_FALSE(StateOf(number_).pending);
    // The old pair still opens the drive, so the half that was accepted left no trace in the
    // passwords.
    ASSERT_EQ(Authenticate(h, 1, "first"), 1u);
    EXPECT_EQ(Authenticate(h, 0, "second"), 1u);
}

TEST_F(AuthenticationTest, PasswordChangesNeedAnUnlockedDriveWithPasswords) {
    const DeviceHandle h = SetUpAndReplug("pw");
    const Digest d = DigestOf("pw");
    // The current digest given is correct, so the lock is the only reason left to refuse.
    EXPECT_EQ(TAVIK_ChangeAuthInfo_L1(h, d.data(), d.data(), 1, 0, 0, 0, 0, 0), 0u);
    EXPECT_EQ(ErrorOf(h), kLocked);
    ASSERT_EQ(Authenticate(h, 0, "pw"), 1u);
    EXPECT_EQ(TAVIK_ChangeAuthInfo_L2(h, d.data(), d.data(), d.data(), 1, 0, 0, 0, 0, 0), 0u);
    EXPECT_EQ(ErrorOf(h), kSequence) << "no first password to change";

    NewDrive();
    // A drive that was never set up has no password to change, which is answered as a wrong
    // sequence and not as locked.
    const DeviceHandle fresh = TAVIK_GetDeviceHandle(1);
    EXPECT_EQ(TAVIK_ChangeAuthInfo_L1(fresh, d.data(), d.data(), 1, 0, 0, 0, 0, 0), 0u);
    EXPECT_EQ(ErrorOf(fresh), kSequence);
}

TEST_F(AuthenticationTest, KeyAndPasswordsNeedASecureAreaAndComeInOrder) {
    NewDrive();
    const DeviceHandle h = Open();
    const Digest d = DigestOf("pw");
    // A null key asks the drive for an automatic one, as in FirstSetup. It is refused here because
    // no area table has been sent yet.
    EXPECT_EQ(TAVIK_SetEncryptionInfo(h, nullptr, 1, 0), 0u);
    EXPECT_EQ(ErrorOf(h), kSequence);
    // Index -1 matches no entry, so the table holds one normal area of 100 MB and the tool area.
    ASSERT_EQ(SendAreas(h, {100}, -1), 1u);
    EXPECT_EQ(TAVIK_SetAuthInfo_L1(h, d.data(), 1, 0, 0, 0, 0, 0), 0u);
    EXPECT_EQ(ErrorOf(h), kSequence) << "no secure area to protect";
}

TEST_F(AuthenticationTest, PasswordsOutOfOrderAreRefusedAndLeaveNoPassword) {
    const Digest a = DigestOf("a"), b = DigestOf("b");
    struct Case {
        const char* name;
        // Whether the key is set before the call under test.
        bool key;
        // Lambdas without captures convert to this plain function pointer, so each case can carry
        // its own call. The L1 case ignores the second digest.
        std::uint32_t (*call)(DeviceHandle, const Digest&, const Digest&);
    };
    const Case cases[] = {
        {"L1 before the key", false,
         [](DeviceHandle h, const Digest& d, const Digest&) {
             return TAVIK_SetAuthInfo_L1(h, d.data(), 1, 0, 0, 0, 0, 0);
         }},
        {"L2 before the key", false,
         [](DeviceHandle h, const Digest& d1, const Digest& d2) {
             return TAVIK_SetAuthInfo_L2(h, d1.data(), d2.data(), 1, 0, 0, 0, 0, 0);
         }},
        {"L2 before L1", true,
         [](DeviceHandle h, const Digest& d1, const Digest& d2) {
             return TAVIK_SetAuthInfo_L2(h, d1.data(), d2.data(), 1, 0, 0, 0, 0, 0);
         }},
    };
    unsigned n = 0;
    for (const Case& c : cases) {
        n = NewDrive();
        // Drive numbers start at 1 and search indexes at 0: the third drive has number 3 and index
        // 2.
        const DeviceHandle h = Open(n - 1);
        ASSERT_EQ(SendAreas(h, {100}, 0), 1u) << c.name;
        // Only the last case sets the key here. For it, the SetEncryptionInfo further down is a
        // second one, still accepted because no password has been set.
        if (c.key) {
            ASSERT_EQ(TAVIK_SetEncryptionInfo(h, nullptr, 1, 0), 1u) << c.name;
        }
        EXPECT_EQ(c.call(h, a, b), 0u) << c.name;
        EXPECT_EQ(ErrorOf(h), kSequence) << c.name;
        EXPECT_FALSE(StateOf(n).finalPassword) << c.name;
        EXPECT_FALSE(StateOf(n).firstPassword) << c.name;
        EXPECT_EQ(StateOfHandle(h), kDeviceStateUnlocked) << c.name;
        // The order the drive wants still works from there.
        ASSERT_EQ(TAVIK_SetEncryptionInfo(h, nullptr, 1, 0), 1u) << c.name;
        EXPECT_EQ(TAVIK_SetAuthInfo_L1(h, b.data(), 1, 0, 3, 0, 0, 0), 1u) << c.name;
        EXPECT_EQ(TAVIK_SetAuthInfo_L2(h, a.data(), b.data(), 1, 0, 0, 0, 0, 0), 1u) << c.name;
        EXPECT_EQ(TAVIK_SetAuthInfo_L2(h, a.data(), b.data(), 1, 0, 0, 0, 0, 0), 0u) << c.name;
        EXPECT_EQ(ErrorOf(h), kSequence) << c.name << ": the 1st password is set once";
    }
}

TEST_F(AuthenticationTest, TheSecondDigestMustBeTheOneJustSet) {
    NewDrive();
    const DeviceHandle h = Open();
    ASSERT_EQ(SendAreas(h, {100}, 0), 1u);
    ASSERT_EQ(TAVIK_SetEncryptionInfo(h, nullptr, 1, 0), 1u);
    const Digest a = DigestOf("a"), b = DigestOf("b"), c = DigestOf("c");
    ASSERT_EQ(TAVIK_SetAuthInfo_L1(h, b.data(), 1, 0, 3, 0, 0, 0), 1u);
    // The third argument must repeat the final digest set by L1, here b. A mismatch is an invalid
    // parameter, not a wrong password, and the correct L2 call below still succeeds.
    EXPECT_EQ(TAVIK_SetAuthInfo_L2(h, a.data(), c.data(), 1, 0, 0, 0, 0, 0), 0u);
    EXPECT_EQ(ErrorOf(h), kInvalidParameter);
    EXPECT_EQ(TAVIK_SetAuthInfo_L1(h, b.data(), 1, 0, 3, 0, 0, 0), 0u);
    EXPECT_EQ(ErrorOf(h), kSequence) << "passwords are changed, not set again";
    EXPECT_EQ(TAVIK_SetAuthInfo_L2(h, a.data(), b.data(), 1, 0, 0, 0, 0, 0), 1u);
    EXPECT_TRUE(Status(h).TwoPasswords());
    EXPECT_EQ(StateOfHandle(h), kDeviceStateUnlocked) << "setup leaves the drive unlocked";
}

TEST_F(AuthenticationTest, ManualKeyIsKeptWrappedOnceThePasswordIsSet) {
    NewDrive();
    const DeviceHandle h = Open();
    std::array<std::uint8_t, 64> key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        // Gives 64 different bytes, 0xC0 up to 0xFF, so a shifted or shortened key could not
        // compare equal.
        key[i] = static_cast<std::uint8_t>(0xC0 ^ i);
    }
    FirstSetup(h, "pw", {}, 0, key.data());
    const DriveState s = StateOf(1);
    EXPECT_EQ(s.key.mode, KeyMode::kManual);
    // The drive is still unlocked after setup, yet its stored state holds no plain key.
    EXPECT_FALSE(s.key.plain);
    ASSERT_TRUE(s.key.wrapped);
    EXPECT_FALSE(Status(h).AutoKey());
    // Only the password opens it.
    KeyEncryptionKey kek;
    // A matching digest also yields the key encryption key, which unwraps the stored key. The
    // asserts come first because the values are dereferenced.
    ASSERT_TRUE(CheckVerifier(*s.finalPassword, DigestOf("pw").data(), &kek));
    const auto unwrapped = UnwrapKey(*s.key.wrapped, kek);
    ASSERT_TRUE(unwrapped);
    EXPECT_TRUE(std::equal(key.begin(), key.end(), unwrapped->data()));
    EXPECT_FALSE(CheckVerifier(*s.finalPassword, DigestOf("other").data()));
}

TEST_F(AuthenticationTest, ClearingTheKeyOfAProtectedDriveLosesIt) {
    const DeviceHandle h = SetUpAndReplug("pw");
    EXPECT_EQ(TAVIK_ClearEncryptionInfo(h, 1, 0), 1u) << "allowed while locked";
    // The password remains but its key is gone, so the drive counts as lost, not as new.
    EXPECT_EQ(StateOfHandle(h), kDeviceStateLost);
    EXPECT_EQ(TAVIK_ClearEncryptionInfo(h, 1, 0), 1u) << "nothing left to clear";
}

}  // namespace
}  // namespace tavik::test

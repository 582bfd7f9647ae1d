// A drive's state file is the same on every system: one written by the Linux build opens
// with the same passwords on Windows, through the other system's cryptography.
#include <fstream>

#include "tests/device/BayFixture.h"

namespace tavik::test {
namespace {

// A first setup with a secure area, the 1st password's digest 32 bytes of 0x11 and the
// 2nd's 32 bytes of 0x22, five trials, then logged out; as the Linux build wrote it.
constexpr std::string_view kLockedTwoPasswords = R"json({
 "aged_ms": 0,
 "areas": [
  {
   "flags": 65,
   "formatted": false,
   "label": "",
   "size": 204800,
   "start": 0,
   "type": 0
  },
  {
   "flags": 193,
   "formatted": false,
   "label": "",
   "size": 409600,
   "start": 204800,
   "type": 64
  },
  {
   "flags": 65,
   "formatted": true,
   "label": "TAVIK TOOL",
   "size": 40960,
   "start": 614400,
   "type": 0
  }
 ],
 "attached": true,
 "capacity": 16777216,
 "clock_inaccurate": true,
 "clock_skew_s": 0,
 "erase_period": 0,
 "expired": false,
 "failures": 0,
 "faults": [],
 "final_password": {
  "check": "c130965ee7e89c202b12e0f0ffda634b60022e1a6ed02f83ddce743cde9b5cc7",
  "iterations": 50000,
  "salt": "a23c75ed80439ad1354b0b120367f3c2"
 },
 "first_password": {
  "check": "3bf77b113f5cddb45feedc3b77fce5de0aedb5a228166863af8b4ac889e42170",
  "iterations": 50000,
  "salt": "3c8e45593cd622b8209167b40705e046"
 },
 "first_stage_passed": false,
 "format": 1,
 "generation": 1,
 "hint": 1,
 "identity": "b326a43bedba0584f4196a483ab6a7e8",
 "idle_lock": 0,
 "key": {
  "mode": "auto",
  "plain": null,
  "wrapped": {
   "data": "57f8cdceb334dadfd7534c33832923e2248a3122b0a68da291694e3739be0fddb88d244fe89f33cd717f5478b849645c6d01e76391f85578c4d6339ab3a08d7c",
   "iv": "b3b57b95c2f028195018380d",
   "tag": "030dabfbb66ca9bc6202bfda9ee09cd3"
  }
 },
 "last_access_ms": 1797403849487,
 "locked_at_ms": 1797403849495,
 "lost": false,
 "pending": null,
 "return_at_ms": 0,
 "trials": 5,
 "unlocked": false
})json";

Digest Filled(std::uint8_t byte) {
    Digest d{};
    d.fill(byte);
    return d;
}

class StateFileAcrossSystemsTest : public BayTest {};

TEST_F(StateFileAcrossSystemsTest, LinuxStateOpensWithTheSamePasswords) {
    const unsigned n = NewDrive();
    {
        std::ofstream out(bay().DriveFolder(n) / "state.json", std::ios::binary | std::ios::trunc);
        out << kLockedTwoPasswords;
    }
    bay().MakeAreaFolders(n, StateOf(n));
    const DeviceHandle h = Open();
    EXPECT_EQ(StateOfHandle(h), kDeviceStateFirstStage);

    const Digest first = Filled(0x11);
    const Digest second = Filled(0x22);
    EXPECT_EQ(TAVIK_Authenticate(h, 1, second.data()), 0u);
    EXPECT_EQ(ErrorOf(h), kWrongPassword);
    ASSERT_EQ(TAVIK_Authenticate(h, 1, first.data()), 1u) << ErrorOf(h);
    ASSERT_EQ(TAVIK_Authenticate(h, 0, second.data()), 1u) << ErrorOf(h);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateUnlocked);

    // Changing the passwords opens the key wrapped on Linux and wraps it again here.
    const Digest first2 = Filled(0x33);
    const Digest second2 = Filled(0x44);
    ASSERT_EQ(TAVIK_ChangeAuthInfo_L1(h, second2.data(), second.data(), 1, 0, 5, 0, 0, 0), 1u)
        << ErrorOf(h);
    ASSERT_EQ(
        TAVIK_ChangeAuthInfo_L2(h, first2.data(), first.data(), second2.data(), 1, 0, 0, 0, 0, 0),
        1u)
        << ErrorOf(h);
    ASSERT_EQ(TAVIK_Logout(h), 1u);
    EXPECT_EQ(TAVIK_Authenticate(h, 1, first.data()), 0u);
    ASSERT_EQ(TAVIK_Authenticate(h, 1, first2.data()), 1u) << ErrorOf(h);
    ASSERT_EQ(TAVIK_Authenticate(h, 0, second2.data()), 1u) << ErrorOf(h);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateUnlocked);
    EXPECT_EQ(StateOf(n).key.mode, KeyMode::kAuto);
}

}  // namespace
}  // namespace tavik::test

#pragma once
// A bay of its own for each test, reached through the library as the programs reach it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "device/Records.h"
#include "device/TAVIKctrl.h"
#include "device/emulator/Bay.h"
#include "device/emulator/Clock.h"
#include "device/emulator/Crypto.h"
#include "device/emulator/Drive.h"
#include "tests/support/Portable.h"

namespace tavik::test {

using Digest = std::array<std::uint8_t, 32>;

inline Digest DigestOf(std::string_view password) {
    Digest d{};
    crypto::Sha256(reinterpret_cast<const std::uint8_t*>(password.data()), password.size(),
                   d.data());
    return d;
}

struct SenseBytes {
    std::uint32_t code;
    std::uint8_t key, asc, ascq;
    bool operator==(const SenseBytes&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const SenseBytes& s) {
    return os << "code " << s.code << " sense " << std::hex << int{s.key} << '-' << int{s.asc}
              << '-' << int{s.ascq} << std::dec;
}

constexpr SenseBytes kWrongPassword{0, 0x05, 0x74, 0x40};
constexpr SenseBytes kKeyExists{0, 0x05, 0x74, 0x00};
constexpr SenseBytes kLocked{0, 0x07, 0x74, 0x71};
constexpr SenseBytes kLost{0, 0x07, 0x74, 0x01};
constexpr SenseBytes kSequence{0, 0x05, 0x2C, 0x00};
constexpr SenseBytes kInvalidField{0, 0x05, 0x24, 0x00};
constexpr SenseBytes kInvalidParameter{0, 0x05, 0x26, 0x00};
constexpr SenseBytes kBadArgument{87, 0, 0, 0};
constexpr SenseBytes kInvalidHandle{6, 0, 0, 0};
constexpr SenseBytes kNotConnected{1167, 0, 0, 0};
constexpr SenseBytes kCorrupt{1392, 0, 0, 0};

inline SenseBytes ErrorOf(DeviceHandle handle) {
    ErrorInfo e;
    TAVIK_GetErrorInfo(handle, e.data());
    return {e.Code(), e.SenseKey(), e.Asc(), e.Ascq()};
}

class BayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = MakeTempFolder("tavik-bay");
        SetEnv("TAVIK_BAY", root_.string());
        SetEnv("TAVIK_RECONNECT_MS", "200");
    }
    void TearDown() override {
        UnsetEnv("TAVIK_STILL_COUNTERS");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // The drives' counters move only when aged, here and in the programs this test starts:
    // a loaded machine's real seconds no longer creep into what a test reads back.
    static void StillCounters() { SetEnv("TAVIK_STILL_COUNTERS", "1"); }

    Bay bay() const { return Bay(root_); }
    const std::filesystem::path& root() const { return root_; }

    // A new drive, attached; its number.
    unsigned NewDrive(std::uint64_t capacityMb = 1024) { return bay().NewDrive(capacityMb * 2048); }
    // The handle of the drive at index in the search order.
    DeviceHandle Open(std::uint32_t index = 0) {
        EXPECT_GT(TAVIK_SearchDevices(), index);
        const DeviceHandle h = TAVIK_GetDeviceHandle(index);
        EXPECT_NE(h, 0u);
        return h;
    }
    DriveState StateOf(unsigned number) const { return bay().Store(number).Read(); }
    void Change(unsigned number, const std::function<void(Drive&)>& change) const {
        bay().Store(number).Update([&](DriveState& s) {
            Drive d(s, WallMillis());
            d.Settle();
            change(d);
        });
    }

    static DeviceStatus Status(DeviceHandle h) {
        DeviceStatus s;
        EXPECT_EQ(TAVIK_GetDeviceStatus(h, s.data(), DeviceStatus::kSize), 1u);
        return s;
    }
    static std::uint8_t StateOfHandle(DeviceHandle h) { return Status(h).State(); }
    static TimeStatus Times(DeviceHandle h) {
        TimeStatus t;
        EXPECT_EQ(TAVIK_GetTimeStatus(h, t.data(), TimeStatus::kSize, 0), 1u);
        return t;
    }
    static std::uint32_t Authenticate(DeviceHandle h, std::uint32_t stage, std::string_view pw) {
        const Digest d = DigestOf(pw);
        return TAVIK_Authenticate(h, stage, d.data());
    }

    // The area table a first setup sends: user areas of the given sizes (MB) back to back,
    // the one marked secure as a secure area, then the 20 MiB tool area.
    static std::uint32_t SendAreas(DeviceHandle h, std::initializer_list<unsigned> sizesMb,
                                   int secureIndex) {
        AreaInfos table;
        std::uint64_t start = 0;
        std::size_t i = 0;
        for (unsigned mb : sizesMb) {
            AreaEntry e;
            const bool secure = static_cast<int>(i) == secureIndex;
            e.SetType(secure ? kAreaTypeSecure : kAreaTypeNormal);
            e.SetFlags(kAreaFlagInUse | kAreaFlagFirstSetup | (secure ? kAreaFlagSecure : 0));
            e.SetStart(start);
            e.SetSize(std::uint64_t{mb} * 2048);
            start += std::uint64_t{mb} * 2048;
            table.SetEntry(i++, e);
        }
        AreaEntry tool;
        tool.SetFlags(kAreaFlagInUse | kAreaFlagFirstSetup);
        tool.SetStart(start);
        tool.SetSize(40960);
        table.SetEntry(i++, tool);
        return TAVIK_SetAreaInfos(h, table.Entries(), static_cast<std::uint32_t>(20 * i), 0);
    }

    // A first setup as the settings dialog sends it, ending with the tool area
    // formatted; the drive is left unlocked (no reconnect).
    static void FirstSetup(DeviceHandle h, std::string_view first, std::string_view second = {},
                           std::uint32_t trials = 0, const std::uint8_t* manualKey = nullptr,
                           std::uint32_t erase = 0, std::uint32_t idle = 0) {
        ASSERT_EQ(SendAreas(h, {100, 200}, 1), 1u) << ErrorOf(h);
        ASSERT_EQ(TAVIK_SetEncryptionInfo(h, manualKey, 1, 0), 1u) << ErrorOf(h);
        if (second.empty()) {
            const Digest d = DigestOf(first);
            ASSERT_EQ(TAVIK_SetAuthInfo_L1(h, d.data(), 1, 0, 0, 0, 0, 0), 1u) << ErrorOf(h);
        } else {
            const Digest d1 = DigestOf(first);
            const Digest d2 = DigestOf(second);
            ASSERT_EQ(TAVIK_SetAuthInfo_L1(h, d2.data(), 1, 0, trials, 0, 0, 0), 1u) << ErrorOf(h);
            ASSERT_EQ(TAVIK_SetAuthInfo_L2(h, d1.data(), d2.data(), 1, 0, 0, 0, 0, 0), 1u)
                << ErrorOf(h);
        }
        ASSERT_EQ(TAVIK_SetErasePeriod(h, erase), 1u) << ErrorOf(h);
        ASSERT_EQ(TAVIK_SetIdleLockPeriod(h, idle), 1u) << ErrorOf(h);
        const FormatParams params = FormatParams::Make(2, 40960, "TAVIK TOOL");
        ASSERT_EQ(TAVIK_FormatArea(h, params.data()), 1u) << ErrorOf(h);
        ASSERT_EQ(TAVIK_FormattingArea_Close(h), 1u);
    }

  private:
    std::filesystem::path root_;
};

}  // namespace tavik::test

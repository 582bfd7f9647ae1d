// On Windows the bay's volumes are the system's own drive letters: their types, their
// folders, and what follows a lock or an unplug, as any program sees them.
#include <windows.h>

#include <fstream>

#include "tests/device/BayFixture.h"

namespace tavik::test {
namespace {

using SystemLettersTest = BayTest;

UINT TypeOf(char letter) {
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
    return ::GetDriveTypeW(root);
}

bool Shown(char letter) {
    return (::GetLogicalDrives() & (1u << (letter - 'A'))) != 0;
}

TEST_F(SystemLettersTest, VolumesAreDriveLettersOfTheirTypes) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    FirstSetup(h, "pw");  // E: normal, F: secure (unlocked), G: tool area
    ASSERT_EQ(TAVIK_SearchDevices(), 1u);
    EXPECT_EQ(TypeOf('E'), static_cast<UINT>(DRIVE_REMOVABLE));
    EXPECT_EQ(TypeOf('F'), static_cast<UINT>(DRIVE_REMOVABLE));
    EXPECT_EQ(TypeOf('G'), static_cast<UINT>(DRIVE_FIXED));

    // A file copied to the tool area's letter lands in its folder.
    const std::filesystem::path source = root() / "source.txt";
    std::ofstream(source) << "tool";
    ASSERT_TRUE(::CopyFileW(source.c_str(), L"G:\\copied.txt", FALSE)) << ::GetLastError();
    EXPECT_TRUE(std::filesystem::exists(Bay::AreaFolder(bay().DriveFolder(n), 2) / "copied.txt"));

    // Locking takes the secure area's letter away; the tool area keeps G:, a program
    // started from it keeps its own folder.
    ASSERT_EQ(TAVIK_Logout(h), 1u);
    EXPECT_FALSE(Shown('F'));
    EXPECT_EQ(TypeOf('G'), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_TRUE(std::filesystem::exists(L"G:\\copied.txt"));

    // A second drive takes the lowest free letter, and keeps it when the first goes.
    const unsigned second = NewDrive(64);
    ASSERT_EQ(TAVIK_SearchDevices(), 2u);
    EXPECT_EQ(TypeOf('F'), static_cast<UINT>(DRIVE_REMOVABLE));
    Change(n, [](Drive& d) { d.Unplug(); });
    ASSERT_EQ(TAVIK_SearchDevices(), 1u);
    EXPECT_FALSE(Shown('E'));
    EXPECT_FALSE(Shown('G'));
    EXPECT_EQ(TypeOf('F'), static_cast<UINT>(DRIVE_REMOVABLE));

    Change(second, [](Drive& d) { d.Unplug(); });
    ASSERT_EQ(TAVIK_SearchDevices(), 0u);
    EXPECT_FALSE(Shown('F'));
}

}  // namespace
}  // namespace tavik::test

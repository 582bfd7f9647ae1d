// The system's drive letters over the bay.
#include "system/DriveLetters.h"
#include "tests/device/BayFixture.h"

namespace tavik::test {
namespace {

using DriveLettersTest = BayTest;

TEST_F(DriveLettersTest, TypesAndFoldersOfRoots) {
    NewDrive();
    const DeviceHandle h = Open();
    FirstSetup(h, "pw");                 // E: normal, F: secure (unlocked), G: tool area
    const unsigned second = NewDrive();  // H: the whole of a new drive
    // A drive made in the bay directly reaches the system's table at the next search.
    EXPECT_EQ(GetDriveType(u"H:\\"), kDriveNoRootDir);
    ASSERT_EQ(TAVIK_SearchDevices(), 2u);
    const std::filesystem::path tool = Bay::AreaFolder(bay().DriveFolder(1), 2);

    EXPECT_EQ(GetLogicalDrives(), 0b1111u << ('E' - 'A'));
    struct Case {
        std::u16string root;
        unsigned type;
    };
    for (const Case& c :
         {Case{u"E:\\", kDriveRemovable}, Case{u"F:\\", kDriveRemovable},
          Case{u"G:\\", kDriveFixed}, Case{u"g:/", kDriveFixed}, Case{u"G:", kDriveFixed},
          Case{u"H:\\", kDriveRemovable}, Case{u"I:\\", kDriveNoRootDir},
          Case{u"C:\\", kDriveNoRootDir}, Case{u"G:\\x", kDriveNoRootDir},
          Case{u"", kDriveNoRootDir}, Case{u"1:\\", kDriveNoRootDir}}) {
        EXPECT_EQ(GetDriveType(c.root), c.type) << std::string(c.root.begin(), c.root.end());
    }
    EXPECT_EQ(DriveFolder(u"G:\\"), tool);
    EXPECT_EQ(DriveFolder(u"H:\\"), Bay::AreaFolder(bay().DriveFolder(second), 0));
    EXPECT_FALSE(DriveFolder(u"Q:\\"));

    EXPECT_EQ(ResolveDrivePath(u"G:\\TavikApp"), tool / "TavikApp");
    EXPECT_EQ(ResolveDrivePath(u"G:\\sub\\\u00e9t\u00e9"), tool / "sub" / "\u00e9t\u00e9");
    EXPECT_FALSE(ResolveDrivePath(u"G:\\..\\state.json"));
    EXPECT_FALSE(ResolveDrivePath(u"G:\\a\\..\\..\\x"));
    EXPECT_FALSE(ResolveDrivePath(u"Q:\\TavikApp"));

    // Locking takes the secure area's letter away; the others keep theirs.
    ASSERT_EQ(TAVIK_Logout(h), 1u);
    EXPECT_EQ(GetDriveType(u"F:\\"), kDriveNoRootDir);
    EXPECT_EQ(GetDriveType(u"G:\\"), kDriveFixed);
    EXPECT_EQ(GetDriveType(u"H:\\"), kDriveRemovable);
    EXPECT_EQ(GetLogicalDrives(), 0b1101u << ('E' - 'A'));
}

TEST_F(DriveLettersTest, AnEmptyOrMissingBayHasNoLetters) {
    EXPECT_EQ(GetLogicalDrives(), 0u);
    SetEnv("TAVIK_BAY", (root() / "nowhere").string());
    EXPECT_EQ(GetDriveType(u"E:\\"), kDriveNoRootDir);
}

}  // namespace
}  // namespace tavik::test

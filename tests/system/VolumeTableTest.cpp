// The system's volume table as the drive-letter services read it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "system/DriveLetters.h"
#include "system/VolumeTable.h"
#include "tests/system/TempDir.h"

namespace {

namespace fs = std::filesystem;
using tavik::VolumeEntry;

TEST(VolumeTableTest, TheFormatKeepsWhatItCanCarryAndReadsBackTheSame) {
    const std::vector<VolumeEntry> entries = {
        {'E', 2, "drives/1/area-0"}, {'G', 3, "drives/1/area-2", 20709376}, {'H', 2, "a b/c"}};
    const std::string text = tavik::FormatVolumeTable(entries);
    EXPECT_EQ(text,
              "tavik-volumes 1\nE 2 drives/1/area-0\nG 3 drives/1/area-2\t20709376\nH 2 a b/c\n");
    EXPECT_EQ(tavik::ParseVolumeTable(text), entries);

    // Nothing the format cannot carry is written.
    EXPECT_EQ(tavik::FormatVolumeTable(
                  {{'e', 2, "x"}, {'F', 4, "x"}, {'G', 2, "../x"}, {'H', 2, "x\nI 3 y"}}),
              "tavik-volumes 1\n");
}

TEST(VolumeTableTest, LinesThatBreakTheRulesNameNoVolume) {
    const std::string text =
        "tavik-volumes 1\n"
        "E 2 ok\n"
        "E 3 again\n"     // a letter counts once
        "F 5 x\n"         // no such type
        "G 2 /etc\n"      // absolute
        "H 2 a/../b\n"    // climbs
        "I 2 a//b\n"      // an empty name
        "J 2 ./a\n"       // "."
        "K2 x\n"          // no field separator
        "L 3\n"           // no folder
        "1 2 x\n"         // no letter
        "M 3 a/b/\n"      // an empty last name
        "O 3 a\t\n"       // a size without digits
        "P 3 a\t12x\n"    // a size that is no number
        "Q 3 a\t0\n"      // no room at all is no size
        "R 3 a\t-5\n"     // nor less
        "N 2 cut short";  // no newline: may be half a line
    EXPECT_EQ(tavik::ParseVolumeTable(text), (std::vector<VolumeEntry>{{'E', 2, "ok"}}));
    EXPECT_TRUE(tavik::ParseVolumeTable("tavik-volumes 2\nE 2 ok\n").empty());
    EXPECT_TRUE(tavik::ParseVolumeTable("E 2 ok\n").empty());
    EXPECT_TRUE(tavik::ParseVolumeTable("").empty());
}

class DriveLettersFromTable : public ::testing::Test {
  protected:
    void SetUp() override { ::setenv("TAVIK_BAY", dir_.path().c_str(), 1); }
    void Table(const std::string& lines) const {
        WriteFile(dir_ / "volumes", "tavik-volumes 1\n" + lines);
    }
    TempDir dir_;
    TempDir outside_;
};

TEST_F(DriveLettersFromTable, LettersTypesAndFolders) {
    fs::create_directories(dir_ / "drives/1/area-0");
    fs::create_directories(dir_ / "drives/1/area-2");
    Table("E 2 drives/1/area-0\nG 3 drives/1/area-2\n");
    EXPECT_EQ(tavik::GetLogicalDrives(), (1u << 4) | (1u << 6));
    EXPECT_EQ(tavik::GetDriveType(u"E:\\"), tavik::kDriveRemovable);
    EXPECT_EQ(tavik::GetDriveType(u"g:"), tavik::kDriveFixed);
    EXPECT_EQ(tavik::GetDriveType(u"F:\\"), tavik::kDriveNoRootDir);
    EXPECT_EQ(tavik::DriveFolder(u"G:\\"), dir_ / "drives/1/area-2");
    EXPECT_EQ(tavik::ResolveDrivePath(u"G:\\TavikApp"), dir_ / "drives/1/area-2/TavikApp");
}

// An elevated program copies files to what the table names: a table anyone could write must
// not send it out of the bay.
TEST_F(DriveLettersFromTable, AFolderCountsOnlyWhenItIsARealFolderInsideTheBay) {
    fs::create_directories(dir_ / "real/inside");
    fs::create_directories(dir_ / "drives");
    fs::create_symlink(outside_.path(), dir_ / "drives/link");
    fs::create_symlink(dir_ / "real", dir_ / "linked-parent");
    WriteFile(dir_ / "file", "");
    Table(
        "E 2 real/inside\n"
        "F 2 drives/link\n"           // a link out of the bay
        "G 2 linked-parent/inside\n"  // a link on the way
        "H 2 file\n"                  // not a folder
        "I 2 missing\n");             // gone
    EXPECT_EQ(tavik::GetLogicalDrives(), 1u << 4);
    for (const std::u16string root : {u"F:\\", u"G:\\", u"H:\\", u"I:\\"}) {
        EXPECT_EQ(tavik::GetDriveType(root), tavik::kDriveNoRootDir);
        EXPECT_FALSE(tavik::DriveFolder(root));
        EXPECT_FALSE(tavik::ResolveDrivePath(root + u"TavikApp"));
    }
    EXPECT_EQ(tavik::DriveFolder(u"E:\\"), dir_ / "real/inside");
}

// A volume of a given size has the room left by its files, each in whole clusters; where
// no size is given, or no volume holds the folder, the system gives no bound.
TEST_F(DriveLettersFromTable, FreeBytesAreTheVolumesSizeLessItsFiles) {
    fs::create_directories(dir_ / "tool/sub");
    fs::create_directories(dir_ / "open");
    Table("E 3 tool\t40960\nF 2 open\n");
    EXPECT_EQ(tavik::FreeBytes(dir_ / "tool"), 40960u);
    WriteFile(dir_ / "tool/a", std::string(5000, 'a'));  // two clusters
    WriteFile(dir_ / "tool/sub/b", "b");                 // one
    EXPECT_EQ(tavik::FreeBytes(dir_ / "tool"), 40960u - 3 * 4096);
    EXPECT_EQ(tavik::FreeBytes(dir_ / "tool/sub"), 40960u - 3 * 4096);
    WriteFile(dir_ / "tool/c", std::string(40000, 'c'));
    EXPECT_EQ(tavik::FreeBytes(dir_ / "tool"), 0u);
    EXPECT_FALSE(tavik::FreeBytes(dir_ / "open"));
    EXPECT_FALSE(tavik::FreeBytes(outside_.path()));
}

TEST_F(DriveLettersFromTable, ATableThatIsALinkAPipeOrMissingHasNoVolumes) {
    fs::create_directories(dir_ / "area");
    WriteFile(outside_ / "volumes", "tavik-volumes 1\nE 2 area\n");
    fs::create_symlink(outside_ / "volumes", dir_ / "volumes");
    EXPECT_EQ(tavik::GetLogicalDrives(), 0u);
    fs::remove(dir_ / "volumes");
    EXPECT_EQ(tavik::GetLogicalDrives(), 0u);
    // A pipe would hold the reader up forever if it were opened to wait for a writer.
    ASSERT_EQ(::mkfifo((dir_ / "volumes").c_str(), 0600), 0);
    EXPECT_EQ(tavik::GetLogicalDrives(), 0u);
    EXPECT_EQ(tavik::GetDriveType(u"E:\\"), tavik::kDriveNoRootDir);
    fs::remove(dir_ / "volumes");
    Table("E 2 area\n");
    EXPECT_EQ(tavik::GetLogicalDrives(), 1u << 4);
}

}  // namespace

/*
 * Compares the drive-letter functions with what the running Windows or Wine system reports, so the
 * expectations rest on the C drive and on one letter found to be unused. The other tests cover
 * which texts count as a drive root and how a path on a letter is resolved.
 */
#include <gtest/gtest.h>

#include "WinTest.h"
#include "system/DriveLetters.h"

namespace {

// A letter the system does not use, from Y downwards: Wine keeps C and Z, Windows C.
std::optional<char16_t> FreeLetter() {
    const DWORD used = ::GetLogicalDrives();
    // Bit i stands for the letter 'A' + i, so 24 is Y and 3 is D. A, B, C and Z are never offered.
    for (int i = 24; i >= 3; --i) {
        if ((used & (1u << i)) == 0) {
            return static_cast<char16_t>(u'A' + i);
        }
    }
    return std::nullopt;
}

TEST(DriveLetters, TheSystemAnswers) {
    EXPECT_EQ(tavik::GetLogicalDrives(), ::GetLogicalDrives());
    // Bit 2 is the letter C.
    EXPECT_NE(tavik::GetLogicalDrives() & (1u << 2), 0u);
    EXPECT_EQ(tavik::GetDriveType(u"C:\\"), tavik::kDriveFixed);
    EXPECT_EQ(tavik::GetDriveType(u"c:"), tavik::kDriveFixed);
    EXPECT_EQ(tavik::GetDriveType(u"C:/"), tavik::kDriveFixed);
    const auto free = FreeLetter();
    ASSERT_TRUE(free);
    EXPECT_EQ(tavik::GetDriveType(std::u16string{*free, u':', u'\\'}), tavik::kDriveNoRootDir);
}

TEST(DriveLetters, OnlyARootNamesADrive) {
    // "C:x" has a letter and a colon but names something relative to the current folder of that
    // drive, so it is no root.
    for (const char16_t* root :
         {u"", u"C", u"C:\\Windows", u"1:\\", u"\\\\server\\share\\", u"C:x"}) {
        EXPECT_EQ(tavik::GetDriveType(root), tavik::kDriveNoRootDir)
            << std::string(root, root + std::char_traits<char16_t>::length(root));
        EXPECT_FALSE(tavik::DriveFolder(root));
    }
}

TEST(DriveLetters, PathsOnALetterStayOnIt) {
    // The small letter becomes a capital, the slash a backslash, and the "." drops out.
    EXPECT_EQ(tavik::ResolveDrivePath(u"c:\\tools/./TavikApp.exe"),
              std::filesystem::path(L"C:\\tools\\TavikApp.exe"));
    EXPECT_EQ(tavik::ResolveDrivePath(u"C:\\"), std::filesystem::path(L"C:\\"));
    // The first ".." cancels "tools"; the second would climb above the root, so there is no
    // result.
    EXPECT_FALSE(tavik::ResolveDrivePath(u"C:\\tools\\..\\..\\TavikApp.exe"));
    const auto free = FreeLetter();
    ASSERT_TRUE(free);
    EXPECT_FALSE(tavik::ResolveDrivePath(std::u16string{*free, u':', u'\\', u'x'}));
}

}  // namespace

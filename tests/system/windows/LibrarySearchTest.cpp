// The programs may run elevated from a folder the user can write: once they have restricted
// the search, a library planted beside them is not loaded by name. (Wine keeps its own
// system libraries first whatever the search, so a planted uxtheme.dll shows nothing here;
// a name only the program's folder holds shows the search itself.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "WinTest.h"
#include "system/FileCopy.h"

namespace {

namespace fs = std::filesystem;
using namespace wintest;

std::string Load(const fs::path& probe, const fs::path& mark, const std::u16string& search) {
    Child child(probe, {u"load", u"planted.dll", search}, {{u"TAVIK_PLANTED_MARK", U16(mark)}});
    std::string line = child.ReadLine();
    child.Wait();
    return line;
}

TEST(LibrarySearch, ALibraryPlantedBesideTheProgramIsNotLoadedOnceTheSearchIsRestricted) {
    TempDir folder;
    TempDir elsewhere;
    const fs::path probe = folder / u"probe.exe";
    const fs::path mark = elsewhere / u"planted-loaded";
    ASSERT_EQ(tavik::CopyFileOverwrite(U16(ProbePath()), U16(probe)), 0);
    ASSERT_EQ(tavik::CopyFileOverwrite(U16(fs::path(TAVIK_PLANTED_LIBRARY)),
                                       U16(folder / u"planted.dll")),
              0);

    EXPECT_EQ(Load(probe, mark, u"open"), "loaded");
    EXPECT_TRUE(fs::exists(mark)) << "without the restriction the program's folder is searched";
    fs::remove(mark);

    EXPECT_EQ(Load(probe, mark, u"restricted"), "refused");
    EXPECT_FALSE(fs::exists(mark)) << "the planted library was loaded";
}

}  // namespace

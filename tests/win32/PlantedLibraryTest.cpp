// TavikApp.exe may run elevated from a drive's tool area, which the user can write: a
// library named like one the common controls load (uxtheme.dll) planted beside it is not
// loaded while its dialogs come and go.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppTestSupport.h"
#include "Ids.h"

namespace {

namespace fs = std::filesystem;

TEST(PlantedLibrary, ASystemLibraryBesideTheProgramIsNotLoaded) {
    TempBay bay;
    ProgramCopy program;
    fs::copy_file(TAVIK_PLANTED_LIBRARY, program.Folder() / "uxtheme.dll");
    const fs::path mark = bay.Path().parent_path() / "planted-loaded";
    bay.NewDrive(512);

    const ProgramResult result =
        bay.Run(program.App(), "expect msgbox 120\nanswer ok\nkey escape\n", {}, "C.UTF-8",
                {{"TAVIK_UI", "win32"}, {"TAVIK_PLANTED_MARK", mark.string()}});
    EXPECT_NE(result.out.find(Ids("dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n")), std::string::npos)
        << result.out << result.err;
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(fs::exists(mark)) << "the planted uxtheme.dll was loaded";
}

}  // namespace

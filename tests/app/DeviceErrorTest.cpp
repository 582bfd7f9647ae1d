/*
 * Checks the error box shown after a real library call fails on a simulated drive. Each test uses
 * the bay tool to arm a failure, makes the failing call in this process, and compares the script
 * transcript of the box with the expected text. The tool and the library meet through the same bay
 * folder, which the fixture creates and removes.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>

#include "English.h"
#include "RunProgram.h"
#include "ScriptRun.h"
#include "messages/Messages.h"
#include "tests/support/Portable.h"

namespace {

// A bay of its own, with one new drive whose next library call is made to fail.
class DeviceError : public ::testing::Test {
  protected:
    void SetUp() override {
        bay_ = tavik::test::MakeTempFolder("tavik-bay");
        // The library runs inside the test process, so it is pointed at the bay through the
        // environment; the tool gets the same folder as an argument.
        tavik::test::SetEnv("TAVIK_BAY", bay_.string());
        SpeakEnglish();
        ASSERT_EQ(Bay({"new"}), 0);
    }
    void TearDown() override {
        // Removes the language a test may have set, so that it does not carry over to the next
        // one.
        tavik::test::UnsetEnv("LANG");
        std::filesystem::remove_all(bay_);
    }

    int Bay(std::vector<std::string> args) {
        args.insert(args.begin(), {"--bay", bay_.string()});
        return RunProgram(TAVIK_BAY_TOOL, args, {}).status;
    }

    // The error box after a failed call of the drive's status.
    std::string BoxAfterFailedCall() {
        EXPECT_EQ(TAVIK_SearchDevices(), 1u);
        const DeviceHandle handle = TAVIK_GetDeviceHandle(0);
        std::array<std::uint8_t, 36> status{};
        // The armed failure must show here as a zero result; the box afterwards reads the error
        // kept for this handle.
        EXPECT_EQ(TAVIK_GetDeviceStatus(handle, status.data(), 36), 0u);
        return RunScript("answer ok\n",
                         [&] {
                             ShowDeviceError(handle);
                             return 0;
                         })
            .out;
    }

    std::filesystem::path bay_;
};

}  // namespace

TEST_F(DeviceError, ShowsTheErrorTheDriveReported) {
    ASSERT_EQ(Bay({"fail", "1", "GetDeviceStatus", "--error", "5"}), 0);
    EXPECT_EQ(BoxAfterFailedCall(),
              "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nERROR: 5\"\n");

    // The failure is armed again for the second box, this time with sense bytes in place of an
    // error code.
    ASSERT_EQ(Bay({"fail", "1", "GetDeviceStatus", "--sense", "05-74-40"}), 0);
    EXPECT_EQ(BoxAfterFailedCall(),
              "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nSENSE: "
              "05-74-40\"\n");
}

TEST_F(DeviceError, ShowsTheErrorTheDriveReportedInJapanese) {
    ASSERT_EQ(Bay({"fail", "1", "GetDeviceStatus", "--sense", "05-74-40"}), 0);
    // Overrides the English chosen in SetUp before the box is built.
    tavik::test::SetEnv("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(BoxAfterFailedCall(),
              "msgbox error ok \"SCSIコマンドのエラーが発生しました。\\n\\nSENSE: 05-74-40\"\n");
}

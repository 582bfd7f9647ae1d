#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "English.h"
#include "Ids.h"
#include "ScriptRun.h"
#include "TempBay.h"
#include "device/Records.h"
#include "device/TAVIKctrl.h"
#include "settings/Setting.h"
#include "settings/TavikAppDlg.h"
#include "system/DriveLetters.h"
#include "system/ProgramFiles.h"
#include "tests/support/Portable.h"
#include "text/Utf.h"

namespace {

namespace fs = std::filesystem;

// At 512 bytes a sector.
constexpr std::uint64_t kMb = 2048;  // sectors
const std::string kApp = tavik::text::ToUtf8(tavik::kTavikAppFile);
const std::string kLibrary = tavik::text::ToUtf8(tavik::kDeviceLibraryFile);
const std::string kRestart = tavik::text::ToUtf8(tavik::kTavikRestartFile);
// In the order of the copy: the missing-file test removes the last one and expects the two before
// it to have arrived.
const std::vector<std::string> kToolFiles = {kApp, kLibrary, kRestart};

// A text as a transcript quotes it.
std::string Quoted(std::string text) {
    // Stepping by two passes both the inserted backslash and the one it doubles; a smaller step
    // would find the same backslash again and never end.
    for (std::size_t at = 0; (at = text.find('\\', at)) != std::string::npos; at += 2) {
        text.insert(at, 1, '\\');
    }
    return text;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The folder of the drive's fixed (reserved-area) volume with the lowest letter.
std::optional<fs::path> ReservedFolder(DeviceHandle handle) {
    const std::uint32_t letters = TAVIK_GetLogicalDrives(handle);
    // Bit 0 stands for A:, bit 4 for E:. Going upwards and returning at the first match is what
    // makes it the lowest letter. A drive with no fixed volume gives nullopt, which the tests
    // assert against before they use the path.
    for (int i = 0; i < 26; ++i) {
        std::u16string root = u"A:\\";
        root[0] = static_cast<char16_t>(u'A' + i);
        if ((letters & (1u << i)) != 0 && tavik::GetDriveType(root) == tavik::kDriveFixed) {
            return tavik::DriveFolder(root);
        }
    }
    return std::nullopt;
}

// The script backend, also noting every text that the progress line showed.
class LineWatch : public tavik::ui::ScriptBackend {
  public:
    LineWatch(std::istream& in, std::ostream& out, std::ostream& err)
        : ScriptBackend(in, out, err, OnError::Throw) {}
    // The index is a position in the dialog's control list, not a control id, so the id has to be
    // looked up before it is compared.
    void ControlChanged(tavik::framework::DialogState& dialog, int index) override {
        const tavik::framework::ControlState& control =
            dialog.controls[static_cast<std::size_t>(index)];
        if (control.id == 1043) {
            lines.push_back(tavik::text::ToUtf8(control.text));
        }
    }
    // Every change is kept, including the empty text of a blink, so back() is the text the dialog
    // ended on.
    std::vector<std::string> lines;
};

struct SettingRun {
    std::string out;
    std::vector<std::string> lines;  // the texts of the progress line, in order
};

// Emulated drives set up by library calls as a first setup leaves them, a main dialog
// (never run) that lends its status and handle, and the progress dialog run in this
// process with the waits shortened.
constexpr const char* kAnswerAndEnd = "expect msgbox 60\nanswer ok\nexpect end IDD_SETTING 60\n";

class Setting : public ::testing::Test {
  protected:
    void SetUp() override {
        SpeakEnglish();
        // The emulated drive comes back after a tenth of a second, well within the polling time
        // that RunSetting allows.
        tavik::test::SetEnv("TAVIK_RECONNECT_MS", "100");
        // The source folder lies beside the bay and not inside it, otherwise ToolFilesInBay would
        // count the originals as copies.
        source_ = bay_.Path().parent_path() / "program";
        fs::create_directory(source_);
        for (const std::string& name : kToolFiles) {
            // The "new " prefix tells a fresh copy from the "old " one that a test may have placed
            // on the drive.
            WriteFile(source_ / name, "new " + name);
            // The execute permission is set here so that a test can check that it survives the
            // copy.
            fs::permissions(source_ / name, fs::perms::owner_all);
        }
    }

    // Areas of 100 MB and the reserved 20 MiB behind them, formatted for the tool or not.
    DeviceHandle SetUpDrive(std::uint32_t index, bool formatTool) {
        // The search comes first because the handle is then asked for by its index among the
        // drives found.
        EXPECT_GT(TAVIK_SearchDevices(), index);
        const DeviceHandle handle = TAVIK_GetDeviceHandle(index);
        tavik::AreaInfos table;
        tavik::AreaEntry user;
        // The start is left at its default and the reserved entry begins at 100 MB, directly
        // behind this one.
        user.SetFlags(0x41);
        user.SetSize(100 * kMb);
        tavik::AreaEntry reserved;
        reserved.SetFlags(0x41);
        reserved.SetStart(100 * kMb);
        reserved.SetSize(40960);
        table.SetEntry(0, user);
        table.SetEntry(1, reserved);
        // Forty bytes are two entries of twenty; only the entries are passed, without the table's
        // header.
        EXPECT_NE(TAVIK_SetAreaInfos(handle, table.Entries(), 40, 0), 0u);
        // Without this step the drive has a reserved area in its table but no volume on it, which
        // is the case that the "drive name not found" test needs.
        if (formatTool) {
            const auto params = tavik::FormatParams::Make(1, 40960, "TAVIK TOOL");
            EXPECT_NE(TAVIK_FormatArea(handle, params.data()), 0u);
            TAVIK_FormattingArea_Close(handle);
        }
        return handle;
    }

    // The drive the setup is about: its status before it re-attaches, as the start-up
    // read it, and the main dialog on its handle.
    void Choose(DeviceHandle handle) {
        handle_ = handle;
        // ASSERT needs a function returning void, which is why SetUpDrive, returning a handle,
        // uses EXPECT. A failure here leaves main_ empty.
        ASSERT_NE(TAVIK_GetDeviceStatus(handle, status_.data(), tavik::DeviceStatus::kSize), 0u);
        main_ = std::make_unique<CTavikAppDlg>(&status_, handle);
    }

    SettingRun RunSetting(const std::string& script, int attempts = 20) {
        CSetting dialog(main_.get(), handle_);
        dialog.m_nPollAttempts = attempts;
        dialog.m_nPollIntervalMs = 50;
        dialog.m_sourceFolder = source_;
        std::istringstream in(script);
        std::ostringstream out;
        std::ostringstream err;
        LineWatch watch(in, out, err);
        RunScript(
            script, [&] { return dialog.DoModal(); }, &watch);
        return {out.str(), watch.lines};
    }

    // Every file named like one of the tool's anywhere in the bay.
    std::set<fs::path> ToolFilesInBay() const {
        // Full paths over the whole bay, so a copy that landed on a wrong volume or a wrong drive
        // is found as well.
        std::set<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(bay_.Path())) {
            for (const std::string& name : kToolFiles) {
                if (entry.path().filename() == name) {
                    found.insert(entry.path());
                }
            }
        }
        return found;
    }

    // The copy onto a set-up drive fails at TavikRestart with `error`: the box names it and
    // the two files before it stand on the reserved area.
    void ExpectRestartCopyFailsWith(int error) {
        bay_.NewDrive(1024);
        const DeviceHandle handle = SetUpDrive(0, true);
        const std::optional<fs::path> reserved = ReservedFolder(handle);
        ASSERT_TRUE(reserved);
        Choose(handle);
        TAVIK_ReconnectDevice(handle);
        const SettingRun run = RunSetting(kAnswerAndEnd);
        EXPECT_EQ(run.out, Ids("dialog open IDD_SETTING \"Setting\"\n"
                               "msgbox error ok \"Filecopy error:") +
                               std::to_string(error) +
                               "\\nsrc:" + Quoted((source_ / kRestart).string()) + "\\ndst:F:\\\\" +
                               kRestart + Ids("\"\ndialog end IDD_SETTING IDOK\n"));
        EXPECT_EQ(ReadFile(*reserved / kApp), "new " + kApp);
        EXPECT_EQ(ReadFile(*reserved / kLibrary), "new " + kLibrary);
        EXPECT_FALSE(fs::exists(*reserved / kRestart));
        EXPECT_EQ(std::distance(fs::directory_iterator(*reserved), fs::directory_iterator()), 2);
    }

    TempBay bay_;
    fs::path source_;
    DeviceHandle handle_ = 0;
    tavik::DeviceStatus status_;
    // Declared after status_, whose address it holds, so it is destroyed first.
    std::unique_ptr<CTavikAppDlg> main_;
};

// Another drive carries a tool area with lower letters; the old copy on ours is replaced.
// Meanwhile a clock tick keeps calling the library on the old handle, as the main dialog's
// does, and a second thread reads the drive as it comes back.
TEST_F(Setting, CopiesTheToolOntoTheSameDrivesReservedAreaOnly) {
    bay_.NewDrive(1024);
    bay_.NewDrive(1024);
    // This drive is set up first, so its volumes take the lower letters; a search that stopped at
    // the first reserved area would copy here.
    const std::optional<fs::path> other = ReservedFolder(SetUpDrive(0, true));
    const DeviceHandle ours = SetUpDrive(1, true);
    const std::optional<fs::path> reserved = ReservedFolder(ours);
    ASSERT_TRUE(other && reserved);
    // Only one of the three files exists beforehand, so the run covers both replacing a file and
    // creating one.
    WriteFile(*reserved / kApp, "old " + kApp);
    Choose(ours);
    TAVIK_ReconnectDevice(ours);

    std::mutex mutex;
    std::set<std::uint32_t> failures;
    // With fresh false it stays on the old handle, as the main dialog would. With fresh true it
    // searches again each round and takes index 1 only while both drives are present, since with
    // one drive away the second index names nothing.
    auto tick = [&](const std::stop_token& stop, bool fresh) {
        while (!stop.stop_requested()) {
            DeviceHandle handle = ours;
            if (fresh) {
                handle = TAVIK_SearchDevices() == 2 ? TAVIK_GetDeviceHandle(1) : 0;
            }
            tavik::TimeStatus time;
            // A zero return is a failure; its code is fetched at once, before this thread makes
            // another call.
            if (handle != 0 && TAVIK_GetTimeStatus(handle, time.data(), 28, 0) == 0) {
                tavik::ErrorInfo error;
                TAVIK_GetErrorInfo(handle, error.data());
                const std::lock_guard lock(mutex);
                failures.insert(error.Code());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    SettingRun run;
    {
        // Leaving this block asks both threads to stop and joins them. The lambda holds its
        // surroundings by reference, so the threads must be gone before those are destroyed, and
        // after the join failures can be read without the lock.
        const std::jthread clock(tick, false);
        const std::jthread reader(tick, true);
        run = RunSetting(kAnswerAndEnd);
    }

    EXPECT_EQ(run.out,
              Ids("dialog open IDD_SETTING \"Setting\"\n"
                  "msgbox information ok \"Re-connect USB cable after once unplug for more than 10 "
                  "seconds.\"\n"
                  "dialog end IDD_SETTING IDOK\n"));
    EXPECT_EQ(run.lines.back(), "Setting Complete");
    for (const std::string& name : kToolFiles) {
        EXPECT_EQ(ReadFile(*reserved / name), "new " + name);
        EXPECT_FALSE(fs::exists(*other / name)) << name;
    }
    EXPECT_EQ(fs::status(*reserved / kApp).permissions() & fs::perms::owner_exec,
              fs::perms::owner_exec);
    // The only failure either thread saw is the drive being away: nothing mixed up.
    EXPECT_EQ(failures, std::set<std::uint32_t>{1167});
}

TEST_F(Setting, BlinksAndCannotBeEndedByAPersonWhileTheWorkerRuns) {
    bay_.NewDrive(1024);
    Choose(SetUpDrive(0, true));  // no re-attach is asked for: the drive never leaves
    // Sixty attempts keep the worker polling for about three seconds, long enough for the ticks
    // and keys to arrive first. The first tick leaves the text, the second blanks it and the third
    // restores it. Escape and Enter leave no trace in the transcript, and the dialog ends only
    // after the box.
    const SettingRun run = RunSetting(
        "dump\ntick\ndump\ntick\ndump\ntick\ndump\nkey escape\nkey enter\n"
        "expect msgbox 60\nanswer ok\nexpect end IDD_SETTING 60\n",
        60);
    EXPECT_EQ(Only(run.out, {IDC_MESSAGE}),
              Ids("dialog open IDD_SETTING \"Setting\"\n"
                  "window IDD_SETTING \"Setting\"\nIDC_MESSAGE static enabled \"Now Setting\"\n"
                  "window IDD_SETTING \"Setting\"\nIDC_MESSAGE static enabled \"Now Setting\"\n"
                  "window IDD_SETTING \"Setting\"\nIDC_MESSAGE static enabled \"\"\n"
                  "window IDD_SETTING \"Setting\"\nIDC_MESSAGE static enabled \"Now Setting\"\n"
                  "msgbox error ok \"Tavik disconnect failed.\"\n"
                  "dialog end IDD_SETTING IDOK\n"));
    EXPECT_TRUE(ToolFilesInBay().empty());
}

TEST_F(Setting, ADriveBackWithoutItsReservedAreaGetsNothing) {
    bay_.NewDrive(1024);
    Choose(SetUpDrive(0, false));
    TAVIK_ReconnectDevice(handle_);
    const SettingRun run = RunSetting(kAnswerAndEnd);
    EXPECT_EQ(run.out, Ids("dialog open IDD_SETTING \"Setting\"\n"
                           "msgbox error ok \"Reserved area drive name not found.\"\n"
                           "dialog end IDD_SETTING IDOK\n"));
    EXPECT_TRUE(ToolFilesInBay().empty());
}

TEST_F(Setting, ADriveThatNeverReturnsIsNotFound) {
    bay_.NewDrive(1024);
    Choose(SetUpDrive(0, true));
    tavik::test::SetEnv("TAVIK_RECONNECT_MS", "5000");
    TAVIK_ReconnectDevice(handle_);
    ASSERT_EQ(bay_.Bay({"unplug", "1"}).status, 0);
    const SettingRun run = RunSetting(kAnswerAndEnd, 10);
    EXPECT_EQ(run.out, Ids("dialog open IDD_SETTING \"Setting\"\n"
                           "msgbox error ok \"Not found Tavik Drive\"\n"
                           "dialog end IDD_SETTING IDOK\n"));
    EXPECT_EQ(run.lines.back(), "Not found Tavik Drive");
    EXPECT_TRUE(ToolFilesInBay().empty());
}

#ifndef _WIN32
// To the system a folder's name is bytes, not always valid text: the tool is copied from such
// a folder onto a bay whose path is one all the same, and nothing is lost on the way.
TEST_F(Setting, CopiesFromAndToFoldersWhoseNamesAreNoValidText) {
    const fs::path oddBay = bay_.Path().parent_path() / "bay\xff";
    fs::create_directory_symlink(bay_.Path(), oddBay);
    tavik::test::SetEnv("TAVIK_BAY", oddBay.string());
    const fs::path oddSource = source_.parent_path() / "program\xfe";
    fs::rename(source_, oddSource);
    source_ = oddSource;
    bay_.NewDrive(1024);
    const DeviceHandle handle = SetUpDrive(0, true);
    const std::optional<fs::path> reserved = ReservedFolder(handle);
    ASSERT_TRUE(reserved);
    ASSERT_NE(reserved->string().find("bay\xff"), std::string::npos);
    Choose(handle);
    TAVIK_ReconnectDevice(handle);
    const SettingRun run = RunSetting(kAnswerAndEnd);
    EXPECT_EQ(run.out,
              Ids("dialog open IDD_SETTING \"Setting\"\n"
                  "msgbox information ok \"Re-connect USB cable after once unplug for more than 10 "
                  "seconds.\"\n"
                  "dialog end IDD_SETTING IDOK\n"));
    for (const std::string& name : kToolFiles) {
        EXPECT_EQ(ReadFile(*reserved / name), "new " + name);
    }
}

// A copy that fails from such a folder still says so, in the box the user reads.
TEST_F(Setting, AFailedCopyFromAFolderWhoseNameIsNoValidTextIsReported) {
    const fs::path oddSource = source_.parent_path() / "program\xfe";
    fs::rename(source_, oddSource);
    source_ = oddSource;
    fs::remove(source_ / kLibrary);
    bay_.NewDrive(1024);
    const DeviceHandle handle = SetUpDrive(0, true);
    const std::optional<fs::path> reserved = ReservedFolder(handle);
    ASSERT_TRUE(reserved);
    Choose(handle);
    TAVIK_ReconnectDevice(handle);
    const SettingRun run = RunSetting(kAnswerAndEnd);
    // The byte that is no text shows as the replacement character.
    const std::string shown =
        Quoted((source_.parent_path() / "program\xef\xbf\xbd").string()) + "/" + kLibrary;
    EXPECT_EQ(run.out, Ids("dialog open IDD_SETTING \"Setting\"\n"
                           "msgbox error ok \"Filecopy error:2\\nsrc:") +
                           shown + "\\ndst:F:\\\\" + kLibrary +
                           Ids("\"\ndialog end IDD_SETTING IDOK\n"));
    EXPECT_EQ(ReadFile(*reserved / kApp), "new " + kApp);
    EXPECT_FALSE(fs::exists(*reserved / kLibrary));
}
#endif

TEST_F(Setting, AMissingSourceFileStopsTheCopyAfterTheFilesBeforeIt) {
    fs::remove(source_ / kRestart);
    ExpectRestartCopyFailsWith(2);
}

// The reserved area holds no more than its 20 MiB, less its file system: a tool too big for
// it fails there as on a full volume, and the box says so.
TEST_F(Setting, AToolTooBigForTheReservedAreaIsAFailedCopy) {
#ifdef _WIN32
    GTEST_SKIP() << "under Wine a drive letter has the room of the host's folder behind it";
#endif
#ifdef TAVIK_INSTRUMENTED_BUILD
    GTEST_SKIP() << "an instrumented build's volumes have no bound";
#endif
    WriteFile(source_ / kRestart, std::string(20 * 1024 * 1024, 'x'));
    ExpectRestartCopyFailsWith(28);
}

}  // namespace

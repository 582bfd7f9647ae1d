// The main settings dialog's clock ticking, the setting worker waiting for the drive and
// copying the tool, and a second process writing the same drive, all at once, round after
// round for TAVIK_SOAK_SECONDS (3 by default; run-long.sh asks for 60). Run under
// ThreadSanitizer it finds races; in any build it finds lost updates.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "English.h"
#include "TempBay.h"
#include "device/Records.h"
#include "device/TAVIKctrl.h"
#include "device/emulator/Bay.h"
#include "framework/Ui.h"
#include "framework/backends/script/ScriptBackend.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "settings/Setting.h"
#include "settings/TavikAppDlg.h"
#include "text/Utf.h"

namespace {

namespace fs = std::filesystem;
using tavik::framework::DialogState;
using tavik::framework::MessageBoxWindow;
using tavik::framework::Ui;
using tavik::framework::Window;

constexpr std::uint64_t kMb = 2048;  // sectors
constexpr std::uint32_t kFaultTimes = 1000000;
const char* const kToolFiles[] = {"TavikApp", "libTAVIKctrl.so", "TavikRestart"};

int SecondsWanted() {
    const char* text = std::getenv("TAVIK_SOAK_SECONDS");
    return text != nullptr ? std::atoi(text) : 3;
}

// The person at the screen: keeps the clocks ticking, answers every box with OK and closes
// the main dialog once its round is over.
class Person : public std::streambuf {
  public:
    // Atomic because the setting thread of the round polls it while the user-interface thread
    // counts; the plain members beside it are not shared while a round runs.
    std::atomic<long> mainTicks{0};  // this round's, while the main dialog is on top
    long ticks = 0;                  // every timer round, on the user-interface thread only
    std::atomic<bool> roundOver{false};
    std::vector<std::string> boxes;  // every box's text, on the user-interface thread only

  protected:
    // Called when the script reader has used up the last line, so each command is chosen for the
    // window on top at that moment. It never reports an end, so the reader cannot run out of
    // commands.
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        // The get area points into this string after the call returns, so it must be a member; the
        // newline ends the command for a reader that takes whole lines.
        line_ = Next() + '\n';
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::string Next() {
        const Window* top = Ui::Current().Top();
        if (top->GetKind() == Window::Kind::MessageBox) {
            boxes.push_back(tavik::text::ToUtf8(static_cast<const MessageBoxWindow*>(top)->Text()));
            return "answer ok";
        }
        // A tick every few milliseconds: the clocks' one second, made short.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Ticks sent while the setting dialog is on top count in ticks but not in mainTicks. The
        // check of roundOver sits inside this branch so that "close" goes to the main dialog
        // alone.
        if (static_cast<const DialogState*>(top)->TemplateId() == CTavikAppDlg::IDD) {
            if (roundOver) {
                return "close";
            }
            ++mainTicks;
        }
        ++ticks;
        return "tick";
    }
    std::string line_;
};

struct Second {
    long calls = 0;
    std::uint32_t erase = 0;
    long faultFailures = 0;
    // Starts at -1 so that a missing or unreadable result line fails the check for 0 instead of
    // passing as a clean run.
    long unexpected = -1;
};

class ConcurrencySoak : public ::testing::Test {
  protected:
    void SetUp() override {
        SpeakEnglish();
        ::setenv("TAVIK_RECONNECT_MS", "50", 1);
        drive_ = bay_.NewDrive(1024);
        ASSERT_EQ(bay_.Bay({"clock", std::to_string(drive_), "--skew", "0"}).status, 0);
        // As a first setup leaves a drive without a secure area: a user area and the
        // tool's area, formatted.
        ASSERT_EQ(TAVIK_SearchDevices(), 1u);
        const DeviceHandle handle = TAVIK_GetDeviceHandle(0);
        tavik::AreaInfos table;
        tavik::AreaEntry user;
        user.SetFlags(tavik::kAreaFlagInUse | tavik::kAreaFlagFirstSetup);
        user.SetSize(100 * kMb);
        // Copies the flags of the user area; start and size are then replaced. The tool's area
        // starts at sector 100 * 2048 = 204800, right where the user area ends, and its 40960
        // sectors are 20 * kMb.
        tavik::AreaEntry tool = user;
        tool.SetStart(100 * kMb);
        tool.SetSize(40960);
        table.SetEntry(0, user);
        table.SetEntry(1, tool);
        // 40 bytes are the two entries set above, at 20 bytes each.
        ASSERT_NE(TAVIK_SetAreaInfos(handle, table.Entries(), 40, 0), 0u);
        // Index 1 is the tool's entry in the table, and the size repeats that entry's 40960
        // sectors.
        const auto params = tavik::FormatParams::Make(1, 40960, "TAVIK TOOL");
        ASSERT_NE(TAVIK_FormatArea(handle, params.data()), 0u);
        // Each failing call of the second process uses up one of these times, which makes the
        // count a shared value where a lost write shows. The number is large so that it outlasts
        // the run: once used up, the call would succeed and the second process would report it as
        // unexpected.
        ASSERT_EQ(bay_.Bay({"fail", std::to_string(drive_), "SetIdleLockPeriod", "--times",
                            std::to_string(kFaultTimes)})
                      .status,
                  0);
        source_ = bay_.Path().parent_path() / "program";
        fs::create_directory(source_);
        for (const char* name : kToolFiles) {
            // Each file's content holds its own name, so the check at the end can tell a right
            // copy from a mixed-up or empty one.
            std::ofstream(source_ / name) << "tool " << name;
        }
    }

    tavik::DriveState Drive() const { return tavik::Bay(bay_.Path()).Store(drive_).Read(); }

    // The second process, started now; its tally once it has ended.
    std::function<Second()> StartSecond(int seconds) {
        const fs::path out = bay_.Path().parent_path() / "second.out";
        const fs::path err = bay_.Path().parent_path() / "second.err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Output goes to files, not pipes: nobody reads it until the rounds are over, and a full
        // pipe would stall the second process.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> args = {TAVIK_SOAK_SECOND, bay_.Path().string(),
                                         std::to_string(seconds)};
        std::vector<char*> argv;
        for (std::string& a : args) {
            // argv points into the strings of args, so args must not change or go away before the
            // spawn.
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        pid_t pid = 0;
        EXPECT_EQ(::posix_spawn(&pid, TAVIK_SOAK_SECOND, &actions, nullptr, argv.data(), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        // Captures by value, since the locals are gone when the test calls this. Call it once: it
        // waits for the process and collects its exit status.
        return [pid, out, err] {
            int status = 0;
            ::waitpid(pid, &status, 0);
            std::ifstream errors(err);
            const std::string errText{std::istreambuf_iterator<char>(errors), {}};
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errText;
            Second second;
            std::ifstream in(out);
            std::string line;
            std::getline(in, line);
            std::sscanf(line.c_str(), "calls=%ld erase=%u fault_failures=%ld unexpected=%ld",
                        &second.calls, &second.erase, &second.faultFailures, &second.unexpected);
            EXPECT_EQ(second.unexpected, 0) << errText;
            return second;
        };
    }

    TempBay bay_;
    int drive_ = 0;
    fs::path source_;
};

TEST_F(ConcurrencySoak, ClockTickSettingWorkerAndSecondProcessLoseNoUpdate) {
    const int seconds = SecondsWanted();
    // Read before the second process and the first round start, as the base for counting
    // re-attachments.
    const std::uint64_t generation = Drive().generation;
    const auto finishSecond = StartSecond(seconds);
    const std::string copied = tavik::text::ToUtf8(tavik::resources::LoadString(IDS_RECONNECT_USB));

    Person person;
    std::istream script(&person);
    std::ostringstream out;
    std::ostringstream err;
    tavik::ui::ScriptBackend backend(script, out, err, tavik::ui::ScriptBackend::OnError::Throw);
    Ui ui(backend);

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int rounds = 0;
    while (std::chrono::steady_clock::now() < end) {
        // The drive as the start-up finds it, now that it is back.
        DeviceHandle handle = 0;
        // Tries up to 2000 times with a pause of 1 ms, so the drive gets at least two seconds to
        // return from the re-attachment of the round before. The search comes first because the
        // handle is taken from what it finds.
        for (int i = 0; i < 2000 && handle == 0; ++i) {
            handle = TAVIK_SearchDevices() == 1 ? TAVIK_GetDeviceHandle(0) : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(handle, 0u) << "the drive did not come back";
        tavik::DeviceStatus status;
        ASSERT_NE(TAVIK_GetDeviceStatus(handle, status.data(), tavik::DeviceStatus::kSize), 0u);
        CTavikAppDlg main(&status, handle);
        // Must be reset before the dialog opens: left true from the round before, it would make
        // the person close the main dialog at once, before the setting has run.
        person.roundOver = false;
        person.mainTicks = 0;
        const std::size_t boxesBefore = person.boxes.size();
        // A plain int is enough: the thread writes it, and the test reads it only after the
        // jthread has joined at the end of the block.
        int settingResult = 0;
        {
            // What OK of a first setup does last: the drive re-attaches while the setting
            // dialog and its worker wait for it above the main dialog.
            std::jthread apply([&] {
                // Five ticks show that the main dialog is open and its clock is running, so the
                // re-attachment really falls into the ticking.
                while (person.mainTicks < 5) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                TAVIK_ReconnectDevice(handle);
                settingResult = ui.Run([&] {
                    CSetting setting(&main, handle);
                    // 200 attempts at 10 ms apart allow about two seconds of waiting for the
                    // drive.
                    setting.m_nPollAttempts = 200;
                    setting.m_nPollIntervalMs = 10;
                    setting.m_sourceFolder = source_;
                    return setting.DoModal();
                });
                // Set only after the setting dialog has returned; the main dialog stays open until
                // then, and its DoModal below returns once the person sees this flag.
                person.roundOver = true;
            });
            main.DoModal();
        }
        ++rounds;
        ASSERT_EQ(settingResult, IDOK) << "round " << rounds;
        // Exactly one box per round, the one asking to reconnect; an error box from either dialog
        // would raise the count or change the last text.
        ASSERT_EQ(person.boxes.size(), boxesBefore + 1) << "round " << rounds;
        ASSERT_EQ(person.boxes.back(), copied) << "round " << rounds;
    }
    // Waits for the second process to end before the drive is read, so that no write can fall
    // between its tally and the state compared with it.
    const Second second = finishSecond();

    const tavik::DriveState drive = Drive();
    // Each round re-attaches once: from generation 3, 40 rounds must end at 43. A lower number
    // means that another writer put back an older state.
    EXPECT_EQ(drive.generation, generation + static_cast<std::uint64_t>(rounds))
        << "a re-attach was lost";
    EXPECT_EQ(drive.erasePeriod, second.erase) << "the second process's last write was lost";
    ASSERT_EQ(drive.faults.size(), 1u);
    // With 1500 failed calls, 998500 times must be left; more would mean that a use was
    // overwritten.
    EXPECT_EQ(drive.faults[0].times, kFaultTimes - static_cast<std::uint32_t>(second.faultFailures))
        << "a use of the fault was lost";
    for (const char* name : kToolFiles) {
        bool found = false;
        for (const tavik::Volume& v :
             tavik::Bay(bay_.Path()).Volumes(tavik::Bay(bay_.Path()).Snapshot(0))) {
            std::ifstream in(v.folder / name);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            // The file must be on a fixed volume with its full content; a copy on a removable
            // volume does not count.
            found = found || (v.fixed && text == std::string("tool ") + name);
        }
        EXPECT_TRUE(found) << name << " is not on the tool's area";
    }
    std::printf(
        "concurrency soak: %d s, %d setting rounds, %ld timer rounds, %ld calls of the "
        "second process\n",
        seconds, rounds, person.ticks, second.calls);
}

}  // namespace

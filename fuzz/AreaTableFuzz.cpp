// The area-table reader of the main settings dialog and of the area dialog, fed whatever a
// drive could answer: the main dialog's first refresh reads the table, the time status and
// the hint, lists the areas and sets its options; its clock ticks once; the area dialog is
// opened from it where the dialog allows, and made from the table it read in any case.
// Inputs that ask for it then divide a new emulated drive the same way, in a bay of the
// fuzzer's own, fill in the options and press OK: the first setup is written to the drive
// and the progress dialog installs the tool, with the drive's faults the input names.
#include <stdlib.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include "device/emulator/Bay.h"
#include "device/emulator/Functions.h"
#include "framework/Ui.h"
#include "framework/backends/script/ScriptBackend.h"
#include "fuzz/AutoPilot.h"
#include "fuzz/FakeDrive.h"
#include "settings/SetAreaInfosDlg.h"
#include "settings/Setting.h"
#include "settings/TavikAppDlg.h"

namespace {

using tavik::framework::DialogState;
using tavik::fuzz::AutoPilot;

// The bits of the input's first word.
enum Flag : std::uint32_t {
    kJapanese = 1u << 0,
    kSecureDisk3 = 1u << 1,
    kApply = 1u << 2,  // also set up an emulated drive and press OK
    kPassword = 1u << 3,
    kTwoPasswords = 1u << 4,
    kManualKey = 1u << 5,
    kAutoClear = 1u << 6,
    kMinutes = 1u << 7,
    kAutoLogOff = 1u << 8,
    kShowRemaining = 1u << 9,
};

// The texts typed after the area sizes, each on its own line; a missing line keeps its
// default.
struct Typed {
    std::string period = "1";
    std::string idleMinutes = "1";
    std::string key = "0a1b";
    std::string trials = "3";
};

constexpr std::uint64_t kDriveSectors = 1024ull * 2048;  // 1 GB: sizes reach past it

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <std::size_t N>
    void Fill(tavik::ByteRecord<N>& record) {
        Take(record.data(), N);
    }
    std::uint32_t U32() {
        std::uint8_t b[4] = {};
        Take(b, 4);
        return tavik::ReadBE32(b);
    }
    std::string Rest() {
        std::string rest(reinterpret_cast<const char*>(data_), size_);
        size_ = 0;
        return rest;
    }

  private:
    void Take(std::uint8_t* out, std::size_t n) {
        const std::size_t have = n < size_ ? n : size_;
        std::memcpy(out, data_, have);
        data_ += have;
        size_ -= have;
    }
    const std::uint8_t* data_;
    std::size_t size_;
};

bool MainDialogOpen() {
    for (const auto* window : tavik::framework::Ui::Current().Windows()) {
        if (window->GetKind() == tavik::framework::Window::Kind::Dialog && !window->Ended() &&
            static_cast<const DialogState*>(window)->TemplateId() == CTavikAppDlg::IDD) {
            return true;
        }
    }
    return false;
}

bool Enabled(DialogState& dialog, int id) {
    const auto* control = dialog.Find(id);
    return control != nullptr && control->enabled;
}

std::string Click(int id) {
    return "click " + std::to_string(id);
}

std::string Type(int id, const std::string& text) {
    return "type " + std::to_string(id) + " " + AutoPilot::Quote(text);
}

// The area dialog's steps: the sizes typed, Disk3 marked Secure if asked.
void DivideAreas(std::vector<std::string>& steps, const std::vector<std::string>& sizes,
                 std::uint32_t flags, DialogState& dialog) {
    constexpr int kSizeEdits[] = {IDC_DISK1_SIZE, IDC_DISK2_SIZE, IDC_DISK3_SIZE};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        steps.push_back(Type(kSizeEdits[i], sizes[i]));
    }
    if ((flags & kSecureDisk3) != 0 && Enabled(dialog, IDC_DISK3_SECURE)) {
        steps.push_back(Click(IDC_DISK3_SECURE));
    }
}

// The dialogs on the drive that answers with the input's bytes.
void ReadFuzzedDrive(std::uint32_t flags, const std::vector<std::string>& sizes) {
    AutoPilot pilot([&](DialogState& dialog) -> std::vector<std::string> {
        std::vector<std::string> steps;
        if (dialog.TemplateId() == static_cast<int>(CTavikAppDlg::IDD) &&
            Enabled(dialog, IDC_AREA_SETTINGS)) {
            steps.push_back(Click(IDC_AREA_SETTINGS));
        }
        if (dialog.TemplateId() == static_cast<int>(CSetAreaInfosDlg::IDD)) {
            DivideAreas(steps, sizes, flags, dialog);
            // OK hands the table back to the main dialog: only while that is on screen.
            if (MainDialogOpen() && Enabled(dialog, IDOK)) {
                steps.push_back(Click(IDOK));
            }
        }
        return steps;
    });
    std::istream script(&pilot);
    std::ostringstream out;
    std::ostringstream err;
    tavik::ui::ScriptBackend backend(script, out, err, tavik::ui::ScriptBackend::OnError::Throw);
    tavik::framework::Ui ui(backend);
    const tavik::DeviceStatus status = tavik::fuzz::Drive().status;
    CTavikAppDlg main(&status, tavik::fuzz::kHandle);
    try {
        main.DoModal();
        CSetAreaInfosDlg areas(&main);
        areas.DoModal();
    } catch (const tavik::ui::ScriptFailure&) {
        // A dialog that would not close: what it did until then was checked all the same.
    }
    // To see what a finding did: TAVIK_FUZZ_SHOW=1 fuzz_area_table FILE.
    if (std::getenv("TAVIK_FUZZ_SHOW") != nullptr) {
        std::fputs(out.str().c_str(), stderr);
    }
}

// A bay of this process alone, removed at its end; TAVIK_BAY names it.
class OwnBay {
  public:
    OwnBay() {
        // In memory where the system offers it: the drive syncs every state it writes.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = base / "tavik-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        root_ = pattern;
        ::setenv("TAVIK_BAY", root_.c_str(), 1);
    }
    ~OwnBay() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // The bay's only drive, new and never set up; the next calls of each function whose
    // bit is set in failing fail once.
    void FreshDrive(std::uint32_t failing) const {
        std::filesystem::remove_all(root_ / "drives");
        const tavik::Bay bay(root_);
        const unsigned number = bay.NewDrive(kDriveSectors);
        if (failing == 0) {
            return;
        }
        bay.Store(number).Update([failing](tavik::DriveState& state) {
            constexpr auto kLast = static_cast<unsigned>(tavik::Function::kWriteHintData);
            for (unsigned bit = 0; bit <= kLast; ++bit) {
                const auto function = static_cast<tavik::Function>(bit);
                // The search stays whole: without it no dialog is opened at all.
                if ((failing >> bit & 1u) != 0 && function != tavik::Function::kSearchDevices &&
                    function != tavik::Function::kGetDeviceHandle) {
                    state.faults.push_back(
                        {.function = function, .code = 5, .sense = {}, .times = 1});
                }
            }
        });
    }

  private:
    std::filesystem::path root_;
};

OwnBay* ownBay = nullptr;

// What a first setup left on the drive: after OK ended the dialog, its table with the
// tool's reserved area last; after it stayed open and was cancelled, the drive as it was
// found, unless taking the setup back was made to fail.
void CheckDrive(bool setUp, std::uint32_t failing) {
    tavik::AreaInfos table;
    const DeviceHandle handle = TAVIK_SearchDevices() != 0 ? TAVIK_GetDeviceHandle(0) : 0;
    // Not back from re-attaching yet, or a fault not used up: nothing to read.
    if (handle == 0 || !TAVIK_GetAreaInfos(handle, table.data(), tavik::AreaInfos::kSize)) {
        return;
    }
    const std::uint32_t count = table.CountByte();
    const bool reservedLast = count >= 2 && count <= tavik::AreaInfos::kMaxEntries &&
                              table.GetEntry(count - 1).Size() == tavik::kReservedAreaSectors;
    const bool fresh = table.GetEntry(0).Size() == tavik::kAreaSizeRest;
    const std::uint32_t undoFaults =
        1u << static_cast<unsigned>(tavik::Function::kClearEncryptionInfo) |
        1u << static_cast<unsigned>(tavik::Function::kResetAreaInfos);
    if (setUp && !reservedLast) {
        std::fprintf(stderr, "OK ended the dialog, but the drive holds no first setup\n");
        std::abort();
    }
    if (!setUp && !fresh && (failing & undoFaults) == 0) {
        std::fprintf(stderr, "a first setup that failed was left on the drive\n");
        std::abort();
    }
}

// The main dialog on a new emulated drive: areas divided, options filled in, OK.
void SetUpEmulatedDrive(std::uint32_t flags, std::uint32_t failing,
                        const std::vector<std::string>& sizes, const Typed& typed) {
    ownBay->FreshDrive(failing);
    tavik::fuzz::UseLibrary(true);
    AutoPilot pilot([&](DialogState& dialog) -> std::vector<std::string> {
        std::vector<std::string> steps;
        switch (dialog.TemplateId()) {
            case CTavikAppDlg::IDD:
                steps.push_back(AutoPilot::IfEnabled(Click(IDC_AREA_SETTINGS)));
                if ((flags & kPassword) != 0) {
                    steps.push_back(AutoPilot::IfEnabled(Click(IDC_PASSWORD_SETTINGS)));
                }
                if ((flags & kManualKey) != 0) {
                    steps.push_back(AutoPilot::IfEnabled(Click(IDC_MANUAL_KEY)));
                    steps.push_back(AutoPilot::IfEnabled(Click(IDC_ENCRYPTION_KEY)));
                }
                if ((flags & kAutoClear) != 0) {
                    steps.push_back(AutoPilot::IfEnabled(Click(IDC_AUTO_CLEAR)));
                    if ((flags & kMinutes) != 0) {
                        steps.push_back(AutoPilot::IfEnabled(Click(IDC_MINUTES)));
                    }
                    steps.push_back(AutoPilot::IfEnabled(Type(IDC_ERASE_PERIOD, typed.period)));
                }
                if ((flags & kAutoLogOff) != 0) {
                    steps.push_back(AutoPilot::IfEnabled(Click(IDC_AUTO_LOG_OFF)));
                    steps.push_back(
                        AutoPilot::IfEnabled(Type(IDC_IDLE_MINUTES, typed.idleMinutes)));
                }
                if ((flags & kShowRemaining) != 0) {
                    steps.push_back(AutoPilot::IfEnabled(Click(IDC_SHOW_REMAINING)));
                }
                steps.push_back(AutoPilot::IfEnabled(Click(IDOK)));
                break;
            case CSetAreaInfosDlg::IDD:
                DivideAreas(steps, sizes, flags, dialog);
                steps.push_back(AutoPilot::IfEnabled(Click(IDOK)));
                break;
            case IDD_SET_PASSWORD:
                steps.push_back(Type(IDC_1ST_PASSWORD, "first"));
                steps.push_back(Type(IDC_1ST_PASSWORD_AGAIN, "first"));
                if ((flags & kTwoPasswords) != 0) {
                    steps.push_back(AutoPilot::IfEnabled(Click(IDC_FIRST_AND_SECOND)));
                    steps.push_back(AutoPilot::IfEnabled(Type(IDC_2ND_PASSWORD, "second")));
                    steps.push_back(AutoPilot::IfEnabled(Type(IDC_2ND_PASSWORD_AGAIN, "second")));
                    steps.push_back(AutoPilot::IfEnabled(Type(IDC_TRIALS, typed.trials)));
                }
                steps.push_back(AutoPilot::IfEnabled(Click(IDOK)));
                break;
            case IDD_SET_ENCRYPTION_KEY:
                steps.push_back(Type(IDC_KEY, typed.key));
                steps.push_back(AutoPilot::IfEnabled(Click(IDOK)));
                break;
            case CSetting::IDD:
                // Every road of the worker ends in one box; the dialog closes after it.
                steps.push_back("expect msgbox 60");
                steps.push_back("expect end " + std::to_string(CSetting::IDD) + " 60");
                break;
            default:
                break;
        }
        return steps;
    });
    std::istream script(&pilot);
    std::ostringstream out;
    std::ostringstream err;
    tavik::ui::ScriptBackend backend(script, out, err, tavik::ui::ScriptBackend::OnError::Throw);
    tavik::framework::Ui ui(backend);
    if (TAVIK_SearchDevices() != 0) {
        const DeviceHandle handle = TAVIK_GetDeviceHandle(0);
        tavik::DeviceStatus status;
        if (handle != 0 &&
            TAVIK_GetDeviceStatus(handle, status.data(), tavik::DeviceStatus::kSize) != 0) {
            CTavikAppDlg main(&status, handle);
            try {
                CheckDrive(main.DoModal() == IDOK, failing);
            } catch (const tavik::ui::ScriptFailure&) {
                // As above; the drive is then wherever the steps left it.
            }
        }
    }
    tavik::fuzz::UseLibrary(false);
    if (std::getenv("TAVIK_FUZZ_SHOW") != nullptr) {
        std::fputs(out.str().c_str(), stderr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A zone with daylight saving, where local times can be missing or twice.
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    // The emulated drive is back at once, and the progress dialog looks for it often.
    ::setenv("TAVIK_RECONNECT_MS", "1", 1);
    CSetting::DefaultPace() = {.attempts = 2000, .intervalMs = 1};
    static OwnBay bay;
    ownBay = &bay;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    tavik::fuzz::FakeDrive& drive = tavik::fuzz::Drive();
    drive = {};
    const std::uint32_t flags = in.U32();
    drive.failing = in.U32();
    in.Fill(drive.error);
    in.Fill(drive.hint);
    drive.letters = in.U32();
    in.Fill(drive.status);
    in.Fill(drive.times);
    in.Fill(drive.areas);
    std::vector<std::string> sizes;
    std::istringstream rest(in.Rest());
    for (std::string line; sizes.size() < 3 && std::getline(rest, line);) {
        sizes.push_back(line);
    }
    Typed typed;
    for (std::string* text : {&typed.period, &typed.idleMinutes, &typed.key, &typed.trials}) {
        if (std::string line; std::getline(rest, line)) {
            *text = line;
        }
    }
    ::setenv("LC_ALL", (flags & kJapanese) != 0 ? "ja_JP.UTF-8" : "en_US.UTF-8", 1);

    ReadFuzzedDrive(flags, sizes);
    if ((flags & kApply) != 0) {
        SetUpEmulatedDrive(flags, drive.failing, sizes, typed);
    }
    return 0;
}

// The area-table reader of the main settings dialog and of the area dialog, fed whatever a
// drive could answer: the main dialog's first refresh reads the table, the time status and
// the hint, lists the areas and sets its options; its clock ticks once; the area dialog is
// opened from it where the dialog allows, and made from the table it read in any case.
#include <stdlib.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Ui.h"
#include "framework/backends/script/ScriptBackend.h"
#include "fuzz/AutoPilot.h"
#include "fuzz/FakeDrive.h"
#include "settings/SetAreaInfosDlg.h"
#include "settings/TavikAppDlg.h"

namespace {

using tavik::framework::DialogState;
using tavik::fuzz::AutoPilot;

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A zone with daylight saving, where local times can be missing or twice.
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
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
    ::setenv("LC_ALL", (flags & 1) != 0 ? "ja_JP.UTF-8" : "en_US.UTF-8", 1);

    AutoPilot pilot([&](DialogState& dialog) -> std::vector<std::string> {
        std::vector<std::string> steps;
        if (dialog.TemplateId() == static_cast<int>(CTavikAppDlg::IDD) &&
            Enabled(dialog, IDC_AREA_SETTINGS)) {
            steps.push_back("click " + std::to_string(IDC_AREA_SETTINGS));
        }
        if (dialog.TemplateId() == static_cast<int>(CSetAreaInfosDlg::IDD)) {
            constexpr int kSizeEdits[] = {IDC_DISK1_SIZE, IDC_DISK2_SIZE, IDC_DISK3_SIZE};
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                steps.push_back("type " + std::to_string(kSizeEdits[i]) + " " +
                                AutoPilot::Quote(sizes[i]));
            }
            if ((flags & 2) != 0 && Enabled(dialog, IDC_DISK3_SECURE)) {
                steps.push_back("click " + std::to_string(IDC_DISK3_SECURE));
            }
            // OK hands the table back to the main dialog: only while that is on screen.
            if (MainDialogOpen() && Enabled(dialog, IDOK)) {
                steps.push_back("click " + std::to_string(IDOK));
            }
        }
        return steps;
    });
    std::istream script(&pilot);
    std::ostringstream out;
    std::ostringstream err;
    tavik::ui::ScriptBackend backend(script, out, err, tavik::ui::ScriptBackend::OnError::Throw);
    tavik::framework::Ui ui(backend);
    const tavik::DeviceStatus status = drive.status;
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
    return 0;
}

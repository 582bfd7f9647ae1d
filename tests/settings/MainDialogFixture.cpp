/*
 * Runs the main dialog inside the test process, on a drive of a temporary bay. SetUp makes the
 * drive and fixes language and time zone, SetUpDrive optionally gives it areas, passwords and
 * periods, and Run reads the drive's status, opens the dialog on it and plays a script. Because
 * the status is read at the start of Run, changes meant to be seen at opening must be made before
 * it. EditAreas changes an open dialog from a hook, and Controls reduces a transcript to its
 * control lines.
 */
#include "MainDialogFixture.h"

#include <stdlib.h>

#include <ctime>
#include <sstream>

#include "English.h"
#include "HookedScript.h"
#include "ScriptRun.h"
#include "auth/PasswordDigest.h"
#include "framework/Ui.h"
#include "tests/support/Portable.h"

namespace {

PasswordDigest Digest(const std::u16string& password) {
    PasswordDigest digest{};
    ComputePasswordDigest(password, digest.data());
    return digest;
}

void AddArea(tavik::AreaInfos& table, std::size_t index, std::uint8_t type, std::uint8_t flags,
             std::uint64_t start, std::uint64_t sectors) {
    tavik::AreaEntry entry;
    entry.SetType(type);
    entry.SetFlags(flags);
    entry.SetStart(start);
    entry.SetSize(sectors);
    table.SetEntry(index, entry);
}

}  // namespace

void MainDialogTest::SetUp() {
    SpeakEnglish();
    // POSIX counts the offset westward, so -9 means nine hours east of UTC. The C library is sure
    // to take up the new value only after tzset.
    tavik::test::SetEnv("TZ", "JST-9");
    ::tzset();
    drive_ = bay_.NewDrive();
    Bay({"clock", std::to_string(drive_), "--skew=0"});
}

void MainDialogTest::TearDown() {
    // The environment belongs to the process and would otherwise carry over into the next test.
    tavik::test::UnsetEnv("LANG");
    tavik::test::UnsetEnv("TZ");
    ::tzset();
}

void MainDialogTest::Bay(std::vector<std::string> args) {
    const ProgramResult result = bay_.Bay(args);
    // A failed ASSERT leaves only this function; the calling test still goes on.
    ASSERT_EQ(result.status, 0) << result.err;
}

DeviceHandle MainDialogTest::Handle() const {
    // The search comes first and must find exactly one drive, which makes index 0 the right one.
    // EXPECT is used because ASSERT cannot return from a function with a result.
    EXPECT_EQ(TAVIK_SearchDevices(), 1u);
    return TAVIK_GetDeviceHandle(0);
}

void MainDialogTest::SetUpDrive(const DriveSetup& setup) {
    const DeviceHandle h = Handle();
    // Sectors in a megabyte, at 512 bytes each. The areas below follow on without gaps, at 0, 1000
    // and 3000 MB, and the last has 40960 sectors, or 20 MB.
    constexpr std::uint64_t kMb = 2048;
    tavik::AreaInfos table;
    const std::uint8_t firstType = setup.secure ? tavik::kAreaTypeSecure : tavik::kAreaTypeNormal;
    const std::uint8_t firstFlags = setup.secure ? 0xC1 : 0x41;
    AddArea(table, 0, firstType, firstFlags, 0, 1000 * kMb);
    AddArea(table, 1, tavik::kAreaTypeNormal, 0x41, 1000 * kMb, 2000 * kMb);
    AddArea(table, 2, tavik::kAreaTypeNormal, 0x41, 3000 * kMb, 40960);
    ASSERT_NE(TAVIK_SetAreaInfos(h, table.Entries(), 60, 0), 0u);

    if (setup.secure) {
        std::array<std::uint8_t, 64> key{0x12, 0x34};
        // Without a manual key a null pointer is passed in place of the key.
        ASSERT_NE(TAVIK_SetEncryptionInfo(h, setup.manualKey ? key.data() : nullptr, 1, 0), 0u);
        const PasswordDigest first = Digest(u"first");
        const PasswordDigest second = Digest(u"second");
        if (setup.twoPasswords) {
            // With two passwords the L1 call takes the second one and the L2 call takes both; with
            // a single password the L1 call takes the first.
            ASSERT_NE(TAVIK_SetAuthInfo_L1(h, second.data(), 1, 0, 3, 0, 0, 0), 0u);
            ASSERT_NE(TAVIK_SetAuthInfo_L2(h, first.data(), second.data(), 1, 0, 0, 0, 0, 0), 0u);
        } else {
            ASSERT_NE(TAVIK_SetAuthInfo_L1(h, first.data(), 1, 0, 0, 0, 0, 0), 0u);
        }
    }
    ASSERT_NE(TAVIK_SetErasePeriod(h, setup.eraseSeconds), 0u);
    ASSERT_NE(TAVIK_SetIdleLockPeriod(h, setup.idleSeconds), 0u);
}

MainRun MainDialogTest::Run(const std::string& script, const DialogHooks& hooks) {
    MainRun run;
    const DeviceHandle h = Handle();
    // The dialog is given a pointer to the status, so both live on the heap and travel together in
    // the returned MainRun, where their addresses stay the same.
    run.status = std::make_unique<tavik::DeviceStatus>();
    EXPECT_NE(TAVIK_GetDeviceStatus(h, run.status->data(), tavik::DeviceStatus::size()), 0u);
    run.dialog = std::make_unique<CTavikAppDlg>(run.status.get(), h);

    HookedScript::Hooks bound;
    for (const auto& [name, hook] : hooks) {
        // Binds the dialog by reference, as it outlives the script, and copies the hook.
        bound[name] = [&dialog = *run.dialog, hook] { hook(dialog); };
    }
    HookedScript lines(script, std::move(bound));
    std::istream input(&lines);
    std::ostringstream out;
    std::ostringstream err;
    tavik::ui::ScriptBackend backend(input, out, err, tavik::ui::ScriptBackend::OnError::Throw);
    {
        // The inner block ends the Ui before the transcript is collected.
        tavik::framework::Ui ui(backend);
        run.result = run.dialog->DoModal();
    }
    run.out = out.str();
    return run;
}

void EditAreas(CTavikAppDlg& dialog, const std::vector<std::uint32_t>& sizesMb, int secureRow) {
    tavik::AreaInfos& table = dialog.m_areaInfos;
    std::uint64_t start = 0;
    std::size_t k = 0;
    bool hasSecure = false;
    for (std::size_t row = 0; row < sizesMb.size(); ++row) {
        // Megabytes to sectors: 100 shifted by 11 is 204800. Widening to 64 bits first keeps large
        // sizes from overflowing.
        const std::uint64_t sectors = std::uint64_t{sizesMb[row]} << 11;
        // A secureRow that matches no row, such as -1, makes no area secure.
        const bool secure = static_cast<int>(row) == secureRow;
        hasSecure = hasSecure || secure;
        AddArea(table, k++, secure ? tavik::kAreaTypeSecure : tavik::kAreaTypeNormal,
                secure ? 0x81 : 0x01, start, sectors);
        start += sectors;
    }
    // The length is 10 plus 20 for each area, so three areas give 70; SetUpDrive passes 60 for its
    // three entries alone.
    table.SetLength(static_cast<std::uint16_t>(10 + 20 * k));
    table.SetCountByte(static_cast<std::uint8_t>(k));
    dialog.m_bAreasEdited = true;
    // Must be worked out before the flag is overwritten: it is true only when there was no secure
    // area and now there is one.
    const bool added = !dialog.m_bSecureArea && hasSecure;
    dialog.m_bSecureArea = hasSecure;
    dialog.RefreshDriveStatus(added);
}

std::string Controls(const std::string& transcript, std::initializer_list<int> ids) {
    std::istringstream lines(Only(transcript, ids));
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        // The blank after each word is part of the match, so only lines about dialogs, windows and
        // boxes are dropped.
        if (!line.starts_with("dialog ") && !line.starts_with("window ") &&
            !line.starts_with("msgbox ")) {
            kept += line + '\n';
        }
    }
    return kept;
}

// The area table, formatting, volumes and clearing a drive.
#include <fstream>
#include <sstream>

#include "device/emulator/VolumeTable.h"
#include "tests/device/BayFixture.h"
#include "tests/support/VolumeTableText.h"

namespace tavik::test {
namespace {

using AreasTest = BayTest;

AreaInfos ReadAreas(DeviceHandle h) {
    // A table takes 10 bytes plus 20 for each entry, so 512 bytes hold 25 entries (510). The check
    // is an EXPECT because ASSERT cannot be used in a function that returns a value.
    AreaInfos a;
    EXPECT_EQ(TAVIK_GetAreaInfos(h, a.data(), 512), 1u);
    return a;
}

TEST_F(AreasTest, ANewDriveReportsOneEntryOfAllOnes) {
    NewDrive(8192);
    const DeviceHandle h = Open();
    const AreaInfos a = ReadAreas(h);
    EXPECT_EQ(a.Length(), 30u);
    EXPECT_EQ(a.CountByte(), 1u);
    EXPECT_EQ(a.EntryCount(), 1u);
    // Sizes are given in MB and reported in sectors, 2048 to the MB: 8192 MB are 16777216 sectors.
    EXPECT_EQ(a.Capacity(), 8192u * 2048);
    const AreaEntry e = a.GetEntry(0);
    EXPECT_EQ(e.Type(), kAreaTypeNormal);
    EXPECT_EQ(e.Flags(), kAreaFlagInUse);
    EXPECT_EQ(e.Start(), 0u);
    // No table has been sent yet, so the single entry stands for the whole drive: it starts at 0
    // and has the marker for "the rest" in place of a sector count.
    EXPECT_EQ(e.Size(), kAreaSizeRest);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateNew);
}

TEST_F(AreasTest, ASetUpDriveReportsWhatWasSent) {
    NewDrive();
    const DeviceHandle h = Open();
    ASSERT_EQ(SendAreas(h, {100, 200}, 1), 1u);
    const AreaInfos a = ReadAreas(h);
    // Two user areas and the tool area that SendAreas adds make three entries: 10 + 3 * 20 = 70
    // bytes.
    EXPECT_EQ(a.Length(), 70u);
    EXPECT_EQ(a.CountByte(), 3u);
    EXPECT_EQ(a.GetEntry(1).Type(), kAreaTypeSecure);
    // The three flags SendAreas sets on a secure area, read back unchanged.
    EXPECT_EQ(a.GetEntry(1).Flags(), 0xC1);
    // The tool area follows the 100 MB and 200 MB areas, so it starts at sector 614400. Its 40960
    // sectors are 20 MiB.
    EXPECT_EQ(a.GetEntry(2).Start(), 300u * 2048);
    EXPECT_EQ(a.GetEntry(2).Size(), 40960u);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateUnlocked) << "set up, no password yet";
}

TEST_F(AreasTest, TablesThatDoNotFitTheDriveAreRefused) {
    NewDrive(100);  // 204800 sectors
    const DeviceHandle h = Open();
    auto entry = [](std::uint8_t type, std::uint64_t start, std::uint64_t size) {
        AreaEntry e;
        e.SetType(type);
        e.SetFlags(kAreaFlagInUse);
        e.SetStart(start);
        e.SetSize(size);
        return e;
    };
    struct Case {
        const char* name;
        std::vector<AreaEntry> entries;
        std::uint32_t length;
    };
    // Lengths are in bytes, 20 to an entry. The limits are tested from just outside: 204801
    // sectors on a drive of 204800, 19 bytes for one entry, 26 entries where 25 is the most. In
    // the overlapping case the first area covers sectors 0 to 4095 and the second starts at 2048.
    const std::vector<Case> cases = {
        {"no entry", {}, 0},
        {"length not whole entries", {entry(0, 0, 2048)}, 19},
        {"26 entries", std::vector<AreaEntry>(26, entry(0, 0, 1)), 520},
        {"beyond the capacity", {entry(0, 0, 204801)}, 20},
        {"overlapping", {entry(0, 0, 4096), entry(0, 2048, 2048)}, 40},
        {"zero size", {entry(0, 0, 0)}, 20},
        {"two secure areas", {entry(0x40, 0, 2048), entry(0x40, 2048, 2048)}, 40},
        {"unknown type", {entry(0x13, 0, 2048)}, 20},
        {"rest of the drive not last", {entry(0, 0, kAreaSizeRest), entry(0, 2048, 1)}, 40},
    };
    for (const Case& c : cases) {
        // At least 20 bytes even for shorter lengths: the case of 19 still copies one whole entry,
        // and the case without entries still passes a real buffer, so that the length alone is
        // what gets refused.
        std::vector<std::uint8_t> bytes(std::max<std::size_t>(c.length, 20));
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            std::copy(c.entries[i].bytes.begin(), c.entries[i].bytes.end(), bytes.begin() + 20 * i);
        }
        EXPECT_EQ(TAVIK_SetAreaInfos(h, bytes.data(), c.length, 0), 0u) << c.name;
        // Read straight after the refused call, since the next call on the handle may replace the
        // error.
        EXPECT_EQ(ErrorOf(h), kInvalidParameter) << c.name;
    }
    // The drive is still new after all the refusals, so none of them stored a part of its table.
    EXPECT_EQ(StateOfHandle(h), kDeviceStateNew);
}

TEST_F(AreasTest, FormattingMakesAVolumeAndTheToolAreaIsFixed) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    ASSERT_EQ(SendAreas(h, {100, 200}, 1), 1u);
    // Before formatting, every area in use has a removable volume.
    EXPECT_EQ(TAVIK_GetLogicalDrives(h), 0b111u << ('E' - 'A'));
    // Area 2 is the tool area. A file is planted in its folder to show later whether a format
    // really emptied it.
    const auto tool = Bay::AreaFolder(bay().DriveFolder(n), 2);
    std::filesystem::create_directories(tool);
    std::ofstream(tool / "old") << "old";

    // One sector more than the area's 40960: the size must match the table exactly.
    const FormatParams wrongSize = FormatParams::Make(2, 40961, "TAVIK TOOL");
    EXPECT_EQ(TAVIK_FormatArea(h, wrongSize.data()), 0u);
    EXPECT_EQ(ErrorOf(h), kInvalidParameter);
    // The areas are numbered 0 to 2, so 3 is the first number without an area.
    const FormatParams noSuchArea = FormatParams::Make(3, 40960, "TAVIK TOOL");
    EXPECT_EQ(TAVIK_FormatArea(h, noSuchArea.data()), 0u);
    // Both refusals came before anything was erased.
    EXPECT_TRUE(std::filesystem::exists(tool / "old"));

    const FormatParams params = FormatParams::Make(2, 40960, "TAVIK TOOL");
    ASSERT_EQ(TAVIK_FormatArea(h, params.data()), 1u);
    EXPECT_EQ(TAVIK_FormattingArea_Close(h), 1u);
    EXPECT_FALSE(std::filesystem::exists(tool / "old")) << "formatting empties the volume";

    const std::vector<Volume> volumes = bay().Volumes(bay().Snapshot(WallMillis()));
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_EQ(volumes[2].letter, 'G');
    // Formatting turned this volume from removable to fixed, while the unformatted area 0 below
    // stays removable.
    EXPECT_TRUE(volumes[2].fixed);
    EXPECT_EQ(volumes[2].label, "TAVIK TOOL");
    EXPECT_EQ(volumes[2].folder, tool);
    EXPECT_FALSE(volumes[0].fixed);
}

TEST_F(AreasTest, ResetIsRefusedWhileAKeyExists) {
    NewDrive();
    const DeviceHandle h = Open();
    FirstSetup(h, "pw");
    EXPECT_EQ(TAVIK_ResetAreaInfos(h, 1, 0), 0u);
    EXPECT_EQ(ErrorOf(h), kKeyExists);
    // An index of -1 matches no area, so this table has no secure area; it is refused all the same
    // because of the key.
    EXPECT_EQ(SendAreas(h, {10}, -1), 0u) << "nor a new table";
    EXPECT_EQ(ErrorOf(h), kKeyExists);
    EXPECT_EQ(ReadAreas(h).CountByte(), 3u);
}

// Clear all on an unlocked drive, as the settings dialog does it.
TEST_F(AreasTest, ClearAllRoadReturnsAnUnlockedDriveToNew) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    // Two passwords, three trials and both periods are set, so that each has something to lose
    // when the drive is cleared.
    FirstSetup(h, "first", "second", 3, nullptr, 86400, 600);
    ASSERT_EQ(TAVIK_SetErasePeriod(h, 0), 1u);
    ASSERT_EQ(TAVIK_SetIdleLockPeriod(h, 0), 1u);
    // The first reset is expected to fail and must leave the drive unlocked. It succeeds further
    // down, once the logout and the clearing of the key are done.
    ASSERT_EQ(TAVIK_ResetAreaInfos(h, 1, 0), 0u);
    ASSERT_EQ(ErrorOf(h), kKeyExists);
    ASSERT_EQ(StateOfHandle(h), kDeviceStateUnlocked);
    ASSERT_EQ(TAVIK_Logout(h), 1u);
    ASSERT_EQ(TAVIK_ClearEncryptionInfo(h, 1, 0), 1u) << ErrorOf(h);
    ASSERT_EQ(TAVIK_ResetAreaInfos(h, 1, 0), 1u) << ErrorOf(h);
    HintData one;
    one.SetValue(1);
    ASSERT_EQ(TAVIK_WriteHintData(h, 4095, one.data(), 1, 1), 1u) << ErrorOf(h);
    TAVIK_ReconnectDevice(h);

    // Read from the bay's own store and not through the library, to see what was really kept.
    const DriveState s = StateOf(n);
    EXPECT_TRUE(s.areas.empty());
    EXPECT_FALSE(s.finalPassword);
    EXPECT_FALSE(s.firstPassword);
    EXPECT_EQ(s.key.mode, KeyMode::kNone);
    EXPECT_EQ(s.erasePeriod, 0u);
    EXPECT_FALSE(s.lost);
    // Only directories are collected, so plain files beside the area folders do not count. One
    // folder must remain, that of the single area a new drive has.
    const std::vector<std::string> folders = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(bay().DriveFolder(n))) {
            if (e.is_directory()) {
                names.push_back(e.path().filename().string());
            }
        }
        return names;
    }();
    EXPECT_EQ(folders, std::vector<std::string>{"area-0"});
}

TEST_F(AreasTest, ClearAllOfALostDriveNeedsNoKeyClearing) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    FirstSetup(h, "pw", {}, 0, nullptr, 5);
    ASSERT_EQ(TAVIK_Logout(h), 1u);
    // Ageing by exactly the erase period of 5 is enough: the drive is lost on reaching it, not
    // after passing it.
    Change(n, [](Drive& d) { d.Age(5); });
    ASSERT_EQ(StateOfHandle(h), kDeviceStateLost);
    EXPECT_EQ(TAVIK_SetErasePeriod(h, 0), 0u) << "the dialog skips this on a lost drive";
    EXPECT_EQ(ErrorOf(h), kLost);
    // Unlike on an unlocked drive, the reset works here without ClearEncryptionInfo before it, and
    // it also takes away the expiry and the period.
    EXPECT_EQ(TAVIK_ResetAreaInfos(h, 1, 0), 1u);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateNew);
    EXPECT_FALSE(Times(h).Expired());
    EXPECT_EQ(Times(h).ErasePeriod(), 0u);
}

TEST_F(AreasTest, DriveWithoutASecureAreaStaysOpen) {
    NewDrive();
    const DeviceHandle h = Open();
    // One normal area of 500 MB and the tool area, with no password set afterwards.
    ASSERT_EQ(SendAreas(h, {500}, -1), 1u);
    ASSERT_EQ(TAVIK_SetErasePeriod(h, 0), 1u);
    ASSERT_EQ(TAVIK_SetIdleLockPeriod(h, 0), 1u);
    TAVIK_ReconnectDevice(h);
    Change(1, [](Drive& d) { d.Plug(); });
    const DeviceHandle back = Open();
    EXPECT_EQ(StateOfHandle(back), kDeviceStateUnlocked);
    // Logout still reports success, although the state does not change.
    EXPECT_EQ(TAVIK_Logout(back), 1u);
    EXPECT_EQ(StateOfHandle(back), kDeviceStateUnlocked) << "nothing to lock";
    EXPECT_EQ(TAVIK_ResetAreaInfos(back, 1, 0), 1u) << "no key stands in the way";
}

TEST_F(AreasTest, TheSecureVolumeAppearsOnlyWhileUnlocked) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    FirstSetup(h, "pw");
    // One bit for each letter, counted from A: E, F and G are bits 4, 5 and 6. Locking takes bit 5
    // away, and the tool area does not move up to F.
    const std::uint32_t e = 1u << ('E' - 'A'), f = 1u << ('F' - 'A'), g = 1u << ('G' - 'A');
    EXPECT_EQ(TAVIK_GetLogicalDrives(h), e | f | g);
    ASSERT_EQ(TAVIK_Logout(h), 1u);
    EXPECT_EQ(TAVIK_GetLogicalDrives(h), e | g) << "normal and tool area remain";
    const std::vector<Volume> locked = PublishVolumes(bay());
    ASSERT_EQ(locked.size(), 2u);
    // The position in the list is not the area number: with area 1 hidden, the second volume
    // belongs to area 2.
    EXPECT_EQ(locked[1].area, 2u);
    EXPECT_EQ(locked[1].letter, 'G');
    EXPECT_TRUE(locked[1].fixed);
    EXPECT_TRUE(std::filesystem::is_directory(Bay::AreaFolder(bay().DriveFolder(n), 1)))
        << "the secure area's data stays";
}

TEST_F(AreasTest, LettersRunFromEAcrossDrivesUntilZ) {
    // Each new drive has one volume, so 23 drives ask for one letter more than the 22 from E to Z.
    for (int i = 0; i < 23; ++i) {
        NewDrive(64);
    }
    const std::vector<Volume> volumes = bay().Volumes(bay().Snapshot(WallMillis()));
    ASSERT_EQ(volumes.size(), 22u) << "E to Z";
    EXPECT_EQ(volumes.front().letter, 'E');
    EXPECT_EQ(volumes.back().letter, 'Z');
    EXPECT_EQ(volumes.back().drive, 22u);
    ASSERT_EQ(TAVIK_SearchDevices(), 23u);
    // Drive numbers start at 1 but the search index at 0, so index 22 is the 23rd drive. It is
    // still found and opened, just without a letter.
    EXPECT_EQ(TAVIK_GetLogicalDrives(TAVIK_GetDeviceHandle(22)), 0u);
}

// What a program sees of the bay: the letters of each drive in search order, as
// GetLogicalDrives gives them, e.g. "EG H".
std::string LettersSeen() {
    std::string seen;
    // Searching also brings the system's volume table up to date with changes made directly in the
    // bay.
    const std::uint32_t count = TAVIK_SearchDevices();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t mask = TAVIK_GetLogicalDrives(TAVIK_GetDeviceHandle(i));
        // The space depends on the drive and not on its letters, so a drive without letters still
        // keeps its place.
        seen += i == 0 ? "" : " ";
        // Letters come out alphabetically, not by area: "EFG" looks the same whether the tool area
        // holds F or G, which is why the steps below compare the table too.
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            if ((mask & (1u << (letter - 'A'))) != 0) {
                seen += letter;
            }
        }
    }
    return seen;
}

// A program started from a volume relies on its letter: a volume keeps it while it stays,
// whatever comes or goes beside it, and a new one takes the lowest letter free.
TEST_F(AreasTest, AVolumeKeepsItsLetterWhileItStays) {
    const unsigned first = NewDrive();
    FirstSetup(Open(), "pw");
    // Works on the drive's stored state, as if someone pulled out or plugged in the drive by hand.
    const auto plug = [this](unsigned number, bool attach) {
        Change(number, [attach](Drive& d) { attach ? d.Plug() : d.Unplug(); });
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string seen;   // letters per attached drive, in number order
        std::string table;  // the system's volume table after the first line: each volume's
                            // room is its area less 256 KiB for the file system
    };
    // Each step starts from the state the one before left, so their order matters. The number
    // after the letter is 3 for the formatted tool area and 2 for the others. The room of a 100 MB
    // area is 104857600 - 262144 = 104595456 bytes. In the last step E and H are taken by the
    // other drives, so the returning drive gets F and G.
    const Step steps[] = {
        {"set up and unlocked", [] {}, "EFG",
         "E 2 drives/1/area-0\t104595456\nF 2 drives/1/area-1\t209453056\nG 3 "
         "drives/1/area-2\t20709376\n"},
        {"unplugged", [&] { plug(first, false); }, "", ""},
        {"plugged again, locked", [&] { plug(first, true); }, "EF",
         "E 2 drives/1/area-0\t104595456\nF 3 drives/1/area-2\t20709376\n"},
        {"unlocked: the tool area keeps F", [&] { ASSERT_EQ(Authenticate(Open(), 0, "pw"), 1u); },
         "EFG",
         "E 2 drives/1/area-0\t104595456\nG 2 drives/1/area-1\t209453056\nF 3 "
         "drives/1/area-2\t20709376\n"},
        {"a second drive", [&] { NewDrive(64); }, "EFG H",
         "E 2 drives/1/area-0\t104595456\nG 2 drives/1/area-1\t209453056\nF 3 "
         "drives/1/area-2\t20709376\nH 2 drives/2/area-0\t66846720\n"},
        {"the first unplugged: the second keeps H", [&] { plug(first, false); }, "H",
         "H 2 drives/2/area-0\t66846720\n"},
        {"a third takes the lowest free letter", [&] { NewDrive(64); }, "H E",
         "H 2 drives/2/area-0\t66846720\nE 2 drives/3/area-0\t66846720\n"},
        {"the first back, locked", [&] { plug(first, true); }, "FG H E",
         "F 2 drives/1/area-0\t104595456\nG 3 drives/1/area-2\t20709376\nH 2 "
         "drives/2/area-0\t66846720\nE 2 drives/3/area-0\t66846720\n"},
    };
    for (const Step& step : steps) {
        step.act();
        // This comes before the file is read, because the search inside it is what refreshes the
        // table.
        EXPECT_EQ(LettersSeen(), step.seen) << step.what;
        std::ostringstream table;
        table << std::ifstream(root() / "volumes", std::ios::binary).rdbuf();
        EXPECT_EQ(table.str(), VolumeTableAsWritten("tavik-volumes 1\n" + step.table)) << step.what;
    }
}

}  // namespace
}  // namespace tavik::test

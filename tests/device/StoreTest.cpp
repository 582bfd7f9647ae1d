// The drive's state file: bad files, writers killed midway, concurrent changes, secrets.
#ifdef _WIN32
#include <windows.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>

#include "device/emulator/Dir.h"
#include "device/emulator/DriveState.h"
#include "device/emulator/StateError.h"
#include "tests/device/BayFixture.h"
#include "tests/device/Child.h"
#include "tests/support/Links.h"

namespace tavik::test {
namespace {

// Damages, interrupts and races the drive's state file and checks that calls either see a whole
// state or fail without touching it. Some tests write to the file or its folder directly and then
// call the library; others run several threads, or start tavik-hammer as a separate process. Lost
// updates are made visible by fault counts, because each failing call must take exactly one off
// the number stored in the file. The last test searches the files in the bay for passwords,
// digests and key bytes.
class StoreTest : public BayTest {
  protected:
    std::filesystem::path StateFile(unsigned n) const {
        return bay().DriveFolder(n) / "state.json";
    }
    // Read in binary so that the bytes compare exactly on Windows too. A file that cannot be
    // opened comes back as an empty string.
    static std::string Slurp(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Which version of the state file stands there: every write renames a new one in.
    std::optional<FileId> StateFileId(unsigned n) const {
        // The identity is compared and not the content, because a write of equal values also puts
        // a new file in place.
        const auto root = Dir::OpenRoot(bay().root());
        const auto folder = root->Sub("drives")->Sub(std::to_string(n));
        return folder->Id("state.json");
    }
};

// Every value of the state, none left at its default, comes back as it was written.
TEST(StateFile, EveryValueSurvivesTheFile) {
    DriveState s;
    s.identity.fill(0xA5);
    s.capacity = 123456789;
    s.attached = false;
    s.generation = 7;
    s.returnAtMs = 3;
    // The size is the largest 64-bit value, so a file format that passed numbers through a signed
    // or floating type would lose it.
    s.areas = {{.type = kAreaTypeSecure,
                .flags = 0xC1,
                .start = 2048,
                .size = kAreaSizeRest,
                .formatted = true,
                .label = "LABEL"}};
    s.hint = 0;
    s.trials = 5;
    s.failures = 2;
    s.unlocked = true;
    s.firstStagePassed = true;
    s.lost = true;
    s.expired = true;
    s.erasePeriod = 600;
    s.idleLock = 60;
    s.lockedAtMs = 11;
    s.lastAccessMs = 12;
    s.agedMs = 13;
    s.clockInaccurate = false;
    // Negative on purpose: the skew goes both ways, and the sign must survive.
    s.clockSkewS = -14;
    s.faults = {
        {.function = Function::kAuthenticate, .code = 0, .sense = kSenseWrongPassword, .times = 3}};
    EXPECT_TRUE(ParseDriveState(SerializeDriveState(s)) == s);
}

TEST_F(StoreTest, ACorruptOrTruncatedStateFileFailsCallsAndIsLeftAlone) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    FirstSetup(h, "pw");
    const std::string whole = Slurp(StateFile(n));
    // The file with one number field set to value.
    const auto with = [&](const std::string& field, const std::string& value) {
        std::string s = whole;
        const auto at = s.find("\"" + field + "\": ") + field.size() + 4;
        return s.replace(at, s.find_first_of(",\n", at) - at, value);
    };
    // The state with something changed, written as a drive would write any state.
    const auto changed = [&](void (*change)(DriveState&)) {
        DriveState state = ParseDriveState(whole);
        change(state);
        return SerializeDriveState(state);
    };
    const std::vector<std::pair<const char*, std::string>> damages = {
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"empty", ""},
        {"not JSON", "garbage"},
        {"wrong type", R"({"format": "one"})"},
        {"bad hex",
         [&] {
             std::string s = whole;
             const auto at = s.find("\"identity\": \"") + 13;
             s[at] = 'z';
             return s;
         }()},
        // Times the drive cannot hold: its counts would overflow.
        {"skew ahead", with("clock_skew_s", "9223372036854775807")},
        {"skew behind", with("clock_skew_s", "-9223372036854775808")},
        {"skew beyond the clock's years", with("clock_skew_s", "315537897600")},
        {"aged back", with("aged_ms", "-1")},
        {"aged forever", with("aged_ms", "9223372036854775807")},
        {"locked at the end of time", with("locked_at_ms", "9223372036854775807")},
        {"accessed before 1970", with("last_access_ms", "-1000")},
        {"returns never", with("return_at_ms", "9223372036854775807")},
        // A count of work no drive writes: an unlock would never end.
        {"iterations beyond the drive's", with("iterations", "2147483647")},
        // Parts that no drive writes side by side.
        {"failures past the trials", changed([](DriveState& s) {
             s.trials = 3;
             s.failures = 4;
         })},
        {"failures at the trials, not lost", changed([](DriveState& s) {
             s.trials = 3;
             s.failures = 3;
         })},
        {"trials the drive refuses", changed([](DriveState& s) { s.trials = 256; })},
        {"areas that overlap", changed([](DriveState& s) { s.areas[0].size += 2048; })},
        {"an area past the capacity", changed([](DriveState& s) { s.capacity = 2048; })},
        {"two secure areas", changed([](DriveState& s) { s.areas[0].type = kAreaTypeSecure; })},
        {"passwords without their key", changed([](DriveState& s) { s.key = {}; })},
    };
    for (const auto& [name, text] : damages) {
        std::ofstream(StateFile(n), std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(TAVIK_SetErasePeriod(h, 60), 0u) << name;
        EXPECT_EQ(ErrorOf(h), kCorrupt) << name;
        DeviceStatus s;
        EXPECT_EQ(TAVIK_GetDeviceStatus(h, s.data(), 36), 0u) << name;
        EXPECT_EQ(Slurp(StateFile(n)), text) << name << ": the file is not overwritten";
        // Found all the same, so that a program shows the damage where it shows the drive.
        EXPECT_EQ(TAVIK_SearchDevices(), 1u) << name;
        const DeviceHandle found = TAVIK_GetDeviceHandle(0);
        EXPECT_NE(found, 0u) << name;
        EXPECT_EQ(TAVIK_GetDeviceStatus(found, s.data(), 36), 0u) << name;
        EXPECT_EQ(ErrorOf(found), kCorrupt) << name;
        EXPECT_EQ(TAVIK_IsExistDevice(found), 0u) << name;
        EXPECT_THROW(StateOf(n), StateError) << name;
    }
    std::ofstream(StateFile(n), std::ios::binary | std::ios::trunc) << whole;
    EXPECT_EQ(TAVIK_SetErasePeriod(h, 60), 1u);
}

// The right password opens the key it wraps; a key that does not open under it was tampered
// with, and the drive stays locked rather than unlocking without its key.
TEST_F(StoreTest, AKeyThatDoesNotOpenUnderTheRightPasswordIsADamagedDrive) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    FirstSetup(h, "pw");
    ASSERT_EQ(TAVIK_Logout(h), 1u);
    DriveState state = StateOf(n);
    ASSERT_TRUE(state.key.wrapped);
    state.key.wrapped->tag.fill(0);
    const std::string text = SerializeDriveState(state);
    std::ofstream(StateFile(n), std::ios::binary | std::ios::trunc) << text;

    EXPECT_EQ(Authenticate(h, 0, "pw"), 0u);
    EXPECT_EQ(ErrorOf(h), kCorrupt);
    EXPECT_EQ(StateOfHandle(h), kDeviceStateFinalStage);
    EXPECT_EQ(Slurp(StateFile(n)), text);
    // A wrong password is still only that.
    EXPECT_EQ(Authenticate(h, 0, "other"), 0u);
    EXPECT_EQ(ErrorOf(h), kWrongPassword);
}

// Sets the folder's modification time an hour back (libstdc++ cannot set a folder's on
// Windows).
bool MakeOld(const std::filesystem::path& folder) {
#ifdef _WIN32
    // Windows opens a folder this way only with the backup flag. The right to write attributes is
    // enough for changing times, and full sharing avoids clashing with others who have the folder
    // open.
    const HANDLE handle =
        ::CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    // FILETIME splits its count into two 32-bit halves, so the subtraction is done on the joined
    // 64-bit value, where a borrow carries over correctly.
    ULARGE_INTEGER time{};
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    // The unit is 100 nanoseconds, so there are 10,000,000 to a second and an hour is
    // 36,000,000,000.
    time.QuadPart -= 3600ULL * 10'000'000ULL;
    const FILETIME old{time.LowPart, time.HighPart};
    // The two nulls leave the creation and access times as they are.
    const bool set = ::SetFileTime(handle, nullptr, nullptr, &old) != 0;
    ::CloseHandle(handle);
    return set;
#else
    // Taking an error code keeps a failure from throwing, so both branches report it as false.
    std::error_code error;
    std::filesystem::last_write_time(
        folder, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1), error);
    return !error;
#endif
}

// A status read that found the drive's folder sound before looks again once the folder
// changed, and finds it again only where it still is.
TEST_F(StoreTest, AFolderChangedAfterAReadIsLookedAtAgain) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        void (*change)(const fs::path& folder);
        SenseBytes error;
    };
    const Case cases[] = {
        {"removed", [](const fs::path& f) { fs::remove_all(f); }, kNotConnected},
        {"an area that is a file", [](const fs::path& f) { std::ofstream(f / "area-1") << "x"; },
         kCorrupt},
        {"moved away and linked to",
         [](const fs::path& f) {
             fs::rename(f, f.parent_path() / "moved");
             ASSERT_TRUE(MakeFolderLink(f.parent_path() / "moved", f));
         },
         kCorrupt},
        {"a link planted",
         [](const fs::path& f) { ASSERT_TRUE(MakeFolderLink(f.parent_path(), f / "area-1")); },
         kCorrupt},
        // The lock and the state kept open or known from before are no longer theirs.
        {"a folder in place of the lock",
         [](const fs::path& f) {
             fs::remove(f / "lock");
             fs::create_directory(f / "lock");
         },
         kCorrupt},
        {"a folder in place of the state file",
         [](const fs::path& f) {
             fs::remove(f / "state.json");
             fs::create_directory(f / "state.json");
         },
         kCorrupt},
        {"the state file gone", [](const fs::path& f) { fs::remove(f / "state.json"); }, kCorrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root() / "drives");
        const unsigned n = NewDrive();
        const DeviceHandle h = Open();
        // Old enough to be taken as sound from now on.
        const fs::path folder = bay().DriveFolder(n);
        ASSERT_TRUE(MakeOld(folder));
        TimeStatus times;
        ASSERT_EQ(TAVIK_GetTimeStatus(h, times.data(), TimeStatus::kSize, 0), 1u) << ErrorOf(h);
        ASSERT_EQ(TAVIK_GetTimeStatus(h, times.data(), TimeStatus::kSize, 0), 1u) << ErrorOf(h);
        if (!CanMakeFolderLinks() && std::string(c.name).find("link") != std::string::npos) {
            continue;
        }
        c.change(folder);
        EXPECT_EQ(TAVIK_GetTimeStatus(h, times.data(), TimeStatus::kSize, 0), 0u);
        EXPECT_EQ(ErrorOf(h), c.error);
    }
}

// The bay's own folders are what they are on every system: a link in place of the drives'
// folder, or of one drive's, is a damaged bay, never followed.
TEST_F(StoreTest, ALinkInPlaceOfADrivesFolderIsADamagedDrive) {
    namespace fs = std::filesystem;
    if (!CanMakeFolderLinks()) {
        GTEST_SKIP() << "no links on this system";
    }
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    const fs::path folder = bay().DriveFolder(n);
    fs::rename(folder, root() / "moved");
    ASSERT_TRUE(MakeFolderLink(root() / "moved", folder));
    DeviceStatus s;
    EXPECT_EQ(TAVIK_GetDeviceStatus(h, s.data(), 36), 0u);
    EXPECT_EQ(ErrorOf(h), kCorrupt);
    // Found, and its damage is what its calls say.
    EXPECT_EQ(TAVIK_SearchDevices(), 1u);
    const DeviceHandle found = TAVIK_GetDeviceHandle(0);
    EXPECT_EQ(TAVIK_GetDeviceStatus(found, s.data(), 36), 0u);
    EXPECT_EQ(ErrorOf(found), kCorrupt);
}

TEST_F(StoreTest, ALinkInPlaceOfTheDrivesFolderLeavesNoDriveToFind) {
    namespace fs = std::filesystem;
    if (!CanMakeFolderLinks()) {
        GTEST_SKIP() << "no links on this system";
    }
    NewDrive();
    fs::rename(root() / "drives", root() / "moved");
    ASSERT_TRUE(MakeFolderLink(root() / "moved", root() / "drives"));
    EXPECT_EQ(TAVIK_SearchDevices(), 0u);
    EXPECT_EQ(TAVIK_GetDeviceHandle(0), 0u);
}

TEST_F(StoreTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewState) {
    const unsigned n = NewDrive();
    FirstSetup(Open(), "pw");
    // The seed is fixed so that runs with the same library use the same delays.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay(0, 15);
    for (int round = 0; round < 40; ++round) {
        const auto before = StateFileId(n);
        Child writer(TAVIK_HAMMER, {root().string(), "write"});
        ASSERT_TRUE(writer.Started());
        // Kill it while it is writing: once its first state has landed.
        for (int i = 0; i < 5000 && StateFileId(n) == before; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Up to 15 ms more lets the kill land at different points of the writer's loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        ASSERT_TRUE(writer.Kill()) << "the writer ran until killed";
        const DriveState s = StateOf(n);
        // The writer alternates the hint between 0 and 1 and the period between 1000 and 1001. The
        // period can still be 0 if the first round's kill falls after the first hint write but
        // before the first period write.
        EXPECT_LE(s.hint, 1u);
        EXPECT_TRUE(s.erasePeriod == 0 || s.erasePeriod == 1000 || s.erasePeriod == 1001);
        // The areas and the password come from the first setup, and the writer never sets them, so
        // their loss would mean a damaged state.
        EXPECT_EQ(s.areas.size(), 3u);
        EXPECT_TRUE(s.finalPassword);
    }
}

TEST_F(StoreTest, TwoProcessesOfTwoThreadsLoseNoUpdate) {
    const unsigned n = NewDrive();
    // Each failing call uses up one of the fault's count, a read-modify-write of the file.
    Change(n, [](Drive& d) { d.SetFault({Function::kGetTimeStatus, 5, {}, 300}); });
    const std::string out1 = (root() / "out1").string(), out2 = (root() / "out2").string();
    auto run = [&](const std::string& out) {
        const std::string command =
            std::string(TAVIK_HAMMER) + " " + root().string() + " status 2 100 > " + out;
        // std::system blocks, so each process gets a thread of its own and the two run at the same
        // time.
        return std::thread([command] { EXPECT_EQ(std::system(command.c_str()), 0); });
    };
    std::thread a = run(out1), b = run(out2);
    a.join();
    b.join();
    // Each process prints only its own failures, so the sum is what has to match the count.
    EXPECT_EQ(std::stoi(Slurp(out1)) + std::stoi(Slurp(out2)), 300);
    EXPECT_TRUE(StateOf(n).faults.empty());
}

TEST_F(StoreTest, TwoThreadsOfOneProcessLoseNoUpdate) {
    const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    // The two threads make 200 area reads for a count of 150, which leaves 50 that succeed if no
    // decrement is lost.
    Change(n, [](Drive& d) { d.SetFault({Function::kGetAreaInfos, 5, {}, 150}); });
    std::atomic<int> failures{0};
    auto worker = [&] {
        for (int i = 0; i < 100; ++i) {
            AreaInfos a;
            failures += TAVIK_GetAreaInfos(h, a.data(), 512) == 0 ? 1 : 0;
            TimeStatus t;
            // This call is not counted. It mixes reads of another kind, on the same handle and
            // file, in between the counted ones.
            TAVIK_GetTimeStatus(h, t.data(), 28, 0);
        }
    };
    std::thread a(worker), b(worker);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 150);
    EXPECT_TRUE(StateOf(n).faults.empty());
}

TEST_F(StoreTest, NoPasswordDigestOrKeyIsWrittenToTheBay) {
    [[maybe_unused]] const unsigned n = NewDrive();
    const DeviceHandle h = Open();
    std::array<std::uint8_t, 64> key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        // The bytes run past 0xFF and wrap, but steps of 3 give 64 different values, so a match in
        // a file would hardly be chance.
        key[i] = static_cast<std::uint8_t>(0x5A + 3 * i);
    }
    const std::string first = "FirstPassword", second = "SecondPassword", next = "NextPassword";
    FirstSetup(h, first, second, 3, key.data());
    // Logging out and in again makes the drive store its locked form too, before the password
    // changes rewrite it.
    ASSERT_EQ(TAVIK_Logout(h), 1u);
    ASSERT_EQ(Authenticate(h, 1, first), 1u);
    ASSERT_EQ(Authenticate(h, 0, second), 1u);
    const Digest d2 = DigestOf(second), dn = DigestOf(next), d1 = DigestOf(first);
    ASSERT_EQ(TAVIK_ChangeAuthInfo_L1(h, dn.data(), d2.data(), 1, 0, 3, 0, 0, 0), 1u);
    // The new 1st password equals the current one, so only the 2nd really changes, while both
    // change functions still run.
    ASSERT_EQ(TAVIK_ChangeAuthInfo_L2(h, d1.data(), d1.data(), dn.data(), 1, 0, 0, 0, 0, 0), 1u);

    auto hex = [](const std::uint8_t* p, std::size_t size, bool upper) {
        std::string s;
        // Two digits and the closing zero that snprintf writes.
        char buf[3];
        for (std::size_t i = 0; i < size; ++i) {
            std::snprintf(buf, sizeof buf, upper ? "%02X" : "%02x", p[i]);
            s += buf;
        }
        return s;
    };
    // Each digest is looked for as raw bytes and as hex in both cases, and each password as plain
    // text.
    std::vector<std::string> secrets = {first, second, next};
    for (const Digest* d : {&d1, &d2, &dn}) {
        secrets.emplace_back(d->begin(), d->end());
        secrets.push_back(hex(d->data(), 32, false));
        secrets.push_back(hex(d->data(), 32, true));
    }
    // The first 16 bytes are enough: they would also be found if only part of the key had been
    // written.
    secrets.emplace_back(key.begin(), key.begin() + 16);
    secrets.push_back(hex(key.data(), 16, false));
    secrets.push_back(hex(key.data(), 16, true));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string content = Slurp(entry.path());
        for (const std::string& secret : secrets) {
            EXPECT_EQ(content.find(secret), std::string::npos) << entry.path();
        }
    }
#ifndef _WIN32
    // On Windows the file has the access of the user's own profile folder it lies in.
    EXPECT_EQ(std::filesystem::status(StateFile(n)).permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
#endif
}

}  // namespace
}  // namespace tavik::test

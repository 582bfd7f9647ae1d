/*
 * Gives the tests of the main settings dialog a drive with short waits, builds the script lines
 * that work its dialogs, and turns results into plain strings to compare. SetUp and TearDown
 * bracket each test, since the shortened waits live in an environment variable and a shared
 * setting. FreshDrive changes drive_, the number that Drive and FailHook pass to tavik-bay. The
 * functions in script only build text; nothing happens until a test runs it.
 */
#include "ApplyFixture.h"

#include "Ids.h"
#include "auth/PasswordDigest.h"
#include "settings/Setting.h"
#include "system/ProgramFiles.h"
#include "tests/support/Portable.h"
#include "text/Utf.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

void ApplyTest::SetUp() {
    MainDialogTest::SetUp();
    // With 100 ms between attempts, the 60 attempts set below still leave the worker about 6
    // seconds.
    tavik::test::SetEnv("TAVIK_RECONNECT_MS", "100");
    // The drive is back in a tenth of a second; the worker need not wait whole seconds.
    CSetting::DefaultPace() = {.attempts = 60, .intervalMs = 100};
}

void ApplyTest::TearDown() {
    // DefaultPace() hands out a reference to shared state, so the short pace would outlast this
    // test. The empty braces bring back the type's own defaults, not a saved value.
    CSetting::DefaultPace() = {};
    tavik::test::UnsetEnv("TAVIK_RECONNECT_MS");
    MainDialogTest::TearDown();
}

void ApplyTest::FreshDrive() {
    Bay({"unplug", std::to_string(drive_)});
    // From here on the helpers talk to the new number. A hook made earlier by FailHook still holds
    // the old one.
    drive_ = bay_.NewDrive();
    Bay({"clock", std::to_string(drive_), "--skew=0"});
}

// One show for all the keys: each start of tavik-bay counts under Wine.
std::string ApplyTest::Drive(std::initializer_list<std::string> keys) const {
    std::map<std::string, std::string> shown;
    std::istringstream show(bay_.Bay({"show", std::to_string(drive_)}).out);
    for (std::string line; std::getline(show, line);) {
        // Split at the first equals sign, so a value may contain more of them; lines without one
        // are skipped.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            shown[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    std::string lines;
    // The result follows the order of keys in the call, not that of the show output, and expected
    // strings must be written in that order.
    for (const std::string& key : keys) {
        const auto found = shown.find(key);
        if (found == shown.end()) {
            // A misspelt key stops the test here instead of being compared as an empty value.
            throw std::runtime_error("tavik-bay show has no " + key);
        }
        lines += key + "=" + found->second + "\n";
    }
    return lines;
}

namespace {

// Binary mode keeps Windows from translating line ends, which would spoil a byte comparison.
// file_size throws when the file does not exist.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::filesystem::file_size(path), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

}  // namespace

// The set sorts the names as ToolFiles sorts its lines, so the two strings can be compared whole.
std::string EveryToolFileSame() {
    std::set<std::string> names;
    for (const std::u16string_view name : tavik::kToolFiles) {
        names.insert(tavik::text::ToUtf8(name));
    }
    std::string lines;
    for (const std::string& name : names) {
        lines += name + " same\n";
    }
    return lines;
}

std::string ApplyTest::ToolFiles() const {
    std::istringstream volumes(bay_.Bay({"volumes"}).out);
    std::set<std::string> files;
    for (std::string line; std::getline(volumes, line);) {
        // Files of all fixed volumes go into one sorted set; with no such volume the result is
        // empty.
        if (line.find(" fixed ") == std::string::npos) {
            continue;
        }
        // The folder is taken as whatever follows the last space of the line, so its path must not
        // contain one.
        const std::filesystem::path folder = line.substr(line.rfind(' ') + 1);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // A file without a namesake in BinDir() makes Contents throw; it is not listed as
            // differing.
            const bool same = Contents(entry.path()) == Contents(BinDir() / name);
            files.insert(name + (same ? " same" : " differs"));
        }
    }
    std::string lines;
    for (const std::string& file : files) {
        lines += file + '\n';
    }
    return lines;
}

void ApplyTest::FailHook(DialogHooks& hooks, const std::string& function,
                         std::vector<std::string> options) {
    // The command is put together now but sent only when the script reaches the hook's line, so
    // calls made before that still work. The hook copies args, which is gone by then, and needs
    // the fixture alive. The options are not part of the hook's name: a second hook for the same
    // function replaces the first.
    std::vector<std::string> args{"fail", std::to_string(drive_), function};
    args.insert(args.end(), options.begin(), options.end());
    hooks["fail " + function] = [this, args](CTavikAppDlg&) { Bay(args); };
}

bool Unlock(DeviceHandle h, const std::u16string& first, const std::u16string& final) {
    // Logging out first makes the answer depend on these passwords alone, not on an earlier
    // unlock.
    TAVIK_Logout(h);
    PasswordDigest digest{};
    if (!first.empty()) {
        ComputePasswordDigest(first, digest.data());
        // A refused 1st password ends the attempt; the final one is not tried.
        if (!TAVIK_Authenticate(h, 1, digest.data())) {
            return false;
        }
    }
    ComputePasswordDigest(final, digest.data());
    return TAVIK_Authenticate(h, 0, digest.data()) != 0;
}

std::string Seen(const std::string& transcript) {
    std::istringstream lines(transcript);
    std::string seen;
    for (std::string line; std::getline(lines, line);) {
        // The space that ends the second prefix keeps out a dialog whose id merely starts with the
        // same characters.
        if (line.starts_with("msgbox ") ||
            line.starts_with(Ids("dialog end IDD_TAVIKAPP_DIALOG "))) {
            seen += line + '\n';
        }
    }
    return seen;
}

// The doubled backslashes stand for a backslash and an n in the transcript, which keeps the box on
// the single line that Seen reads.
std::string ErrorBox(unsigned code) {
    return "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nERROR: " +
           std::to_string(code) + "\"\n";
}

std::string SenseBox(const std::string& sense) {
    return "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nSENSE: " + sense +
           "\"\n";
}

namespace script {

namespace {

// The text is put between the quotes without escaping.
std::string Type(int id, const std::string& text) {
    return "type " + std::to_string(id) + " \"" + text + "\"\n";
}

}  // namespace

std::string Areas(unsigned disk1Mb, unsigned disk2Mb, int secureRow) {
    std::string lines = "click IDC_AREA_SETTINGS\n" +
                        Type(IDC_DISK1_SIZE, std::to_string(disk1Mb)) +
                        Type(IDC_DISK2_SIZE, std::to_string(disk2Mb));
    // Areas(100, 200, 1) types both sizes and then clicks IDC_DISK2_SECURE; the default -1 clicks
    // neither box.
    if (secureRow == 0) {
        lines += "click IDC_DISK1_SECURE\n";
    } else if (secureRow == 1) {
        lines += "click IDC_DISK2_SECURE\n";
    }
    return lines + "key enter\n";
}

// Enter closes just the password dialog. The caller adds the click on IDOK that applies the
// settings, as for the other dialogs here.
std::string OnePassword(const std::string& first) {
    return "click IDC_PASSWORD_SETTINGS\n" + Type(IDC_1ST_PASSWORD, first) +
           Type(IDC_1ST_PASSWORD_AGAIN, first) + "key enter\n";
}

std::string TwoPasswords(const std::string& first, const std::string& second, unsigned trials) {
    return "click IDC_PASSWORD_SETTINGS\n" + Type(IDC_1ST_PASSWORD, first) +
           Type(IDC_1ST_PASSWORD_AGAIN, first) + "click IDC_FIRST_AND_SECOND\n" +
           Type(IDC_2ND_PASSWORD, second) + Type(IDC_2ND_PASSWORD_AGAIN, second) +
           Type(IDC_TRIALS, std::to_string(trials)) + "key enter\n";
}

std::string ChangeOne(const std::string& current, const std::string& next) {
    return "click IDC_PASSWORD_SETTINGS\n" + Type(IDC_CURRENT_1ST_PASSWORD, current) +
           Type(IDC_NEW_1ST_PASSWORD, next) + Type(IDC_NEW_1ST_PASSWORD_AGAIN, next) +
           "key enter\n";
}

// The arguments go password by password, current before next. The first four are all strings, so
// the compiler does not notice a swap.
std::string ChangeTwo(const std::string& current1, const std::string& next1,
                      const std::string& current2, const std::string& next2, unsigned trials) {
    return "click IDC_PASSWORD_SETTINGS\n" + Type(IDC_CURRENT_1ST_PASSWORD, current1) +
           Type(IDC_NEW_1ST_PASSWORD, next1) + Type(IDC_NEW_1ST_PASSWORD_AGAIN, next1) +
           Type(IDC_CURRENT_2ND_PASSWORD, current2) + Type(IDC_NEW_2ND_PASSWORD, next2) +
           Type(IDC_NEW_2ND_PASSWORD_AGAIN, next2) + Type(IDC_TRIALS, std::to_string(trials)) +
           "key enter\n";
}

// The box has to be answered before the end is awaited, because the progress dialog ends only
// after it.
const char* const kInstalled = "expect msgbox 60\nanswer ok\nexpect end IDD_SETTING 60\n";

}  // namespace script

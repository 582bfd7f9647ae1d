// The failure matrix (failures.md): each row runs its road of TavikApp in this process,
// under the script backend against an emulated drive, with one library call made to fail,
// and compares what the user saw and what the drive holds with the row.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "English.h"
#include "MatrixTable.h"
#include "Person.h"
#include "TempBay.h"
#include "app/TavikApp.h"
#include "auth/PasswordDigest.h"
#include "device/emulator/Bay.h"
#include "framework/WinApp.h"
#include "framework/backends/script/ScriptBackend.h"
#include "tests/support/Portable.h"

namespace matrix {
namespace {

// Copies the rows out, so they do not depend on the roads read here. They know their road by name
// only; RoadOf finds it again.
std::vector<Row> AllRows() {
    std::vector<Row> rows;
    for (const Road& road : ReadMatrix(TAVIK_MATRIX_FILE)) {
        rows.insert(rows.end(), road.rows.begin(), road.rows.end());
    }
    return rows;
}

// The roads are read once and kept for the whole process, so the returned reference stays valid.
// If two roads share a name, the first is used.
const Road& RoadOf(const Row& row) {
    static const std::vector<Road> roads = ReadMatrix(TAVIK_MATRIX_FILE);
    for (const Road& road : roads) {
        if (road.name == row.road) {
            return road;
        }
    }
    throw std::runtime_error("no road " + row.road);
}

// A transcript line as the row writes it: `131 "caption"`, `131=1` or the box's text.
struct Seen {
    std::string token;
    std::string text;  // caption or box text
};

// Drops the first and last character without looking at them, then decodes the rest: a backslash
// with n becomes a line break, and a backslash before anything else yields that character. Text
// shorter than two characters gives an empty string.
std::string Unquote(const std::string& quoted) {
    std::string text;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] == '\\' && i + 2 < quoted.size()) {
            ++i;
            text += quoted[i] == 'n' ? '\n' : quoted[i];
        } else {
            text += quoted[i];
        }
    }
    return text;
}

// Reduces the transcript to what the user could see, in order: a dialog opening with its caption,
// a dialog ending as id=result, and a box with its text. Other lines are passed over. The quoted
// text must run to the end of its line, because Unquote takes the last character for the closing
// quote.
std::vector<Seen> WindowsSeen(const std::string& transcript) {
    std::vector<Seen> seen;
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind, what, id;
        words >> kind >> what >> id;
        if (kind == "dialog" && what == "open") {
            seen.push_back({id, Unquote(line.substr(line.find('"')))});
        } else if (kind == "dialog" && what == "end") {
            std::string result;
            words >> result;
            seen.push_back({what == "end" ? id + "=" + result : id, {}});
        } else if (kind == "msgbox") {
            seen.push_back({"box", Unquote(line.substr(line.find('"')))});
        }
    }
    return seen;
}

// ERROR and SENSE are short forms for the full text of a command failure: "ERROR 5" stands for a
// box that ends in "ERROR: 5". Quoted text must equal the box's text, or only begin it when it
// ends in three dots.
bool Matches(const std::string& expected, const Seen& seen) {
    static const std::string kScsi = "The error occurred in SCSI command execution.\n\n";
    if (expected.starts_with("ERROR ")) {
        return seen.token == "box" && seen.text == kScsi + "ERROR: " + expected.substr(6);
    }
    if (expected.starts_with("SENSE ")) {
        return seen.token == "box" && seen.text == kScsi + "SENSE: " + expected.substr(6);
    }
    if (expected.starts_with("\"")) {
        const std::string text = Unquote(expected);
        if (text.ends_with("...")) {
            return seen.token == "box" && seen.text.starts_with(text.substr(0, text.size() - 3));
        }
        return seen.token == "box" && seen.text == text;
    }
    const auto blank = expected.find(' ');
    // A token alone, such as 131, leaves the caption unchecked; 131 with a quoted caption compares
    // both.
    if (blank == std::string::npos) {
        return seen.token == expected;
    }
    return seen.token == expected.substr(0, blank) &&
           seen.text == Unquote(expected.substr(blank + 1));
}

// The drive as the road finds it, set up through the library.
void PrepareDrive(const std::string& kind, const TempBay& bay, int drive) {
    const auto bayTool = [&](std::vector<std::string> args) {
        // A failed assertion leaves only this lambda, and the caller's steps after it still run.
        // The test checks for fatal failures once the drive is prepared.
        const ProgramResult r = bay.Bay(args);
        ASSERT_EQ(r.status, 0) << r.err;
    };
    const std::string n = std::to_string(drive);
    if (kind == "new") {
        return;
    }
    if (kind == "one-password") {
        SetUpDrive(0, {});
    } else if (kind == "two-passwords") {
        SetUpDrive(0, {.first = u"alpha", .second = u"beta", .trials = 3});
    } else if (kind == "unlocked") {
        SetUpDrive(0, {.lock = false});
    } else if (kind == "unlocked-two") {
        SetUpDrive(0, {.first = u"alpha", .second = u"beta", .trials = 3, .lock = false});
    } else if (kind == "unlocked-erase") {
        SetUpDrive(0, {.erasePeriod = 600, .lock = false});
    } else if (kind == "unlocked-hint") {
        SetUpDrive(0, {.erasePeriod = 600, .hint = 1, .lock = false});
    } else if (kind == "lost" || kind == "lost-inaccurate") {
        SetUpDrive(0, {.erasePeriod = 60});
        // The drive is set up first and aged afterwards, by 120 against an erase period of 60.
        bayTool({"age", n, "120"});
        if (kind == "lost-inaccurate") {
            bayTool({"clock", n, "--inaccurate"});
        }
    } else {
        FAIL() << "no drive kind " << kind;
    }
}

// The password a verifier of the drive takes, if it is `expected`; "none" without one.
std::string PasswordHeld(const std::optional<tavik::Verifier>& verifier,
                         const std::string& expected) {
    if (!verifier) {
        return "none";
    }
    // A verifier can only be asked whether a password fits, so the expected one is tried and any
    // other shows up as "another". Characters are widened one by one, which is right for ASCII
    // passwords only.
    PasswordDigest digest{};
    ComputePasswordDigest(std::u16string(expected.begin(), expected.end()), digest.data());
    return tavik::CheckVerifier(*verifier, digest.data()) ? expected : "another";
}

class Matrix : public ::testing::TestWithParam<Row> {};

// Prepares a drive, arranges the fault, runs the app with Person as its script, then compares
// windows and drive state with the row. The environment is set before the app starts.
TEST_P(Matrix, UserSeesAndDriveHoldsWhatTheRowSays) {
    const Row& row = GetParam();
    const Road& road = RoadOf(row);
    TempBay bay;
    tavik::test::SetEnv("XDG_RUNTIME_DIR", bay.RuntimeDir().string());
    SpeakEnglish();
    tavik::test::SetEnv("TAVIK_RECONNECT_MS", "100");
    const int drive = bay.NewDrive(512);
    PrepareDrive(road.drive, bay, drive);
    // An ASSERT or FAIL inside PrepareDrive returns from that function alone, so the test has to
    // stop itself.
    ASSERT_FALSE(HasFatalFailure());

    if (row.at == "slow" && std::getenv("TAVIK_MATRIX_SLOW") == nullptr) {
        GTEST_SKIP() << Describe(row) << ": takes minutes; TAVIK_MATRIX_SLOW=1 runs it";
    }
    std::vector<std::string> fail;
    if (row.call != "-") {
        std::istringstream fault(row.fault);
        std::string kind, value, times;
        fault >> kind >> value >> times;
        // Turns the fault into arguments for the bay tool: "error 5 x2" becomes --error 5 --times
        // 2, and without the third word no count is passed.
        fail = {"fail", std::to_string(drive), row.call, "--" + kind, value};
        if (times.starts_with("x")) {
            fail.insert(fail.end(), {"--times", times.substr(1)});
        }
    }
    const auto inject = [&] {
        const ProgramResult r = bay.Bay(fail);
        ASSERT_EQ(r.status, 0) << r.err;
    };
    // "slow" marks a row, it is no moment: its fault is there from the start.
    const std::string at = row.at == "slow" ? "" : row.at;
    if (!fail.empty() && at.empty()) {
        inject();
    }
    // The hook runs while the backend is asking for its next command. For a moment such as 131#2
    // the fault is therefore in place when dialog 131 comes up the second time, before that
    // visit's first step.
    Person person(road.visits, [&](int id, int visit) {
        if (!fail.empty() && at == std::to_string(id) + "#" + std::to_string(visit)) {
            inject();
        }
    });
    std::istream script(&person);
    std::ostringstream out;
    std::ostringstream err;
    {
        tavik::ui::ScriptBackend backend(script, out, err,
                                         tavik::ui::ScriptBackend::OnError::Throw);
        CTavikAppApp app;
        char name[] = "TavikApp";
        char* argv[] = {name, nullptr};
        try {
            tavik::framework::RunApp(app, backend, 1, argv);
        } catch (const tavik::ui::ScriptFailure& e) {
            FAIL() << Describe(row) << ": " << e.what() << "\n" << out.str();
        }
    }

    const std::vector<Seen> seen = WindowsSeen(out.str());
    // The counts are compared first, which keeps the index valid in both lists; the loop stops at
    // the first difference.
    bool same = seen.size() == row.sees.size();
    for (std::size_t i = 0; same && i < seen.size(); ++i) {
        same = Matches(row.sees[i], seen[i]);
    }
    // Does not end the test, so the drive is checked even when the windows differ.
    EXPECT_TRUE(same) << Describe(row) << ": the user saw\n" << out.str();

    std::istringstream show(bay.Bay({"show", std::to_string(drive)}).out);
    std::map<std::string, std::string> holds;
    for (std::string line; std::getline(show, line);) {
        const auto equals = line.find('=');
        holds[line.substr(0, equals)] = line.substr(equals + 1);
    }
    const tavik::DriveState state = tavik::Bay(bay.Path()).Store(drive).Read();
    // Both passwords are judged from the stored state and replace whatever the tool printed under
    // these keys. If the row does not name a key, the result set here is not compared.
    for (const auto& [key, verifier] :
         {std::pair{"first", &state.firstPassword}, std::pair{"final", &state.finalPassword}}) {
        const auto wanted = row.holds.find(key);
        holds[key] = PasswordHeld(*verifier, wanted != row.holds.end() ? wanted->second : "");
    }
    // Only the fields the row names are checked. A field the tool did not print reads as empty and
    // so fails against any other value.
    for (const auto& [key, value] : row.holds) {
        EXPECT_EQ(holds[key], value) << Describe(row) << ": " << key;
    }
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name = "line" + std::to_string(info.param.line) + "_" + info.param.road + "_" +
                       info.param.call + "_" + info.param.fault;
    for (char& c : name) {
        // The cast matters for bytes above 127, which may be negative as char and are then not
        // valid arguments.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Rows, Matrix, ::testing::ValuesIn(AllRows()), RowName);

}  // namespace
}  // namespace matrix

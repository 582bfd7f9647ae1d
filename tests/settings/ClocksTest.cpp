/*
 * Runs the main dialog by script against a drive whose clock the bay shifts, marks inaccurate or
 * makes fail, then checks the times shown, the message boxes and the clock left on the drive. Real
 * time passes during a run, so the tests note the PC's time before and after it and accept any
 * value that fits between. Skew is the drive's clock minus the PC's, in seconds. The expected
 * local times are worked out here without the C library's time zone, nine hours ahead of UTC as
 * the fixture sets it.
 */
#include <ctime>
#include <set>
#include <sstream>

#include "Ids.h"
#include "MainDialogFixture.h"
#include "tests/support/Portable.h"

using Clocks = MainDialogTest;

namespace {

// The texts label id showed in the dumps of a transcript, in order.
std::vector<std::string> Texts(const std::string& transcript, int id) {
    std::vector<std::string> texts;
    std::istringstream lines(Controls(transcript, {id}));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t open = line.find('"');
        // Takes what lies between the first quote and the closing one at the line's end. For a
        // line x "ab" the size is 6 and the quote is at 2, so 2 characters are taken from position
        // 3.
        texts.push_back(line.substr(open + 1, line.size() - open - 2));
    }
    return texts;
}

// The instant as a clock nine hours east of UTC shows it.
std::string Japan(std::time_t t) {
    // Moving the instant and then reading it as UTC keeps the result independent of TZ: instant 0
    // gives 1970/01/01 09:00:00.
    t += 9 * 3600;
    const std::tm fields = tavik::test::UtcFields(t);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &fields);
    return text;
}

std::time_t Utc(int year, int month, int day) {
    std::tm fields{};
    // The fields count years from 1900 and months from 0, so 2013, 1, 1 becomes 113, 0, 1. The
    // time of day stays zero, which is midnight.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    return tavik::test::UtcInstant(fields);
}

// The texts a clock shows at some second of [from, to].
std::set<std::string> ShownBetween(std::time_t from, std::time_t to) {
    std::set<std::string> possible;
    // Both ends are included, so a run within one second still yields one text.
    for (std::time_t t = from; t <= to; ++t) {
        possible.insert(Japan(t));
    }
    return possible;
}

// A drive clock set from the PC's during [before, after] lags it by at most that while.
void ExpectSetFromThePc(const std::string& skew, std::time_t before, std::time_t after) {
    const long seconds = std::stol(skew);
    EXPECT_LE(seconds, 1);
    // The extra second on either side allows for rounding to whole seconds. A run that took 2
    // seconds accepts a skew from -3 to 1.
    EXPECT_GE(seconds, -(after - before) - 1);
}

}  // namespace

TEST_F(Clocks, BothClocksShowLocalTime) {
    // The drive's clock a little after 2013-01-01 00:00:00 UTC.
    const std::time_t set = std::time(nullptr);
    // The skew is negative here: added to the PC's time at set, it gives exactly the new year. The
    // drive can then have moved on by at most after - set when the dialog reads it, which is the
    // range accepted below.
    Bay({"clock", "1", "--skew=" + std::to_string(Utc(2013, 1, 1) - set)});
    const std::time_t before = std::time(nullptr);
    const MainRun run = Run("tick\ndump\nkey escape\n");
    const std::time_t after = std::time(nullptr);

    const std::vector<std::string> pc = Texts(run.out, IDC_PC_TIME);
    ASSERT_EQ(pc.size(), 1u);
    EXPECT_TRUE(ShownBetween(before, after).contains(pc[0])) << pc[0];
    const std::string drive = Texts(run.out, IDC_DEVICE_TIME).at(0);
    const std::time_t newYear = Utc(2013, 1, 1);
    EXPECT_TRUE(ShownBetween(newYear, newYear + (after - set)).contains(drive)) << drive;
}

TEST_F(Clocks, SetTimeOnAnInaccurateClockEndsTheDialog) {
    Bay({"clock", "1", "--inaccurate"});
    const std::time_t before = std::time(nullptr);
    // The first answer closes the warning about the clock, and the two ticks bring up no second
    // one. No Escape is needed, since setting the time ends the dialog by itself.
    const MainRun run = Run("answer ok\ntick 2\ndump\nclick IDC_SET_TIME\nanswer ok\n");
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(Only(run.out, {IDC_DEVICE_TIME}),
              Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                  "msgbox exclamation ok \"Inaccurate time \"\n"
                  "window IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                  "IDC_DEVICE_TIME static enabled \"Inaccurate time \"\n"
                  "msgbox none ok \"The time synchronization was carried out.\"\n"
                  "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(bay_.Show(drive_, "clock_inaccurate"), "no");
    ExpectSetFromThePc(bay_.Show(drive_, "clock_skew"), before, after);
}

TEST_F(Clocks, SetTimeOnAnAccurateClockSetsItQuietly) {
    // The clock starts a day ahead, so a Set Time that did nothing would leave 86400, far outside
    // the accepted range.
    Bay({"clock", "1", "--skew=86400"});
    const std::time_t before = std::time(nullptr);
    const MainRun run = Run("tick\nclick IDC_SET_TIME\ntick\ndump\nkey escape\n");
    const std::time_t after = std::time(nullptr);
    // Filtering by control still keeps the message box lines, so this search would find a box.
    EXPECT_EQ(Only(run.out, {IDC_DEVICE_TIME}).find("msgbox"), std::string::npos) << run.out;
    EXPECT_EQ(run.result, IDCANCEL);
    ExpectSetFromThePc(bay_.Show(drive_, "clock_skew"), before, after);
}

TEST_F(Clocks, ClockNotSettableIsReported) {
    Bay({"clock", "1", "--skew=86400"});
    Bay({"fail", "1", "SetCurrentTime", "--sense", "07-74-71"});
    const MainRun run = Run("click IDC_SET_TIME\nanswer ok\ndump\nkey escape\n");
    EXPECT_EQ(Only(run.out, {IDC_SET_TIME}),
              Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                  "msgbox error ok \"The error occurred in SCSI command execution.\\n\\nSENSE: "
                  "07-74-71\"\n"
                  "window IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                  "IDC_SET_TIME button enabled \"Set Time\"\n"
                  "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
    // An unchanged skew shows that the refused command left the drive's clock alone.
    EXPECT_EQ(bay_.Show(drive_, "clock_skew"), "86400");
}

// The failed tick keeps the older time, though the drive's clock has moved 200 days on.
TEST_F(Clocks, ATickThatFailsBetweenTwoThatSucceed) {
    const MainRun run = Run("tick\ndump\n#! fail\ntick\ndump\ntick\ndump\nkey escape\n",
                            {{"fail", [this](CTavikAppDlg&) {
                                  // Runs between the first dump and the second tick. It moves the
                                  // clock by 17280000 seconds and arms a failure that hits the
                                  // second tick; the third tick succeeds again.
                                  Bay({"clock", "1", "--skew=" + std::to_string(200 * 86400)});
                                  Bay({"fail", "1", "GetTimeStatus"});
                              }}});
    EXPECT_EQ(run.out.find("msgbox"), std::string::npos) << run.out;
    const std::vector<std::string> shown = Texts(run.out, IDC_DEVICE_TIME);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], shown[0]);
    // The first 10 characters are the date, which must differ after 200 days whatever the time of
    // day.
    EXPECT_NE(shown[2].substr(0, 10), shown[0].substr(0, 10));
}

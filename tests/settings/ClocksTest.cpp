/*
 * Checks the PC and drive clock labels of the main settings dialog and its Set Time button. Tests
 * put the drive's clock off by a skew, or mark it inaccurate, through Bay, then run a script and
 * read the labels back from the dumps in its transcript. Real seconds pass during a run, so a time
 * is not compared with one fixed value: Now() is read on both sides of the action, and the text or
 * skew must fall within the range those readings allow.
 */
#include <cstdint>
#include <cstdio>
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
    // Controls keeps only this label's dump lines, so the result holds one text for each dump in
    // the script.
    std::istringstream lines(Controls(transcript, {id}));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t open = line.find('"');
        // The text runs from after the first quote to before the last character, which must be the
        // closing quote. For a line of 6 characters with its quote at index 2, such as x "ab",
        // this takes 6 - 2 - 2 = 2 characters from index 3.
        texts.push_back(line.substr(open + 1, line.size() - open - 2));
    }
    return texts;
}

using tavik::test::Now;

// The instant as a clock nine hours east of UTC shows it.
std::string Japan(std::int64_t t) {
    // Moving the instant by 32400 seconds and reading it as UTC gives the local time there without
    // relying on the process's own zone.
    const std::tm f = tavik::test::UtcFields(t + 9 * 3600);
    char text[80];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", f.tm_year + 1900,
                  f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec);
    return text;
}

// Takes the month as people write it, from 1; tm counts months from 0 and years from 1900, so
// 2013, 1 becomes 113, 0.
std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return tavik::test::UtcInstant(fields);
}

// The texts a clock shows at some second of [from, to].
std::set<std::string> ShownBetween(std::int64_t from, std::int64_t to) {
    std::set<std::string> possible;
    // Both ends count, so a range of no length still gives one text, and a range of 3 seconds
    // gives 4.
    for (std::int64_t t = from; t <= to; ++t) {
        possible.insert(Japan(t));
    }
    return possible;
}

// A drive clock set from the PC's during [before, after] lags it by at most that while.
void ExpectSetFromThePc(const std::string& skew, std::int64_t before, std::int64_t after) {
    const long long seconds = std::stoll(skew);
    // The second of slack on either side allows for clocks read in whole seconds. With before 100
    // and after 103, a skew from -4 to 1 passes.
    EXPECT_LE(seconds, 1);
    EXPECT_GE(seconds, -(after - before) - 1);
}

}  // namespace

TEST_F(Clocks, BothClocksShowLocalTime) {
    // The drive's clock a little after 2013-01-01 00:00:00 UTC.
    const std::int64_t set = Now();
    // The skew is the wanted time less the PC's, here a large negative number. It is worked out
    // from a reading taken before the command runs, so the drive's clock has reached the new year
    // or gone slightly past it when the dialog opens.
    Bay({"clock", "1", "--skew=" + std::to_string(Utc(2013, 1, 1) - set)});
    const std::int64_t before = Now();
    const MainRun run = Run("tick\ndump\nkey escape\n");
    const std::int64_t after = Now();

    const std::vector<std::string> pc = Texts(run.out, IDC_PC_TIME);
    ASSERT_EQ(pc.size(), 1u);
    EXPECT_TRUE(ShownBetween(before, after).contains(pc[0])) << pc[0];
    const std::string drive = Texts(run.out, IDC_DEVICE_TIME).at(0);
    const std::int64_t newYear = Utc(2013, 1, 1);
    // The drive's clock has run since set, not since before, so the range must be as long as after
    // - set.
    EXPECT_TRUE(ShownBetween(newYear, newYear + (after - set)).contains(drive)) << drive;
}

// The first instant is 2 to the power 31, one second more than a signed 32-bit count can hold. The
// last is shown as 2106/01/01 08:59:59.
TEST_F(Clocks, DriveClocksPast2038) {
    // Past the end of a 32-bit time_t; the last one turns the year in Japan.
    const std::int64_t cases[] = {Utc(2038, 1, 19, 3, 14, 8), Utc(2040, 6, 1),
                                  Utc(2105, 12, 31, 23, 59, 59)};
    for (const std::int64_t instant : cases) {
        SCOPED_TRACE(Japan(instant));
        // Read afresh on each pass, since the earlier runs have used up time and the new skew
        // replaces the previous one.
        const std::int64_t set = Now();
        Bay({"clock", "1", "--skew=" + std::to_string(instant - set)});
        const MainRun run = Run("tick\ndump\nkey escape\n");
        const std::int64_t after = Now();
        const std::string drive = Texts(run.out, IDC_DEVICE_TIME).at(0);
        EXPECT_TRUE(ShownBetween(instant, instant + (after - set)).contains(drive)) << drive;
    }
}

TEST_F(Clocks, SetTimeOnAnInaccurateClockEndsTheDialog) {
    Bay({"clock", "1", "--inaccurate"});
    const std::int64_t before = Now();
    // The first answer is for the warning about the inaccurate clock, the second for the message
    // that the time was set. The script sends neither escape nor close, so the expected IDCANCEL
    // end has to follow from that second answer.
    const MainRun run = Run("answer ok\ntick 2\ndump\nclick IDC_SET_TIME\nanswer ok\n");
    const std::int64_t after = Now();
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
    Bay({"clock", "1", "--skew=86400"});
    const std::int64_t before = Now();
    const MainRun run = Run("tick\nclick IDC_SET_TIME\ntick\ndump\nkey escape\n");
    const std::int64_t after = Now();
    EXPECT_EQ(Only(run.out, {IDC_DEVICE_TIME}).find("msgbox"), std::string::npos) << run.out;
    EXPECT_EQ(run.result, IDCANCEL);
    // The drive started a day ahead, so a click that did nothing would leave 86400, far above the
    // limit of 1.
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
    // The refused command must leave the drive's clock as it was, and the escape in the script
    // shows that the dialog stayed open after the error.
    EXPECT_EQ(bay_.Show(drive_, "clock_skew"), "86400");
}

// The failed tick keeps the older time, though the drive's clock has moved 200 days on.
TEST_F(Clocks, ATickThatFailsBetweenTwoThatSucceed) {
    // The hook runs when the script reaches its line, after the first dump and before the second
    // tick, so the failure cannot hit the first tick.
    const MainRun run = Run("tick\ndump\n#! fail\ntick\ndump\ntick\ndump\nkey escape\n",
                            {{"fail", [this](CTavikAppDlg&) {
                                  Bay({"clock", "1", "--skew=" + std::to_string(200 * 86400)});
                                  Bay({"fail", "1", "GetTimeStatus"});
                              }}});
    EXPECT_EQ(run.out.find("msgbox"), std::string::npos) << run.out;
    const std::vector<std::string> shown = Texts(run.out, IDC_DEVICE_TIME);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], shown[0]);
    // The first ten characters are the date, as in 2013/01/01. Two hundred days always change it,
    // so this shows that the third tick read the drive again.
    EXPECT_NE(shown[2].substr(0, 10), shown[0].substr(0, 10));
}

// The main settings dialog's rules on its model alone: what OK allows, refuses and sends.
#include <gtest/gtest.h>

#include <functional>

#include "resources/ResourceIds.h"
#include "settings/SettingsModel.h"

namespace {

using tavik::settings::OptionBoxes;
using tavik::settings::SettingsModel;
using Edit = std::function<void(SettingsModel&)>;

// One row of the OkAllowed tables: edit changes a fresh base model, and ok is the answer expected
// for it. The check boxes travel beside the model because OkAllowed takes them as a separate
// argument, so the same period can be tried with its box checked and unchecked.
struct Case {
    const char* name;
    Edit edit;
    OptionBoxes boxes;
    bool ok;
};

// The areas count as divided here, which is enough for OK on its own. A row that expects a refusal
// therefore has to clear that mark or break something else.
SettingsModel FirstSetup() {
    SettingsModel model;
    model.m_bNewSetup = true;
    model.m_bAreasEdited = true;
    return model;
}

// No change mark is set, so OK is refused for this model as it stands, and a row that expects OK
// must set a mark itself.
SettingsModel Change() {
    SettingsModel model;
    model.m_bSecureArea = true;
    model.m_bSecureAreaOnDevice = true;
    return model;
}

// Writes the number and leaves m_bErasePeriodChanged alone. In a change, the caller sets that mark
// too if the period is meant to count as touched.
void Days(SettingsModel& m, std::int32_t days) {
    m.m_nEraseDays = days;
}
void Minutes(SettingsModel& m, std::int32_t minutes) {
    m.m_nEraseMinutes = minutes;
}

const OptionBoxes kNone{};
const OptionBoxes kClear{.autoClear = true};
const OptionBoxes kLogOff{.autoLogOff = true};

}  // namespace

// A first setup needs divided areas, a password if there is a secure area, and a valid period for
// each checked box. The rows pin the limits: 9999 days and 999 minutes pass, one more of either is
// refused, and so are zero and negative values.
TEST(OkAllowed, FirstSetup) {
    const Case cases[] = {
        {"areas not divided", [](SettingsModel& m) { m.m_bAreasEdited = false; }, kNone, false},
        {"areas, no secure area, no password", [](SettingsModel&) {}, kNone, true},
        {"secure area wants a password", [](SettingsModel& m) { m.m_bSecureArea = true; }, kNone,
         false},
        {"secure area with password",
         [](SettingsModel& m) {
             m.m_bSecureArea = true;
             m.m_bPasswordEntered = true;
         },
         kNone, true},
        {"clear checked, no period", [](SettingsModel&) {}, kClear, false},
        {"1 day", [](SettingsModel& m) { Days(m, 1); }, kClear, true},
        {"9999 days", [](SettingsModel& m) { Days(m, 9999); }, kClear, true},
        {"10000 days", [](SettingsModel& m) { Days(m, 10000); }, kClear, false},
        {"-1 day", [](SettingsModel& m) { Days(m, -1); }, kClear, false},
        {"999 minutes", [](SettingsModel& m) { Minutes(m, 999); }, kClear, true},
        {"1000 minutes", [](SettingsModel& m) { Minutes(m, 1000); }, kClear, false},
        {"-1 day beside minutes",
         [](SettingsModel& m) {
             // Five minutes alone would pass, so the refusal comes from the negative day count. A
             // bad value is not excused by a good one in the other field.
             Days(m, -1);
             Minutes(m, 5);
         },
         kClear, false},
        {"bad period, box unchecked", [](SettingsModel& m) { Days(m, -1); }, kNone, true},
        {"log off, no period", [](SettingsModel&) {}, kLogOff, false},
        {"log off 999 minutes", [](SettingsModel& m) { m.m_nIdleLockSeconds = 59940; }, kLogOff,
         true},
        {"log off past 999 minutes", [](SettingsModel& m) { m.m_nIdleLockSeconds = 60000; },
         kLogOff, false},
        {"log off negative", [](SettingsModel& m) { m.m_nIdleLockSeconds = -300; }, kLogOff, false},
        {"the change marks do not count",
         [](SettingsModel& m) {
             // Takes away the divided areas and offers a change mark in their place. The mark
             // would be enough for OK in a change, but not here.
             m.m_bAreasEdited = false;
             m.m_bHintChanged = true;
         },
         kNone, false},
    };
    // The model is built anew for each row, so one edit cannot leak into the next. EXPECT_EQ lets
    // the remaining rows run after a failure, and the name tells which row it was.
    for (const Case& c : cases) {
        SettingsModel model = FirstSetup();
        c.edit(model);
        EXPECT_EQ(OkAllowed(model, c.boxes), c.ok) << c.name;
    }
}

// A change needs at least one change mark. After that a period is checked only if its own mark is
// set and its box is checked; with the box unchecked the mark alone is enough.
TEST(OkAllowed, Change) {
    const Case cases[] = {
        {"nothing changed", [](SettingsModel&) {}, kNone, false},
        {"hint changed", [](SettingsModel& m) { m.m_bHintChanged = true; }, kNone, true},
        {"password entered", [](SettingsModel& m) { m.m_bPasswordEntered = true; }, kNone, true},
        {"period changed to 30 days",
         [](SettingsModel& m) {
             m.m_bErasePeriodChanged = true;
             Days(m, 30);
         },
         kClear, true},
        {"period changed to 0",
         [](SettingsModel& m) {
             // The changed hint would allow OK by itself, which leaves the empty period as the one
             // reason for the refusal.
             m.m_bErasePeriodChanged = true;
             m.m_bHintChanged = true;
         },
         kClear, false},
        {"clear unchecked", [](SettingsModel& m) { m.m_bErasePeriodChanged = true; }, kNone, true},
        // An untouched period is the drive's, whatever the controls hold.
        {"untouched bad period",
         [](SettingsModel& m) {
             m.m_bHintChanged = true;
             Days(m, 0);
         },
         kClear, true},
        {"log off changed to 0",
         [](SettingsModel& m) {
             // As with the erase period above, the entered password would allow OK, so it is the
             // idle time of 0 that refuses it.
             m.m_bIdleLockChanged = true;
             m.m_bPasswordEntered = true;
         },
         kLogOff, false},
        {"log off unchecked", [](SettingsModel& m) { m.m_bIdleLockChanged = true; }, kNone, true},
        {"areas edited is no change", [](SettingsModel& m) { m.m_bAreasEdited = true; }, kNone,
         false},
    };
    for (const Case& c : cases) {
        SettingsModel model = Change();
        c.edit(model);
        EXPECT_EQ(OkAllowed(model, c.boxes), c.ok) << c.name;
    }
}

// The result is the string id of the first thing missing, or 0 when nothing is. The order is the
// 1st password, then the 2nd password and its trials in mode 1, then the manual key unless the key
// is automatic.
TEST(MissingSettings, FirstSetupChecksInOrder) {
    struct Row {
        const char* name;
        Edit edit;
        bool autoKey;
        unsigned message;
    };
    const Row rows[] = {
        {"no secure area: nothing checked",
         [](SettingsModel& m) {
             // The empty 1st password would be reported if there were a secure area. Without one
             // the answer is 0 before any field is looked at.
             m.m_bSecureArea = false;
             m.m_str1stPassword.clear();
         },
         false, 0},
        {"complete, auto key", [](SettingsModel&) {}, true, 0},
        {"no 1st password", [](SettingsModel& m) { m.m_str1stPassword.clear(); }, true,
         IDS_1ST_PASSWORD_NOT_SET},
        {"1st before the key",
         [](SettingsModel& m) {
             // Two things are missing at once, and the 1st password is the one reported. Swapping
             // the checks would return the key's message here.
             m.m_str1stPassword.clear();
             m.m_strManualKey.clear();
         },
         false, IDS_1ST_PASSWORD_NOT_SET},
        {"two passwords, no 2nd",
         [](SettingsModel& m) {
             // Mode 1 brings the 2nd password into the check. The later row that clears it without
             // setting the mode expects 0.
             m.m_nPasswordMode = 1;
             m.m_str2ndPassword.clear();
         },
         true, IDS_2ND_PASSWORD_NOT_SET},
        {"two passwords, no trials",
         [](SettingsModel& m) {
             // The 2nd password is still filled in here. Zero trials alone gives the same message
             // as an empty password.
             m.m_nPasswordMode = 1;
             m.m_n2ndPasswordTrials = 0;
         },
         true, IDS_2ND_PASSWORD_NOT_SET},
        {"one password ignores the 2nd", [](SettingsModel& m) { m.m_str2ndPassword.clear(); }, true,
         0},
        {"manual key empty", [](SettingsModel& m) { m.m_strManualKey.clear(); }, false,
         IDS_MANUAL_KEY_NOT_SET},
        {"manual key given", [](SettingsModel&) {}, false, 0},
    };
    for (const Row& row : rows) {
        SettingsModel model = FirstSetup();
        // Everything is filled in first so that a row takes away just what it tests. The edit has
        // to follow these assignments, or they would overwrite it.
        model.m_bSecureArea = true;
        model.m_str1stPassword = u"one";
        model.m_str2ndPassword = u"two";
        model.m_n2ndPasswordTrials = 3;
        model.m_strManualKey = u"0a";
        row.edit(model);
        EXPECT_EQ(MissingForFirstSetup(model, row.autoKey), row.message) << row.name;
    }
}

// A change asks for the current password as well as the new one. Both give the same message when
// empty, so the id tells which password is concerned but not which of its two fields.
TEST(MissingSettings, ChangeChecksOnlyEnteredPasswords) {
    struct Row {
        const char* name;
        Edit edit;
        unsigned message;
    };
    const Row rows[] = {
        {"nothing entered", [](SettingsModel& m) { m.m_bPasswordEntered = false; }, 0},
        {"complete", [](SettingsModel&) {}, 0},
        {"no current 1st", [](SettingsModel& m) { m.m_strCurrent1stPassword.clear(); },
         IDS_1ST_PASSWORD_NOT_SET},
        {"no new 1st", [](SettingsModel& m) { m.m_str1stPassword.clear(); },
         IDS_1ST_PASSWORD_NOT_SET},
        {"no current 2nd", [](SettingsModel& m) { m.m_strCurrent2ndPassword.clear(); },
         IDS_2ND_PASSWORD_NOT_SET},
        {"no new 2nd", [](SettingsModel& m) { m.m_str2ndPassword.clear(); },
         IDS_2ND_PASSWORD_NOT_SET},
        {"no trials", [](SettingsModel& m) { m.m_n2ndPasswordTrials = 0; },
         IDS_2ND_PASSWORD_NOT_SET},
        {"one password ignores the 2nd",
         [](SettingsModel& m) {
             // Goes back to one password, since this test's base model uses two. The empty 2nd
             // password and the zero trials must then go unnoticed.
             m.m_nPasswordMode = 0;
             m.m_str2ndPassword.clear();
             m.m_n2ndPasswordTrials = 0;
         },
         0},
    };
    for (const Row& row : rows) {
        SettingsModel model = Change();
        model.m_bPasswordEntered = true;
        model.m_nPasswordMode = 1;
        model.m_strCurrent1stPassword = u"a";
        model.m_str1stPassword = u"b";
        model.m_strCurrent2ndPassword = u"c";
        model.m_str2ndPassword = u"d";
        model.m_n2ndPasswordTrials = 5;
        row.edit(model);
        EXPECT_EQ(MissingForChange(model), row.message) << row.name;
    }
}

namespace {

// Builds a table of areas laid end to end from sector 0. The argument secure is the index of the
// area to mark as secure; the default of -1 matches no index, so no area is marked.
tavik::AreaInfos UserAreas(std::initializer_list<std::uint64_t> sizes, int secure = -1) {
    tavik::AreaInfos table;
    table.SetCapacity(16ull << 21);
    std::uint8_t k = 0;
    std::uint64_t start = 0;
    for (const std::uint64_t size : sizes) {
        tavik::AreaEntry entry;
        entry.SetFlags(tavik::kAreaFlagInUse | (k == secure ? tavik::kAreaFlagSecure : 0));
        entry.SetType(k == secure ? tavik::kAreaTypeSecure : tavik::kAreaTypeNormal);
        entry.SetStart(start);
        entry.SetSize(size);
        // The index moves on only here, after the flags and type have been chosen by it. The next
        // area starts where this one ends: sizes 100 and 200 give starts 0 and 100.
        table.SetEntry(k++, entry);
        start += size;
    }
    // By now k is the number of entries. The length is 10 for the header and 20 for each entry, so
    // two areas give 50.
    table.SetLength(static_cast<std::uint16_t>(10 + 20 * k));
    table.SetCountByte(k);
    return table;
}

}  // namespace

TEST(FirstSetupTable, ReservedAreaFollowsTheUserAreas) {
    const tavik::AreaInfos areas = UserAreas({100 * 2048, 200 * 2048}, 1);
    const tavik::settings::FirstSetupTable sent = tavik::settings::MakeFirstSetupTable(areas);
    EXPECT_EQ(sent.reservedIndex, 2);
    // Three entries of 20 make 60, with the 10 of the header left out.
    EXPECT_EQ(sent.length, 60u);
    EXPECT_EQ(sent.table.CountByte(), 3);
    // The length field keeps the 50 of the two user areas although the count has risen to 3. The
    // size to send is therefore the separate length member, not this field.
    EXPECT_EQ(sent.table.Length(), areas.Length());  // the header is not sent
    // The two user entries share 0x41 and differ by 0x80, which comes from the secure flag set in
    // the input. The reserved entry below must not inherit it, even though it follows the secure
    // area.
    EXPECT_EQ(sent.table.GetEntry(0).Flags(), 0x41);
    EXPECT_EQ(sent.table.GetEntry(1).Flags(), 0xC1);
    EXPECT_EQ(sent.table.GetEntry(1).Type(), tavik::kAreaTypeSecure);
    const tavik::AreaEntry reserved = sent.table.GetEntry(2);
    EXPECT_EQ(reserved.Type(), tavik::kAreaTypeNormal);
    EXPECT_EQ(reserved.Flags(), 0x41);
    // 100 * 2048 + 200 * 2048 sectors: the reserved area starts right behind the last user area,
    // with no gap.
    EXPECT_EQ(reserved.Start(), 300u * 2048);
    EXPECT_EQ(reserved.Size(), 40960u);
    // Made again from the same areas, as OK pressed twice does: one reserved area.
    EXPECT_EQ(tavik::settings::MakeFirstSetupTable(areas).table, sent.table);
}

TEST(FirstSetupTable, EdgesOfTheCount) {
    const tavik::settings::FirstSetupTable none =
        tavik::settings::MakeFirstSetupTable(UserAreas({}));
    // Without user areas the reserved one becomes the first entry and starts at sector 0, so the
    // length is that of a single entry.
    EXPECT_EQ(none.reservedIndex, 0);
    EXPECT_EQ(none.length, 20u);
    EXPECT_EQ(none.table.GetEntry(0).Start(), 0u);

    // A count byte the drive made up still leaves room for the reserved entry.
    tavik::AreaInfos wild = UserAreas({2048});
    // The count byte now claims 255 entries while one is filled in. Used as an index without a
    // limit, it would point far outside the table.
    wild.SetCountByte(255);
    const tavik::settings::FirstSetupTable clamped = tavik::settings::MakeFirstSetupTable(wild);
    // The reserved entry takes the last slot, and the length then covers the full table of
    // kMaxEntries entries.
    EXPECT_EQ(clamped.reservedIndex, tavik::AreaInfos::kMaxEntries - 1);
    EXPECT_EQ(clamped.length, 20u * tavik::AreaInfos::kMaxEntries);
}

TEST(PeriodsToSend, FirstSetupSendsWhatTheControlsHold) {
    using tavik::settings::Periods;
    struct Row {
        std::int32_t days, minutes, idle;
        bool autoClear;
        Periods sent;
    };
    // Both periods are sent in seconds: 1 day becomes 86400, and 3 days beside 5 minutes become 5
    // * 60 = 300. The last row shows that an unchecked clear box does not zero the period in a
    // first setup; 2 days are still sent as 172800.
    const Row rows[] = {
        {0, 0, 0, false, {0, 0}},
        {1, 0, 0, true, {86400, 0}},
        {0, 999, 59940, true, {59940, 59940}},
        {3, 5, 60, true, {300, 60}},  // minutes win
        {2, 0, 0, false, {172800, 0}},
    };
    for (const Row& row : rows) {
        SettingsModel model = FirstSetup();
        model.m_nEraseDays = row.days;
        model.m_nEraseMinutes = row.minutes;
        model.m_nIdleLockSeconds = row.idle;
        // No row expects 7, so a period taken from the drive instead of the controls would show up
        // at once.
        model.m_nDeviceErasePeriod = 7;
        model.m_nDeviceIdleLockPeriod = 7;
        EXPECT_EQ(PeriodsToSend(model, row.autoClear), row.sent) << row.days << " " << row.minutes;
    }
}

TEST(PeriodsToSend, ChangeSendsTheDrivesUntilTouched) {
    using tavik::settings::Periods;
    struct Row {
        const char* name;
        Edit edit;
        bool autoClear;
        Periods sent;
    };
    const Row rows[] = {
        {"untouched", [](SettingsModel&) {}, true, {90000, 600}},
        {"clear unchecked",
         [](SettingsModel& m) { m.m_bErasePeriodChanged = true; },
         false,
         {0, 600}},
        {"2 days",
         [](SettingsModel& m) {
             // 2 * 86400 = 172800 replaces the drive's erase period, while the idle period without
             // a mark stays at 600. Each mark governs its own period.
             m.m_bErasePeriodChanged = true;
             Days(m, 2);
         },
         true,
         {172800, 600}},
        {"log off off",
         [](SettingsModel& m) {
             // PeriodsToSend gets no box for the log off, so switching it off is expressed by 0
             // seconds together with the mark.
             m.m_bIdleLockChanged = true;
             m.m_nIdleLockSeconds = 0;
         },
         true,
         {90000, 0}},
        {"log off 5 minutes",
         [](SettingsModel& m) {
             m.m_bIdleLockChanged = true;
             m.m_nIdleLockSeconds = 300;
         },
         true,
         {90000, 300}},
    };
    for (const Row& row : rows) {
        SettingsModel model = Change();
        // 90000 seconds is one day and one hour, which the day field cannot show exactly. If an
        // untouched period were computed from the controls, 86400 would be sent and the drive
        // would lose an hour without anyone asking for it.
        model.m_nDeviceErasePeriod = 90000;
        model.m_nDeviceIdleLockPeriod = 600;
        Days(model, 1);  // what the controls show of 90000 s
        model.m_nIdleLockSeconds = 600;
        row.edit(model);
        EXPECT_EQ(PeriodsToSend(model, row.autoClear), row.sent) << row.name;
    }
}

TEST(ShowErasePeriod, MinutesUpTo999ElseDays) {
    using tavik::settings::ShownErasePeriod;
    // Part minutes are dropped, so 30 seconds show as 0 minutes.
    EXPECT_EQ(tavik::settings::ShowErasePeriod(30), (ShownErasePeriod{true, 0}));
    EXPECT_EQ(tavik::settings::ShowErasePeriod(600), (ShownErasePeriod{true, 10}));
    EXPECT_EQ(tavik::settings::ShowErasePeriod(59940), (ShownErasePeriod{true, 999}));
    // 999 * 60 = 59940 is the last value shown in minutes. One second more switches to days and,
    // being less than a full day, shows as 0.
    EXPECT_EQ(tavik::settings::ShowErasePeriod(59941), (ShownErasePeriod{false, 0}));
    EXPECT_EQ(tavik::settings::ShowErasePeriod(7 * 86400 + 5), (ShownErasePeriod{false, 7}));
}

#pragma once

#include <cstdint>
#include <string>

#include "device/Records.h"

namespace tavik::settings {

// The values the main settings dialog edits, named as the dialog's design names them, and
// the rules on them: whether OK may be pressed, what it refuses, what it sends to the
// drive. Nothing here knows a window, so the rules are tested as tables.
struct SettingsModel {
    bool m_bNewSetup = false;
    bool m_bSecureArea = false;
    bool m_bSecureAreaOnDevice = false;
    std::int32_t m_nPasswordMode = 0;
    std::u16string m_strCurrent1stPassword;
    std::u16string m_strCurrent2ndPassword;
    std::u16string m_str1stPassword;
    std::u16string m_str2ndPassword;
    std::u16string m_strManualKey;
    bool m_bErasePeriodChanged = false;
    bool m_bIdleLockChanged = false;
    bool m_bPasswordEntered = false;
    bool m_bAreasEdited = false;
    bool m_bHintChanged = false;
    std::uint64_t m_ullCapacity = 0;
    AreaInfos m_areaInfos{};
    std::uint8_t m_n2ndPasswordTrials = 0;
    std::int32_t m_nEraseDays = 0;
    std::int32_t m_nEraseMinutes = 0;
    std::int32_t m_nIdleLockSeconds = 0;
    // The periods the drive had at the first refresh, in seconds. A change that leaves
    // the period controls alone sends these back: the controls show only whole days or
    // minutes, and writing what they show would quietly alter or end the period.
    std::uint32_t m_nDeviceErasePeriod = 0;
    std::uint32_t m_nDeviceIdleLockPeriod = 0;
};

// What the dialog's option boxes show; the model holds no control state of its own.
struct OptionBoxes {
    bool autoClear = false;   // automatic clear "Enabled"
    bool autoLogOff = false;  // automatic log off "Enabled"
    bool autoKey = false;     // AUTO, not Manual
};

bool ErasePeriodValid(const SettingsModel& model, bool autoClear);
bool IdleLockValid(const SettingsModel& model, bool autoLogOff);

// Whether OK may be pressed: the settings are complete for the dialog's mode.
bool OkAllowed(const SettingsModel& model, const OptionBoxes& boxes);

// The message OK shows instead of applying, 0 when nothing is missing.
unsigned MissingForFirstSetup(const SettingsModel& model, bool autoKey);
unsigned MissingForChange(const SettingsModel& model);

// The area table a first setup sends: the user's areas marked as set up, and the
// reserved area for the tool behind them.
struct FirstSetupTable {
    AreaInfos table;
    std::uint8_t reservedIndex = 0;
    std::uint32_t length = 0;  // bytes of the entries sent, the header not among them
};
FirstSetupTable MakeFirstSetupTable(const AreaInfos& areas);

// The erase and idle-lock periods OK sends, in seconds; 0 = off.
struct Periods {
    std::uint32_t eraseSeconds = 0;
    std::uint32_t idleLockSeconds = 0;
    bool operator==(const Periods&) const = default;
};
Periods PeriodsToSend(const SettingsModel& model, bool autoClear);

// The erase period as the controls show a drive's: minutes up to 999 of them, else days;
// whole units, cut down.
struct ShownErasePeriod {
    bool inMinutes = false;
    std::int32_t value = 0;
    bool operator==(const ShownErasePeriod&) const = default;
};
ShownErasePeriod ShowErasePeriod(std::uint32_t seconds);

}  // namespace tavik::settings

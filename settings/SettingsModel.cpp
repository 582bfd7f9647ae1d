#include "settings/SettingsModel.h"

#include <algorithm>

#include "resources/ResourceIds.h"
#include "settings/ApplyValues.h"

namespace tavik::settings {

namespace {

constexpr std::int32_t kMostDays = 9999;
constexpr std::int32_t kMostMinutes = 999;
constexpr std::int32_t kMostIdleLockSeconds = 59940;
constexpr std::uint32_t kSecondsPerDay = 86400;
constexpr std::uint32_t kSecondsPerMinute = 60;
constexpr std::uint8_t kReservedFlags = kAreaFlagInUse | kAreaFlagFirstSetup;

}  // namespace

// A period must be at least 1: a pasted "-5" is no period, and as seconds it would wrap
// to a period of decades.
bool ErasePeriodValid(const SettingsModel& model, bool autoClear) {
    if (!autoClear) {
        return true;
    }
    if (model.m_nEraseDays != 0) {
        return model.m_nEraseDays > 0 && model.m_nEraseDays <= kMostDays;
    }
    return model.m_nEraseMinutes > 0 && model.m_nEraseMinutes <= kMostMinutes;
}

bool IdleLockValid(const SettingsModel& model, bool autoLogOff) {
    if (!autoLogOff) {
        return true;
    }
    return model.m_nIdleLockSeconds > 0 && model.m_nIdleLockSeconds <= kMostIdleLockSeconds;
}

bool OkAllowed(const SettingsModel& model, const OptionBoxes& boxes) {
    const bool eraseValid = ErasePeriodValid(model, boxes.autoClear);
    const bool idleValid = IdleLockValid(model, boxes.autoLogOff);
    if (model.m_bNewSetup) {
        return model.m_bAreasEdited && (!model.m_bSecureArea || model.m_bPasswordEntered) &&
               eraseValid && idleValid;
    }
    if (!model.m_bPasswordEntered && !model.m_bErasePeriodChanged && !model.m_bIdleLockChanged &&
        !model.m_bHintChanged) {
        return false;
    }
    return (eraseValid || !model.m_bErasePeriodChanged) && (idleValid || !model.m_bIdleLockChanged);
}

unsigned MissingForFirstSetup(const SettingsModel& model, bool autoKey) {
    // Without a secure area no key and no password is sent.
    if (!model.m_bSecureArea) {
        return 0;
    }
    if (model.m_str1stPassword.empty()) {
        return IDS_1ST_PASSWORD_NOT_SET;
    }
    if (model.m_nPasswordMode == 1 &&
        (model.m_str2ndPassword.empty() || model.m_n2ndPasswordTrials == 0)) {
        return IDS_2ND_PASSWORD_NOT_SET;
    }
    if (!autoKey && model.m_strManualKey.empty()) {
        return IDS_MANUAL_KEY_NOT_SET;
    }
    return 0;
}

unsigned MissingForChange(const SettingsModel& model) {
    if (!model.m_bPasswordEntered) {
        return 0;
    }
    if (model.m_strCurrent1stPassword.empty() || model.m_str1stPassword.empty()) {
        return IDS_1ST_PASSWORD_NOT_SET;
    }
    if (model.m_nPasswordMode == 1 &&
        (model.m_strCurrent2ndPassword.empty() || model.m_str2ndPassword.empty() ||
         model.m_n2ndPasswordTrials == 0)) {
        return IDS_2ND_PASSWORD_NOT_SET;
    }
    return 0;
}

// Built from the user's areas alone, so that OK pressed again after any failure sends
// them with one reserved area, not a second one behind the first.
FirstSetupTable MakeFirstSetupTable(const AreaInfos& areas) {
    FirstSetupTable result{areas};
    AreaInfos& table = result.table;
    // The count byte is the drive's word until the area dialog writes it; the reserved
    // area must still fit behind the last entry.
    const auto n = static_cast<std::uint8_t>(
        std::min<std::size_t>(table.CountByte(), AreaInfos::kMaxEntries - 1));
    for (std::uint8_t i = 0; i < n; ++i) {
        AreaEntry entry = table.GetEntry(i);
        if ((entry.Flags() & kAreaFlagInUse) != 0) {
            entry.SetFlags(entry.Flags() | kAreaFlagFirstSetup);
            table.SetEntry(i, entry);
        }
    }
    AreaEntry reserved;
    reserved.SetType(kAreaTypeNormal);
    reserved.SetFlags(kReservedFlags);
    if (n > 0) {
        const AreaEntry last = table.GetEntry(n - 1u);
        reserved.SetStart(last.Start() + last.Size());
    }
    reserved.SetSize(kReservedAreaSectors);
    table.SetEntry(n, reserved);
    table.SetCountByte(static_cast<std::uint8_t>(n + 1u));
    result.reservedIndex = n;
    result.length = static_cast<std::uint32_t>(AreaEntry::kSize * (n + 1u));
    return result;
}

Periods PeriodsToSend(const SettingsModel& model, bool autoClear) {
    const std::uint32_t typedErase =
        apply::ErasePeriodSeconds(model.m_nEraseDays, model.m_nEraseMinutes);
    const auto typedIdle = static_cast<std::uint32_t>(model.m_nIdleLockSeconds);
    // A first setup sends the period as the controls hold it, whatever the check box says.
    if (model.m_bNewSetup) {
        return {typedErase, typedIdle};
    }
    // Untouched controls send back what the drive had, not the whole days or minutes
    // they show.
    Periods periods{model.m_nDeviceErasePeriod, model.m_nDeviceIdleLockPeriod};
    if (model.m_bErasePeriodChanged) {
        periods.eraseSeconds = autoClear ? typedErase : 0;
    }
    if (model.m_bIdleLockChanged) {
        periods.idleLockSeconds = typedIdle;
    }
    return periods;
}

ShownErasePeriod ShowErasePeriod(std::uint32_t seconds) {
    if (seconds <= static_cast<std::uint32_t>(kMostMinutes) * kSecondsPerMinute) {
        return {true, static_cast<std::int32_t>(seconds / kSecondsPerMinute)};
    }
    return {false, static_cast<std::int32_t>(seconds / kSecondsPerDay)};
}

}  // namespace tavik::settings

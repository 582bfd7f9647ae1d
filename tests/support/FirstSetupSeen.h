#pragma once

// What the user sees of a first setup through the area and password dialogs, up to the
// prompt to reconnect the drive: the same for TavikApp set up from its own folder and the
// stand-in's drive, whichever road then takes the drive on.
inline constexpr const char* kFirstSetupSeen =
    "dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
    "dialog open IDD_SET_AREA_INFOS \"Area Settings\"\n"
    "dialog end IDD_SET_AREA_INFOS IDOK\n"
    "dialog open IDD_SET_PASSWORD \"Password Settings\"\n"
    "dialog end IDD_SET_PASSWORD IDOK\n"
    "dialog open IDD_SETTING \"Setting\"\n"
    "msgbox information ok \"Re-connect USB cable after once unplug for more than 10 "
    "seconds.\"\n"
    "dialog end IDD_SETTING IDOK\n"
    "dialog end IDD_TAVIKAPP_DIALOG IDOK\n";

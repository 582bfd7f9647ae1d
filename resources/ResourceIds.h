#pragma once

// Every dialog template (IDD_), control (IDC_) and string (IDS_) id by name. One constant a
// line in the form below: the build reads this file for the table of names
// (ResourceIdNames.h), and a test checks it against the templates and the string table.
// An id may carry several names where dialogs give it different jobs.

// Control ids every dialog shares; also the modal results of OK and Cancel.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// The system menu's entry for the about box.
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;

// Program icons: TavikApp's, and TavikRestart's own.
inline constexpr unsigned IDI_TAVIKAPP = 5;
inline constexpr unsigned IDR_MAINFRAME = 128;

// Dialog templates of TavikApp.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_TAVIKAPP_DIALOG = 102;
inline constexpr int IDD_SET_AREA_INFOS = 129;
inline constexpr int IDD_AUTH = 131;
inline constexpr int IDD_SET_ENCRYPTION_KEY = 132;
inline constexpr int IDD_SELECT_TAVIK = 135;
inline constexpr int IDD_UNLOCKED = 136;
inline constexpr int IDD_UNLOCKING = 137;
inline constexpr int IDD_SET_PASSWORD = 138;
inline constexpr int IDD_CHANGE_PASSWORD = 139;
inline constexpr int IDD_SETTING = 140;

// TavikRestart's own dialog; the programs' resources are apart, so it may reuse 102.
inline constexpr int IDD_TAVIKRESTART_DIALOG = 102;

// Drive selection (IDD_SELECT_TAVIK).
inline constexpr int IDC_DEVICE = 1001;
inline constexpr int IDC_RESTART_ADMIN = 1054;
inline constexpr int IDC_UPDATE = 1057;

// Unlocked prompts (IDD_UNLOCKED, IDD_UNLOCKING); their ids are also their results.
inline constexpr int IDC_MESSAGE = 1043;
inline constexpr int IDC_LOCK = 1054;
inline constexpr int IDC_SETUP = 1056;

// Authentication (IDD_AUTH).
inline constexpr int IDC_PASSWORD = 1042;
inline constexpr int IDC_PROMPT = 1043;
inline constexpr int IDC_DEVICE_TIME = 1045;
inline constexpr int IDC_REMAINING = 1055;
inline constexpr int IDC_REMAINING_LABEL = 1059;

// Manual encryption key (IDD_SET_ENCRYPTION_KEY).
inline constexpr int IDC_KEY = 1051;

// Password settings (IDD_SET_PASSWORD) and change (IDD_CHANGE_PASSWORD).
inline constexpr int IDC_TRIALS = 1016;
inline constexpr int IDC_1ST_PASSWORD = 1060;
inline constexpr int IDC_1ST_PASSWORD_AGAIN = 1061;
inline constexpr int IDC_FIRST_ONLY = 1062;
inline constexpr int IDC_FIRST_AND_SECOND = 1063;
inline constexpr int IDC_2ND_PASSWORD = 1064;
inline constexpr int IDC_2ND_PASSWORD_AGAIN = 1065;
inline constexpr int IDC_CURRENT_1ST_PASSWORD = 1064;
inline constexpr int IDC_NEW_1ST_PASSWORD = 1065;
inline constexpr int IDC_NEW_1ST_PASSWORD_AGAIN = 1066;
inline constexpr int IDC_CURRENT_2ND_PASSWORD = 1067;
inline constexpr int IDC_NEW_2ND_PASSWORD = 1068;
inline constexpr int IDC_NEW_2ND_PASSWORD_AGAIN = 1069;

// Main settings (IDD_TAVIKAPP_DIALOG); the drive's clock is IDC_DEVICE_TIME as above.
inline constexpr int IDC_DRIVE = 1001;
inline constexpr int IDC_CLEAR_ALL = 1007;
inline constexpr int IDC_PASSWORD_SETTINGS = 1009;
inline constexpr int IDC_AREAS = 1011;
inline constexpr int IDC_TOTAL = 1012;
inline constexpr int IDC_AUTO_KEY = 1018;
inline constexpr int IDC_MANUAL_KEY = 1019;
inline constexpr int IDC_ENCRYPTION_KEY = 1021;
inline constexpr int IDC_AUTO_CLEAR = 1022;
inline constexpr int IDC_AUTO_LOG_OFF = 1024;
inline constexpr int IDC_IDLE_MINUTES = 1025;
inline constexpr int IDC_AREA_SETTINGS = 1029;
inline constexpr int IDC_PC_TIME = 1044;
inline constexpr int IDC_SET_TIME = 1046;
inline constexpr int IDC_ERASE_PERIOD = 1047;
inline constexpr int IDC_DAYS = 1049;
inline constexpr int IDC_MINUTES = 1050;
inline constexpr int IDC_FREE = 1052;
inline constexpr int IDC_ERASE_KEY = 1054;
inline constexpr int IDC_SHOW_REMAINING = 1058;

// Area settings (IDD_SET_AREA_INFOS): one size edit and one Secure box per row.
inline constexpr int IDC_DISK1_SIZE = 1025;
inline constexpr int IDC_DISK1_SECURE = 1028;
inline constexpr int IDC_DISK2_SIZE = 1029;
inline constexpr int IDC_DISK2_SECURE = 1032;
inline constexpr int IDC_DISK3_SIZE = 1033;
inline constexpr int IDC_DISK3_SECURE = 1036;
inline constexpr int IDC_AREA_FREE = 1040;

// Setting progress (IDD_SETTING) shows its one line in IDC_MESSAGE.

// The string table.
inline constexpr unsigned IDS_ABOUTBOX = 101;
inline constexpr unsigned IDS_TOTAL = 200;
inline constexpr unsigned IDS_FREE = 201;
inline constexpr unsigned IDS_ENTER_1ST_PASSWORD = 202;
inline constexpr unsigned IDS_ENTER_2ND_PASSWORD = 203;
inline constexpr unsigned IDS_TAVIK_DRIVE = 204;
inline constexpr unsigned IDS_DAYS = 207;
inline constexpr unsigned IDS_HOURS = 208;
inline constexpr unsigned IDS_MINUTES = 209;
inline constexpr unsigned IDS_DRIVE_UNLOCKED = 210;
inline constexpr unsigned IDS_INITIALIZE_AREAS = 211;
inline constexpr unsigned IDS_ERASE_KEY_QUESTION = 212;
inline constexpr unsigned IDS_EXPIRED = 213;
inline constexpr unsigned IDS_NOW_SETTING = 214;
inline constexpr unsigned IDS_SETTING_COMPLETE = 215;
inline constexpr unsigned IDS_CAPACITY_OVER = 216;
inline constexpr unsigned IDS_COLUMN_DISK = 217;
inline constexpr unsigned IDS_COLUMN_TYPE = 218;
inline constexpr unsigned IDS_COLUMN_CAPACITY = 219;
inline constexpr unsigned IDS_NORMAL_AREA = 220;
inline constexpr unsigned IDS_SECURE_AREA = 221;
inline constexpr unsigned IDS_FREE_AREA = 222;
inline constexpr unsigned IDS_ALL_SECTORS = 223;
inline constexpr unsigned IDS_NOT_FOUND = 300;
inline constexpr unsigned IDS_INACCURATE_TIME = 301;
inline constexpr unsigned IDS_TIME_SYNCHRONIZED = 302;
inline constexpr unsigned IDS_DRIVE_LOST = 303;
inline constexpr unsigned IDS_AUTHENTICATION_FAILED = 304;
inline constexpr unsigned IDS_RECONNECT_USB = 305;
inline constexpr unsigned IDS_SCSI_ERROR = 306;
inline constexpr unsigned IDS_SCSI_SENSE = 307;
inline constexpr unsigned IDS_1ST_PASSWORD_NOT_SET = 308;
inline constexpr unsigned IDS_2ND_PASSWORD_NOT_SET = 309;
inline constexpr unsigned IDS_MANUAL_KEY_NOT_SET = 310;
inline constexpr unsigned IDS_NOT_UNLOCKED = 311;
inline constexpr unsigned IDS_CURRENT_1ST_PASSWORD_INVALID = 312;
inline constexpr unsigned IDS_CURRENT_2ND_PASSWORD_INVALID = 313;
inline constexpr unsigned IDS_RESERVED_DRIVE_NOT_FOUND = 314;
inline constexpr unsigned IDS_FILECOPY_ERROR = 315;
inline constexpr unsigned IDS_DISCONNECT_FAILED = 316;
inline constexpr unsigned IDS_SYNCHRONIZE_QUESTION = 317;
inline constexpr unsigned IDS_SYNCHRONIZED_END = 318;
// A first setup that could not be taken back: ClearAll restores the drive.
inline constexpr unsigned IDS_UNDO_FAILED = 330;
// The system menu's Close entry, under its command id.
inline constexpr unsigned IDS_SC_CLOSE = 61536;

/*
 * Holds the texts behind every lookup by id, as one constant table built at compile time.
 * FindString searches it by halves, LoadString and LoadPattern then copy the English or the
 * Japanese column, and FormatMessageId fills in the values. Nothing here checks the entries, so
 * their order and their conversions have to be kept right by hand when a text is added or changed.
 */
#include "resources/StringTable.h"

#include "resources/ResourceIds.h"

namespace tavik::resources {

// Every text the program shows by itself, English and Japanese under one id. The two
// languages do not always say the same (IDS_INACCURATE_TIME, IDS_FILECOPY_ERROR): both stand as the
// product has them.
std::span<const StringEntry> StringTable() {
    // Entries stay in ascending id order, by number and not by name: a new id 320 goes between
    // IDS_SYNCHRONIZED_END (318) and IDS_UNDO_FAILED (330). Fields are filled by position, id,
    // English, Japanese, and swapped texts would still compile. Both texts of a pattern take the
    // same conversions in the same order, because the caller passes one list of values whatever
    // the language: IDS_FILECOPY_ERROR needs %d, %ws, %ws in each. An & marks the access key of a
    // menu entry; the Japanese texts carry it in brackets at the end, as in (&C).
    static constexpr StringEntry kEntries[] = {
        {IDS_ABOUTBOX, u"Version Information TavikApp(&A)...", u"バージョン情報 TavikApp(&A)..."},
        {IDS_TOTAL, u"TOTAL %uMB", u"合計容量 %uMB"},
        {IDS_FREE, u"FREE %uMB", u"空き容量 %uMB"},
        {IDS_ENTER_1ST_PASSWORD, u"Enter 1st Password", u"1stパスワードの入力"},
        {IDS_ENTER_2ND_PASSWORD, u"Enter 2nd Password", u"2ndパスワードの入力"},
        {IDS_TAVIK_DRIVE, u"Tavik Drive %ws", u"Tavikドライブ %ws"},
        {IDS_DAYS, u"days", u"日"},
        {IDS_HOURS, u"hours", u"時間"},
        {IDS_MINUTES, u"min.", u"分"},
        {IDS_DRIVE_UNLOCKED, u"Drive %ws is now Unlocked", u"ドライブ %ws はアンロックされました"},
        {IDS_INITIALIZE_AREAS, u"Do you want to initialize the Area Settings?",
         u"領域設定を初期化しても良いですか？"},
        {IDS_ERASE_KEY_QUESTION, u"Do you really erase encryption key?",
         u"暗号化キーを消去しても良いですか？"},
        {IDS_EXPIRED, u"Expired.", u"期限切れ"},
        {IDS_NOW_SETTING, u"Now Setting", u"設定しています"},
        {IDS_SETTING_COMPLETE, u"Setting Complete", u"設定完了"},
        {IDS_CAPACITY_OVER, u"Capacity over", u"容量オーバー"},
        {IDS_COLUMN_DISK, u"Disk", u"ディスク"},
        {IDS_COLUMN_TYPE, u"Type", u"タイプ"},
        {IDS_COLUMN_CAPACITY, u"Capacity", u"容量"},
        {IDS_NORMAL_AREA, u"Normal area", u"通常領域"},
        {IDS_SECURE_AREA, u"Secure area", u"保護領域"},
        {IDS_FREE_AREA, u"Free area", u"空き領域"},
        {IDS_ALL_SECTORS, u"All sectors", u"全セクタ"},
        {IDS_NOT_FOUND, u"Not found Tavik Drive", u"Tavikドライブが見つかりません"},
        {IDS_INACCURATE_TIME, u"Inaccurate time ", u"時刻が不正です。"},
        {IDS_TIME_SYNCHRONIZED, u"The time synchronization was carried out.",
         u"時刻同期を行いました。"},
        {IDS_DRIVE_LOST, u"Tavik Drive Lost.", u"Tavikドライブが失われました。"},
        {IDS_AUTHENTICATION_FAILED, u"AUTHENTICATION FAILED.", u"認証に失敗しました。"},
        {IDS_RECONNECT_USB, u"Re-connect USB cable after once unplug for more than 10 seconds.",
         u"USBケーブルを取り外して 10秒以上経過の後、USBケーブルを再接続して下さい。"},
        {IDS_SCSI_ERROR, u"The error occurred in SCSI command execution.\n\nERROR: %u",
         u"SCSIコマンドのエラーが発生しました。\n\nERROR: %u"},
        {IDS_SCSI_SENSE, u"The error occurred in SCSI command execution.\n\nSENSE: %02X-%02X-%02X",
         u"SCSIコマンドのエラーが発生しました。\n\nSENSE: %02X-%02X-%02X"},
        {IDS_1ST_PASSWORD_NOT_SET, u"1st Password is not set up.", u"1stパスワードが未設定です。"},
        {IDS_2ND_PASSWORD_NOT_SET, u"2nd Password is not set up.", u"2ndパスワードが未設定です。"},
        {IDS_MANUAL_KEY_NOT_SET, u"Encryption Manual Key is not set up.",
         u"暗号化マニュアルキーが未設定です。"},
        {IDS_NOT_UNLOCKED, u"Tavik is not in an unlocking state.",
         u"Tavikがアンロック状態ではありません。"},
        {IDS_CURRENT_1ST_PASSWORD_INVALID, u"Current 1st Password invalid.",
         u"現在の 1stパスワードが間違っています。"},
        {IDS_CURRENT_2ND_PASSWORD_INVALID, u"Current 2nd Password invalid.",
         u"現在の 2ndパスワードが間違っています。"},
        {IDS_RESERVED_DRIVE_NOT_FOUND, u"Reserved area drive name not found.",
         u"予約領域のドライブ名が見つかりません。"},
        {IDS_FILECOPY_ERROR, u"Filecopy error:%d\nsrc:%ws\ndst:%ws",
         u"ファイルコピーエラーが発生しました。 ERROR:%d\nコピー元パス:%ws\nコピー先パス:%ws"},
        {IDS_DISCONNECT_FAILED, u"Tavik disconnect failed.", u"Tavikの切断処理に失敗しました。"},
        {IDS_SYNCHRONIZE_QUESTION,
         u"Inaccurate time.\nDoes it synchronize with the time of PC(%ws)?",
         u"時刻が不正です。\nPC時刻(%ws)に同期を行いますか？"},
        {IDS_SYNCHRONIZED_END, u"The time synchronization was carried out. \nApplication is ended.",
         u"時刻同期を行いました。\nアプリケーションを終了します。"},
        {IDS_UNDO_FAILED, u"The setting could not be undone.\nClearAll restores the Tavik Drive.",
         u"設定を元に戻せませんでした。\n「領域消去」でTavikドライブが元に戻ります。"},
        // The system menu's own entry, under its command id.
        {IDS_SC_CLOSE, u"&Close", u"閉じる(&C)"},
    };
    // The span refers to the static array, so it and the entry pointers FindString hands out stay
    // valid after the return; a plain local array would leave them dangling.
    return kEntries;
}

}  // namespace tavik::resources

#include "resources/StringTable.h"

namespace tavik::resources {

// Every text the program shows by itself, English and Japanese under one id. The two
// languages do not always say the same (301, 315): both stand as the product has them.
std::span<const StringEntry> StringTable() {
    static constexpr StringEntry kEntries[] = {
        {101, u"Version Information TavikApp(&A)...", u"バージョン情報 TavikApp(&A)..."},
        {200, u"TOTAL %uMB", u"合計容量 %uMB"},
        {201, u"FREE %uMB", u"空き容量 %uMB"},
        {202, u"Enter 1st Password", u"1stパスワードの入力"},
        {203, u"Enter 2nd Password", u"2ndパスワードの入力"},
        {204, u"Tavik Drive %ws", u"Tavikドライブ %ws"},
        {207, u"days", u"日"},
        {208, u"hours", u"時間"},
        {209, u"min.", u"分"},
        {210, u"Drive %ws is now Unlocked", u"ドライブ %ws はアンロックされました"},
        {211, u"Do you want to initialize the Area Settings?",
         u"領域設定を初期化しても良いですか？"},
        {212, u"Do you really erase encryption key?", u"暗号化キーを消去しても良いですか？"},
        {213, u"Expired.", u"期限切れ"},
        {214, u"Now Setting", u"設定しています"},
        {215, u"Setting Complete", u"設定完了"},
        {216, u"Capacity over", u"容量オーバー"},
        {217, u"Disk", u"ディスク"},
        {218, u"Type", u"タイプ"},
        {219, u"Capacity", u"容量"},
        {220, u"Normal area", u"通常領域"},
        {221, u"Secure area", u"保護領域"},
        {222, u"Free area", u"空き領域"},
        {223, u"All sectors", u"全セクタ"},
        {300, u"Not found Tavik Drive", u"Tavikドライブが見つかりません"},
        {301, u"Inaccurate time ", u"時刻が不正です。"},
        {302, u"The time synchronization was carried out.", u"時刻同期を行いました。"},
        {303, u"Tavik Drive Lost.", u"Tavikドライブが失われました。"},
        {304, u"AUTHENTICATION FAILED.", u"認証に失敗しました。"},
        {305, u"Re-connect USB cable after once unplug for more than 10 seconds.",
         u"USBケーブルを取り外して 10秒以上経過の後、USBケーブルを再接続して下さい。"},
        {306, u"The error occurred in SCSI command execution.\n\nERROR: %u",
         u"SCSIコマンドのエラーが発生しました。\n\nERROR: %u"},
        {307, u"The error occurred in SCSI command execution.\n\nSENSE: %02X-%02X-%02X",
         u"SCSIコマンドのエラーが発生しました。\n\nSENSE: %02X-%02X-%02X"},
        {308, u"1st Password is not set up.", u"1stパスワードが未設定です。"},
        {309, u"2nd Password is not set up.", u"2ndパスワードが未設定です。"},
        {310, u"Encryption Manual Key is not set up.", u"暗号化マニュアルキーが未設定です。"},
        {311, u"Tavik is not in an unlocking state.", u"Tavikがアンロック状態ではありません。"},
        {312, u"Current 1st Password invalid.", u"現在の 1stパスワードが間違っています。"},
        {313, u"Current 2nd Password invalid.", u"現在の 2ndパスワードが間違っています。"},
        {314, u"Reserved area drive name not found.", u"予約領域のドライブ名が見つかりません。"},
        {315, u"Filecopy error:%d\nsrc:%ws\ndst:%ws",
         u"ファイルコピーエラーが発生しました。 ERROR:%d\nコピー元パス:%ws\nコピー先パス:%ws"},
        {316, u"Tavik disconnect failed.", u"Tavikの切断処理に失敗しました。"},
        {317, u"Inaccurate time.\nDoes it synchronize with the time of PC(%ws)?",
         u"時刻が不正です。\nPC時刻(%ws)に同期を行いますか？"},
        {318, u"The time synchronization was carried out. \nApplication is ended.",
         u"時刻同期を行いました。\nアプリケーションを終了します。"},
        {330, u"The setting could not be undone.\nClearAll restores the Tavik Drive.",
         u"設定を元に戻せませんでした。\n「領域消去」でTavikドライブが元に戻ります。"},
        // The system menu's own entry, under its command id.
        {61536, u"&Close", u"閉じる(&C)"},
    };
    return kEntries;
}

}  // namespace tavik::resources

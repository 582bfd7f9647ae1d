/*
 * Describes the dialog for typing an encryption key by hand, with one layout for both languages.
 */
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

namespace tavik::resources {

// The manual encryption key: hexadecimal text, shown as typed so it can be checked.
extern const DialogTemplate kTemplate132;
// The edit has neither a limit nor a character filter, so the maximum in the label is only text
// and any characters can arrive. Tab goes from OK to Cancel to the edit, as listed.
const DialogTemplate kTemplate132{
    .id = IDD_SET_ENCRYPTION_KEY,
    .caption = u"Encryption Key",
    .captionJa = u"手動暗号化キー設定",
    .size = {267, 57},
    .font = {u"MS Shell Dlg", 8},
    .controls =
        {
            {IDOK, ControlKind::DefaultButton, u"OK", u"OK", {155, 36, 50, 14}},
            {IDCANCEL, ControlKind::Button, u"Cancel", u"キャンセル", {209, 36, 50, 14}},
            {IDC_KEY, ControlKind::Edit, u"", u"", {7, 18, 252, 14}, kAutoHScroll | kBorder},
            {-1,
             ControlKind::Static,
             u"Manual Key Max. 64Hex keys",
             u"16進数の文字入力で指定します。(最大64バイト)",
             {7, 7, 213, 8},
             kGroup},
        },
};

}  // namespace tavik::resources

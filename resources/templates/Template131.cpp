/*
 * Describes the password dialog as constant data. The password edit stands first in the list and
 * so first in tab order, followed by the two buttons; the texts after them take no tab stop. Both
 * languages share the dialog size, and only two labels have a Japanese rectangle.
 */
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

namespace tavik::resources {

// Authentication: the password, the drive's clock and the time left before the key is
// cleared.
extern const DialogTemplate kTemplate131;
// The Japanese labels must end before the values at x = 180: Device Time, widened to 44, ends at
// 123 + 44 = 167. The edit's limit stays 0, so the template does not bound the password's length.
const DialogTemplate kTemplate131{
    .id = IDD_AUTH,
    .caption = u"Tavik Authenticate",
    .captionJa = u"Tavik パスワード認証",
    .size = {274, 81},
    .font = {u"MS Shell Dlg", 8},
    .controls =
        {
            {IDC_PASSWORD,
             ControlKind::Edit,
             u"",
             u"",
             {81, 39, 186, 14},
             kPassword | kAutoHScroll | kBorder | kTabStop},
            {IDOK, ControlKind::DefaultButton, u"Submit", u"認証", {161, 60, 50, 14}},
            {IDCANCEL, ControlKind::Button, u"Cancel", u"キャンセル", {217, 60, 50, 14}},
            {IDC_PROMPT, ControlKind::Static, u"Enter Password", u"Enter Password", {9, 41, 66, 8}},
            {IDC_DEVICE_TIME,
             ControlKind::Static,
             u"yyyy/mm/dd hh:mm:ss",
             u"yyyy/mm/dd hh:mm:ss",
             {180, 12, 87, 8}},
            {IDC_REMAINING,
             ControlKind::Static,
             u"xx days xx hours xx min",
             u"xx days xx hours xx min",
             {180, 25, 87, 8}},
            {-1,
             ControlKind::Static,
             u"Device Time",
             u"デバイスタイム",
             {123, 12, 39, 8},
             0,
             DluRect{123, 12, 44, 8}},
            {IDC_REMAINING_LABEL,
             ControlKind::Static,
             u"Remaining",
             u"残り時間",
             {123, 26, 34, 8},
             0,
             DluRect{123, 26, 30, 8}},
        },
};

}  // namespace tavik::resources

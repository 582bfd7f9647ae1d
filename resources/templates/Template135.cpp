/*
 * Describes the drive selection dialog: a drop-down list over a row of four buttons, placed alike
 * in both languages.
 */
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

namespace tavik::resources {

// Drive selection: the attached drives with their letters.
extern const DialogTemplate kTemplate135;
// The combo's height of 80 takes in its opened list, as usual in Windows templates, so it may
// exceed the dialog's 47. The restart button stands leftmost but comes after Cancel in tab order,
// because the list order decides.
const DialogTemplate kTemplate135{
    .id = IDD_SELECT_TAVIK,
    .caption = u"Tavik Drive Select",
    .captionJa = u"Tavikの選択",
    .size = {285, 47},
    .font = {u"MS Shell Dlg", 8},
    .controls =
        {
            {-1, ControlKind::Static, u"Tavik Drive", u"Tavik Drive", {7, 9, 42, 8}},
            {IDC_DEVICE, ControlKind::Combo, u"", u"", {52, 7, 226, 80}, kVScroll | kTabStop},
            {IDOK, ControlKind::DefaultButton, u"OK", u"OK", {124, 26, 50, 14}},
            {IDCANCEL, ControlKind::Button, u"Cancel", u"キャンセル", {178, 26, 50, 14}},
            {IDC_RESTART_ADMIN,
             ControlKind::Button,
             u"Reboots by administrator",
             u"管理者権限で再起動",
             {7, 26, 100, 14}},
            {IDC_UPDATE, ControlKind::Button, u"Update", u"更新", {232, 26, 46, 14}},
        },
};

}  // namespace tavik::resources

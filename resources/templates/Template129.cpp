/*
 * Describes the area settings dialog as constant data, with one set of controls serving two
 * layouts. Controls with a second rectangle move or widen in Japanese, and those without one, such
 * as the size edits, keep their place. The Japanese dialog is narrower and taller, 238 by 139
 * against 277 by 122, so the note goes below the free space instead of beside it and the buttons
 * move down.
 */
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

namespace tavik::resources {

// Area Settings: three rows of size and Secure mark, the free space and the note.
extern const DialogTemplate kTemplate129;
// List order is tab order: the three sizes from top to bottom, then the three Secure boxes, then
// OK and Cancel. The 0 before a Japanese rectangle fills the style field, since members are set by
// position. Cancel needs its second place: in English it ends at 219 + 50 = 269, beyond the
// Japanese width of 238, where it ends at 225. The size edits set no character limit, and pasted
// text is not filtered, so their content may be no number or a very large one.
const DialogTemplate kTemplate129{
    .id = IDD_SET_AREA_INFOS,
    .caption = u"Area Settings",
    .captionJa = u"領域設定",
    .size = {277, 122},
    .font = {u"MS Shell Dlg", 8},
    .controls =
        {
            {-1, ControlKind::Static, u"Disk1", u"Disk1", {11, 11, 18, 8}, kGroup},
            {-1, ControlKind::Static, u"Disk2", u"Disk2", {11, 29, 18, 8}, kGroup},
            {-1, ControlKind::Static, u"Disk3", u"Disk3", {11, 47, 18, 8}, kGroup},
            {IDC_DISK1_SIZE, ControlKind::Edit, u"", u"", {35, 9, 67, 14}, kDigitsOnly | kBorder},
            {IDC_DISK2_SIZE, ControlKind::Edit, u"", u"", {35, 27, 67, 14}, kDigitsOnly | kBorder},
            {IDC_DISK3_SIZE, ControlKind::Edit, u"", u"", {35, 45, 67, 14}, kDigitsOnly | kBorder},
            {-1, ControlKind::Static, u"MB", u"MB", {107, 11, 10, 8}, kGroup, {{105, 11, 10, 8}}},
            {-1, ControlKind::Static, u"MB", u"MB", {107, 30, 10, 8}, kGroup, {{105, 30, 10, 8}}},
            {-1, ControlKind::Static, u"MB", u"MB", {107, 48, 10, 8}, kGroup, {{105, 48, 10, 8}}},
            {IDC_DISK1_SECURE,
             ControlKind::Check,
             u"Secure",
             u"保護領域",
             {131, 11, 38, 10},
             0,
             {{131, 11, 48, 10}}},
            {IDC_DISK2_SECURE,
             ControlKind::Check,
             u"Secure",
             u"保護領域",
             {131, 29, 38, 10},
             0,
             {{131, 29, 48, 10}}},
            {IDC_DISK3_SECURE,
             ControlKind::Check,
             u"Secure",
             u"保護領域",
             {131, 47, 38, 10},
             0,
             {{131, 47, 48, 10}}},
            {IDC_AREA_FREE,
             ControlKind::Static,
             u"FREE",
             u"スタティック",
             {7, 65, 61, 8},
             kGroup,
             {{10, 65, 86, 8}}},
            {-1,
             ControlKind::Static,
             u"You can't change above setting after pushing OK button.\n"
             u"If you would like re-create, you must do \"Clear All\" first\n"
             u"at main settings. Secure disk must be one of above.",
             u"メイン設定画面のOKボタンを押下して領域設定を確定した後は、領域設定を変更できません。"
             u"\n"
             u"領域設定を変更するには、メイン設定画面の \"領域消去\" を実行する必要があります。",
             {81, 66, 188, 28},
             kGroup,
             {{20, 80, 203, 34}}},
            {IDOK,
             ControlKind::DefaultButton,
             u"OK",
             u"OK",
             {153, 101, 50, 14},
             0,
             {{117, 118, 50, 14}}},
            {IDCANCEL,
             ControlKind::Button,
             u"Cancel",
             u"キャンセル",
             {219, 101, 50, 14},
             0,
             {{175, 118, 50, 14}}},
        },
    .sizeJa = DluSize{238, 139},
};

}  // namespace tavik::resources

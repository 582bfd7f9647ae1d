/*
 * Describes the main settings dialog's frame with its OK and Cancel buttons; Japanese changes the
 * texts and the font face but not the layout.
 */
#include "resources/DialogTemplate.h"

namespace tavik::resources {

// Main Settings: only its frame and buttons so far.
extern const DialogTemplate kTemplate102;
// Ids 1 and 2 are the values of IDOK and IDCANCEL. Setting style replaces the default, so
// kSystemMenu is named again to keep the close box.
const DialogTemplate kTemplate102{
    .id = 102,
    .caption = u"Main Settings",
    .captionJa = u"メイン設定",
    .size = {387, 381},
    .font = {u"MS Shell Dlg", 9},
    .controls =
        {
            {1, ControlKind::DefaultButton, u"OK", u"OK", {267, 358, 50, 16}},
            {2, ControlKind::Button, u"Cancel", u"キャンセル", {325, 358, 50, 16}},
        },
    .style = kSystemMenu | kMinimizeBox | kAppWindow,
    .fontJa = Font{u"MS UI Gothic", 9},
};

}  // namespace tavik::resources

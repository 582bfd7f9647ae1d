/*
 * Describes the IDD_UNLOCKED dialog as constant data: three buttons in one row with a centred text
 * line above them. The extern declaration matters because a namespace-scope const is otherwise
 * private to its source file.
 */
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

namespace tavik::resources {

// After a successful unlock: OK, Lock or Setup under the message.
extern const DialogTemplate kTemplate136;
const DialogTemplate kTemplate136{
    .id = IDD_UNLOCKED,
    .caption = u"Unlocked",
    .captionJa = u"Unlocked",
    .size = {212, 49},
    .font = {u"MS Shell Dlg", 8},
    .controls =
        {
            {IDOK, ControlKind::DefaultButton, u"OK", u"OK", {25, 28, 50, 14}},
            {IDC_LOCK, ControlKind::Button, u"Lock", u"ロック", {81, 28, 50, 14}},
            {IDC_SETUP, ControlKind::Button, u"Setup", u"セットアップ", {137, 28, 50, 14}},
            {IDC_MESSAGE, ControlKind::Static, u"Static", u"Static", {7, 9, 198, 8}, kCentred},
        },
};

}  // namespace tavik::resources

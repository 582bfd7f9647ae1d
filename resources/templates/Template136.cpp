#include "resources/DialogTemplate.h"

namespace tavik::resources {

// After a successful unlock: OK, Lock or Setup under the message.
extern const DialogTemplate kTemplate136;
const DialogTemplate kTemplate136{
    .id = 136,
    .caption = u"Unlocked",
    .captionJa = u"Unlocked",
    .size = {212, 49},
    .font = {u"MS Shell Dlg", 8},
    .controls =
        {
            {1, ControlKind::DefaultButton, u"OK", u"OK", {25, 28, 50, 14}},
            {1054, ControlKind::Button, u"Lock", u"ロック", {81, 28, 50, 14}},
            {1056, ControlKind::Button, u"Setup", u"セットアップ", {137, 28, 50, 14}},
            {1043, ControlKind::Static, u"Static", u"Static", {7, 9, 198, 8}, kCentred},
        },
};

}  // namespace tavik::resources

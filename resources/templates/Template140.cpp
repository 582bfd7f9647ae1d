#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

namespace tavik::resources {

// Setting: one blinking line while the tool is installed on the drive; no buttons.
extern const DialogTemplate kTemplate140;
const DialogTemplate kTemplate140{
    .id = IDD_SETTING,
    .caption = u"Setting",
    .captionJa = u"設定",
    .size = {186, 31},
    .font = {u"MS Shell Dlg", 8},
    .controls =
        {
            {IDC_MESSAGE,
             ControlKind::Static,
             u"Message",
             u"スタティック",
             {38, 9, 112, 8},
             kCentred},
        },
};

}  // namespace tavik::resources

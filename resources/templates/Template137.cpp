#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

namespace tavik::resources {

// A drive that was unlocked already: Lock, Cancel or Setup, and no default button.
extern const DialogTemplate kTemplate137;
const DialogTemplate kTemplate137{
    .id = IDD_UNLOCKING,
    .caption = u"Dialog",
    .captionJa = u"Dialog",
    .size = {213, 47},
    .font = {u"MS Shell Dlg", 8},
    .controls =
        {
            {IDC_SETUP, ControlKind::Button, u"Setup", u"セットアップ", {139, 16, 50, 14}},
            {IDC_LOCK, ControlKind::Button, u"Lock", u"ロック", {25, 16, 50, 14}},
            {IDCANCEL, ControlKind::Button, u"Cancel", u"キャンセル", {82, 16, 50, 14}},
        },
};

}  // namespace tavik::resources

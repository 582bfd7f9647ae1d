#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

namespace tavik::resources {

// The about box of the main settings dialog's system menu.
extern const DialogTemplate kTemplate100;
const DialogTemplate kTemplate100{
    .id = IDD_ABOUTBOX,
    .caption = u"Version Information TavikApp",
    .captionJa = u"バージョン情報 TavikApp",
    .size = {235, 55},
    .font = {u"MS Shell Dlg", 8},
    .controls =
        {
            {-1, ControlKind::Static, u"", u"", {11, 10, 20, 20}, kIcon | kGroup},
            {-1,
             ControlKind::Static,
             u"TavikApp Version 1.0",
             u"TavikApp Version 1.0",
             {40, 10, 119, 8},
             kGroup},
            {-1,
             ControlKind::Static,
             u"Copyright (C) Korvane",
             u"Copyright (C) Korvane",
             {40, 25, 119, 8},
             kGroup},
            {IDOK, ControlKind::DefaultButton, u"OK", u"OK", {178, 7, 50, 16}, kGroup},
        },
};

}  // namespace tavik::resources

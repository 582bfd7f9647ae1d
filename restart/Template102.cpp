/*
 * Describes the IDD_TAVIKRESTART_DIALOG dialog as constant data: OK, Cancel and one line of text,
 * each with an English and a Japanese wording. RestartTemplates refers to it by address from
 * another source file, so it needs the external linkage that the extern declaration gives a
 * namespace-scope const.
 */
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

namespace tavik::restart {

// The restart program's own dialog 102; it only carries the dialog and is never seen.
extern const resources::DialogTemplate kRestartTemplate102;
const resources::DialogTemplate kRestartTemplate102{
    .id = IDD_TAVIKRESTART_DIALOG,
    .caption = u"Restart",
    .captionJa = u"Restart",
    .size = {320, 200},
    .font = {u"MS Shell Dlg", 8},
    .controls =
        {
            {IDOK, resources::ControlKind::DefaultButton, u"OK", u"OK", {209, 179, 50, 14}},
            {IDCANCEL,
             resources::ControlKind::Button,
             u"Cancel",
             u"キャンセル",
             {263, 179, 50, 14}},
            {-1,
             resources::ControlKind::Static,
             u"Restarting TavikApp as administrator.",
             u"TavikApp を管理者として再起動します。",
             {10, 96, 300, 8},
             resources::kGroup},
        },
};

}  // namespace tavik::restart

/*
 * Settles whether Tab stops at a control: kTabStop wins over kNoTabStop, and the kind decides only
 * when neither is set.
 */
#include "resources/DialogTemplate.h"

namespace tavik::resources {

bool ControlTemplate::HasTabStop() const {
    if ((style & kTabStop) != 0) {
        return true;
    }
    if ((style & kNoTabStop) != 0) {
        return false;
    }
    return kind != ControlKind::Static && kind != ControlKind::Radio;
}

}  // namespace tavik::resources

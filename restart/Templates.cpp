/*
 * Hands out the restart program's one-entry template list; the array is static so the returned
 * span stays valid.
 */
#include "restart/Templates.h"

namespace tavik::restart {

extern const resources::DialogTemplate kRestartTemplate102;

std::span<const resources::DialogTemplate* const> RestartTemplates() {
    static const resources::DialogTemplate* const kAll[] = {&kRestartTemplate102};
    return kAll;
}

}  // namespace tavik::restart

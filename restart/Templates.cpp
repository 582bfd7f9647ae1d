#include "resources/TemplateRegistry.h"

namespace tavik::restart {
extern const resources::DialogTemplate kRestartTemplate102;
}

namespace tavik::resources {

// This program's own resources, as each program has its own: its dialog 102 is not
// TavikApp's. Defined here, the library's list of TavikApp's templates is never linked in.
std::span<const DialogTemplate* const> BuiltInTemplates() {
    static const DialogTemplate* const kAll[] = {&restart::kRestartTemplate102};
    return kAll;
}

}  // namespace tavik::resources

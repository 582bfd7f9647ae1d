#include "resources/ModuleResources.h"

namespace tavik::resources {

// Programs here carry their texts and templates as data only.
std::optional<std::u16string> ModuleString(StringId, Language) {
    return std::nullopt;
}

const DialogTemplate& ModuleTemplate(const DialogTemplate& base) {
    return base;
}

}  // namespace tavik::resources

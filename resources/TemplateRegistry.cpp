#include "resources/TemplateRegistry.h"

#include "resources/ModuleResources.h"

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavik::resources {
namespace {

struct Registered {
    std::mutex mutex;
    // Unset means the built-in templates; a span that is set but empty hides them all.
    std::optional<std::span<const DialogTemplate* const>> program;
    std::vector<const DialogTemplate*> templates;
};

Registered& Extra() {
    static Registered registered;
    return registered;
}

}  // namespace

void RegisterTemplate(const DialogTemplate& dialogTemplate) {
    // FindTemplate locks the same mutex, which is not recursive, so this call has to come before
    // the lock below.
    if (FindTemplate(dialogTemplate.id) != nullptr) {
        throw std::logic_error("dialog template " + std::to_string(dialogTemplate.id) +
                               " is defined twice");
    }
    Registered& extra = Extra();
    const std::lock_guard lock(extra.mutex);
    extra.templates.push_back(&dialogTemplate);
}

void UseProgramTemplates(std::span<const DialogTemplate* const> templates) {
    Registered& extra = Extra();
    const std::lock_guard lock(extra.mutex);
    extra.program = templates;
}

const DialogTemplate* FindTemplate(int id) {
    Registered& extra = Extra();
    const std::lock_guard lock(extra.mutex);
    for (const DialogTemplate* t : extra.program.value_or(BuiltInTemplates())) {
        if (t->id == id) {
            return &ModuleTemplate(*t);
        }
    }
    for (const DialogTemplate* t : extra.templates) {
        if (t->id == id) {
            return t;
        }
    }
    return nullptr;
}

}  // namespace tavik::resources

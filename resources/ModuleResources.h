#pragma once

#include <optional>
#include <string>

#include "resources/DialogTemplate.h"
#include "resources/StringTable.h"

// The running program's own resources: on Windows the string table and templates compiled
// into its module, which a translator or a resource editor may have changed; elsewhere none.
namespace tavik::resources {

// The module's text of id in the language, else its English one; none when it has neither.
std::optional<std::u16string> ModuleString(StringId id, Language language);

// The template with what the module's dialog resource of its id gives in each language
// (that language's, else English, else any of ours); the template itself when there is none.
const DialogTemplate& ModuleTemplate(const DialogTemplate& base);

}  // namespace tavik::resources

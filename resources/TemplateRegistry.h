#pragma once

#include <span>

#include "resources/DialogTemplate.h"

namespace tavik::resources {

// The templates compiled into the program: every resources/templates/TemplateN.cpp, each
// defining `const DialogTemplate kTemplateN` in this namespace.
std::span<const DialogTemplate* const> BuiltInTemplates();

// Adds a template that is not built in (a test's own); an id taken twice is a mistake.
void RegisterTemplate(const DialogTemplate& dialogTemplate);

// Null when no template has the id.
const DialogTemplate* FindTemplate(int id);

}  // namespace tavik::resources

#pragma once

#include <span>

#include "resources/DialogTemplate.h"

namespace tavik::resources {

// TavikApp's templates: every resources/templates/TemplateN.cpp, each defining
// `const DialogTemplate kTemplateN` in this namespace.
std::span<const DialogTemplate* const> BuiltInTemplates();

// A program with dialogs of its own (TavikRestart's 102 is not TavikApp's) has them found
// in place of TavikApp's; called before its first dialog opens.
void UseProgramTemplates(std::span<const DialogTemplate* const> templates);

// Adds a template that is not built in (a test's own); an id taken twice is a mistake.
void RegisterTemplate(const DialogTemplate& dialogTemplate);

// Null when no template has the id.
const DialogTemplate* FindTemplate(int id);

}  // namespace tavik::resources

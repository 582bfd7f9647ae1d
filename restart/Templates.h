#pragma once

#include <span>

#include "resources/DialogTemplate.h"

namespace tavik::restart {

// This program's own dialogs, found in place of TavikApp's.
std::span<const resources::DialogTemplate* const> RestartTemplates();

}  // namespace tavik::restart

#pragma once

#include <span>
#include <string_view>

namespace tavik::resources {

struct ResourceIdName {
    std::string_view name;  // as resources/ResourceIds.h spells it: "IDC_ERASE_PERIOD"
    long id;
};

// Every constant of resources/ResourceIds.h, in the order it stands there.
std::span<const ResourceIdName> ResourceIdNames();

// The id of a name, or -1 when the header has no such name.
long FindResourceId(std::string_view name);

}  // namespace tavik::resources

#pragma once

#include <string>

// The volume table as this build writes it: an instrumented build gives no volume a room.
inline std::string VolumeTableAsWritten(std::string table) {
#ifdef TAVIK_INSTRUMENTED_BUILD
    for (std::size_t tab; (tab = table.find('\t')) != std::string::npos;) {
        table.erase(tab, table.find('\n', tab) - tab);
    }
#endif
    return table;
}

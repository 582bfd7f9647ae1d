#include "system/LibrarySearch.h"

#include <windows.h>

namespace tavik {

void RestrictLibrarySearch() {
    // Not the program's folder either: the device library beside it is an import, loaded
    // before main, and nothing loaded later is ours to take from there.
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace tavik

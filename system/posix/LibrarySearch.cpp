#include "system/LibrarySearch.h"

namespace tavik {

void RestrictLibrarySearch() {}

}  // namespace tavik

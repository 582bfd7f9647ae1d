#pragma once

#include <string>

#include "device/emulator/BayFile.h"
#include "device/emulator/Dir.h"

namespace tavik {

// Opens the lock file name in folder for reading and writing, made first when missing;
// invalid with errno set when neither works.
BayFile OpenLockFile(const Dir& folder, const std::string& name);

}  // namespace tavik

#include "device/emulator/LockFile.h"

#include <cerrno>

namespace tavik {

BayFile OpenLockFile(const Dir& folder, const std::string& name) {
    // It is there but once in a drive's life, so it is opened first.
    BayFile file = folder.OpenFile(name, FileAccess::kReadWrite);
    if (!file && errno == ENOENT) {
        file = folder.OpenFile(name, FileAccess::kCreate);
        // Another process made it in between.
        if (!file && errno == EEXIST) {
            file = folder.OpenFile(name, FileAccess::kReadWrite);
        }
    }
    return file;
}

}  // namespace tavik

/*
 * Rounds sizes up to 4096-byte clusters before comparing: 5000 bytes take 8192, so they fit over a
 * 1-byte file with 4096 free.
 */
#include "system/DriveLetters.h"
#include "system/FileCopy.h"

namespace tavik::detail {

bool Fits(std::uint64_t bytes, std::uint64_t replaced, std::optional<std::uint64_t> free) {
    if (!free) {
        return true;
    }
    const auto clusters = [](std::uint64_t size) {
        return (size + kClusterBytes - 1) / kClusterBytes * kClusterBytes;
    };
    return clusters(bytes) <= *free + clusters(replaced);
}

}  // namespace tavik::detail

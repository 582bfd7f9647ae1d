/*
 * Locks, reads, writes, flushes and closes one file through the POSIX descriptor in handle_.
 * Locking, reading and writing start again when a signal interrupts them, and failure comes back
 * as a result, not as an exception. Reads and writes carry on from the descriptor's current
 * offset, so ReadWhole gives what lies from there to the end.
 */
#include "device/emulator/BayFile.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tavik {

bool BayFile::Lock(bool exclusive) const {
    while (::flock(handle_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

void BayFile::Unlock() const {
    ::flock(handle_, LOCK_UN);
}

bool BayFile::WriteWhole(std::string_view text) const {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(handle_, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> BayFile::ReadWhole(std::size_t most) const {
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(handle_, buffer, sizeof buffer);
        if (n == 0) {
            return text;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        // Checked after the append, so exactly most bytes are still returned and one byte more
        // gives up.
        if (text.size() > most) {
            errno = EFBIG;
            return std::nullopt;
        }
    }
}

bool BayFile::Flush() const {
    return ::fsync(handle_) == 0;
}

int BayFile::Close() noexcept {
    int result = 0;
    if (handle_ >= 0 && ::close(handle_) != 0) {
        result = errno;
    }
    // Cleared even when close fails, so a second Close returns 0 and cannot close a reused number.
    handle_ = kNone;
    return result;
}

}  // namespace tavik

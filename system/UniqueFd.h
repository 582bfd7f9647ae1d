#pragma once
// An open file descriptor owned by one object and closed once. Header only, so that the
// emulated drive's storage can share it without linking the system services.

#include <cerrno>

#include <unistd.h>

namespace tavik {

class UniqueFd {
  public:
    explicit UniqueFd(int fd = -1) noexcept : m_fd(fd) {}
    ~UniqueFd() { close(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            close();
            m_fd = other.release();
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const noexcept { return m_fd; }
    bool valid() const noexcept { return m_fd >= 0; }
    explicit operator bool() const noexcept { return valid(); }
    int release() noexcept {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // 0 or errno: closing can report a late write error (network or full file systems).
    int close() noexcept {
        int result = 0;
        if (m_fd >= 0 && ::close(m_fd) != 0) {
            result = errno;
        }
        m_fd = -1;
        return result;
    }

  private:
    int m_fd;
};

}  // namespace tavik

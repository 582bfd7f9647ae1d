#pragma once
// An open file of the bay, owned by one object and closed once: the state file, its lock,
// the volume table. The platform's own handle underneath (a descriptor, a Windows handle).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

// What tells one version of a file from another: a file renamed into place is a new one.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    bool operator==(const FileId&) const = default;
};

// Now, in the clock and ticks of FileId::modified.
std::int64_t FileClockNow();
#ifdef _WIN32
inline constexpr std::int64_t kFileClockTicksPerSecond = 10'000'000;
#else
inline constexpr std::int64_t kFileClockTicksPerSecond = 1'000'000'000;
#endif

class BayFile {
  public:
#ifdef _WIN32
    using Native = void*;
    static constexpr Native kNone = nullptr;
#else
    using Native = int;
    static constexpr Native kNone = -1;
#endif

    BayFile() = default;
    explicit BayFile(Native handle) noexcept : handle_(handle) {}
    ~BayFile() {
        Close();
    }
    BayFile(BayFile&& other) noexcept : handle_(other.Release()) {}
    BayFile& operator=(BayFile&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = other.Release();
        }
        return *this;
    }
    BayFile(const BayFile&) = delete;
    BayFile& operator=(const BayFile&) = delete;

    Native native() const noexcept {
        return handle_;
    }
    explicit operator bool() const noexcept {
        return handle_ != kNone;
    }
    Native Release() noexcept {
        const Native handle = handle_;
        handle_ = kNone;
        return handle;
    }

    // Waits for the whole file's lock, shared or exclusive; false when it cannot be had.
    // The lock goes with the handle.
    bool Lock(bool exclusive) const;
    // Gives the lock up, keeping the handle.
    void Unlock() const;
    // Writes text whole; false with errno set when a write fails.
    bool WriteWhole(std::string_view text) const;
    // The rest of the file; nullopt with errno set when a read fails, EFBIG when it holds
    // more than most bytes.
    std::optional<std::string> ReadWhole(std::size_t most) const;
    // Down to the disk; false with errno set when that fails.
    bool Flush() const;
    std::optional<FileId> Id() const;
    // 0, or errno: closing can report a late write error.
    int Close() noexcept;

  private:
    Native handle_ = kNone;
};

}  // namespace tavik

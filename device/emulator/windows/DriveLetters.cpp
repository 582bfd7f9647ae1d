#include "device/emulator/DriveLetters.h"

// clang-format off
#include <windows.h>
#include <winioctl.h>
// clang-format on

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Utf8.h"

// Under Wine the letters go through Wine's mount manager, which gives each its type
// (removable or fixed) and shows the folder's Unix path. On Windows itself a letter is a
// DOS device name for the folder (as subst makes it): always of the folder's own drive
// type, and seen only in the logon session that made it (an elevated program has its own).

namespace tavik {
namespace fs = std::filesystem;
namespace {

// Wine's own control code and record (Wine's include/ddk/mountmgr.h, as Wine 8 has it).
constexpr DWORD kDefineUnixDrive =
    CTL_CODE(0x6D, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);
constexpr DWORD kQueryUnixDrive = CTL_CODE(0x6D, 33, METHOD_BUFFERED, FILE_READ_ACCESS);

struct UnixDrive {
    ULONG size;
    ULONG type;
    ULONG fsType;
    DWORD serial;
    ULONGLONG unixDevice;
    WCHAR letter;
    USHORT mountPointOffset;
    USHORT deviceOffset;
    USHORT labelOffset;
};
static_assert(sizeof(UnixDrive) == 32);

using UnixNameFunction = char*(CDECL*)(LPCWSTR);

UnixNameFunction WineUnixName() {
    static const auto function = reinterpret_cast<UnixNameFunction>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    return function;
}

std::optional<std::string> UnixPath(const fs::path& path) {
    char* name = WineUnixName()(path.c_str());
    if (name == nullptr) {
        return std::nullopt;
    }
    std::string unix = name;
    ::HeapFree(::GetProcessHeap(), 0, name);
    return unix;
}

std::wstring Device(char letter) {
    return {static_cast<wchar_t>(letter), L':'};
}

// Whether target is the folder of a bay's volume: a letter a bay may take back.
bool IsBayVolume(std::string target) {
    for (char& c : target) {
        if (c == '\\') {
            c = '/';
        }
    }
    while (!target.empty() && target.back() == '/') {
        target.pop_back();
    }
    const auto digitsBefore = [&](std::size_t end) {
        std::size_t start = end;
        while (start > 0 && target[start - 1] >= '0' && target[start - 1] <= '9') {
            --start;
        }
        return start < end ? std::optional<std::size_t>(start) : std::nullopt;
    };
    const auto area = digitsBefore(target.size());
    if (!area || *area < 6 || target.compare(*area - 6, 6, "/area-") != 0) {
        return false;
    }
    const auto drive = digitsBefore(*area - 6);
    return drive && *drive >= 8 && target.compare(*drive - 8, 8, "/drives/") == 0;
}

// What a letter shows: its target and its drive type.
struct Shown {
    std::string target;
    unsigned type = 0;
};

class Letters {
  public:
    virtual ~Letters() = default;
    // What the letter shows now; nullopt when it is not defined or cannot be read.
    virtual std::optional<Shown> Target(char letter) const = 0;
    // Whether the letter is in use at all, by anything.
    virtual bool InUse(char letter) const = 0;
    // The target a letter showing folder has.
    virtual std::optional<std::string> TargetOf(const fs::path& folder) const = 0;
    virtual void Define(char letter, unsigned type, const fs::path& folder) const = 0;
    virtual void Remove(char letter) const = 0;
};

class WineLetters : public Letters {
  public:
    WineLetters()
        : manager_(::CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                 nullptr)) {}
    ~WineLetters() override {
        if (manager_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(manager_);
        }
    }
    WineLetters(const WineLetters&) = delete;
    WineLetters& operator=(const WineLetters&) = delete;

    std::optional<Shown> Target(char letter) const override {
        UnixDrive query{};
        query.size = sizeof query;
        query.letter = static_cast<WCHAR>(letter);
        std::vector<char> answer(4096);
        DWORD got = 0;
        if (!::DeviceIoControl(manager_, kQueryUnixDrive, &query, sizeof query, answer.data(),
                               static_cast<DWORD>(answer.size()), &got, nullptr) ||
            got < sizeof(UnixDrive)) {
            return std::nullopt;
        }
        const auto* drive = reinterpret_cast<const UnixDrive*>(answer.data());
        if (drive->mountPointOffset == 0 || drive->mountPointOffset >= got) {
            return std::nullopt;
        }
        const char* start = answer.data() + drive->mountPointOffset;
        return Shown{std::string(start, strnlen(start, got - drive->mountPointOffset)),
                     drive->type};
    }

    // Wine's mount manager knows every letter of the prefix: one it cannot show is free
    // (GetLogicalDrives would ask it for all of them, which costs Wine milliseconds).
    bool InUse(char letter) const override { return Target(letter).has_value(); }

    std::optional<std::string> TargetOf(const fs::path& folder) const override {
        return UnixPath(folder);
    }

    void Define(char letter, unsigned type, const fs::path& folder) const override {
        const auto unix = UnixPath(folder);
        if (unix) {
            Send(letter, type, *unix);
        }
    }

    void Remove(char letter) const override { Send(letter, DRIVE_NO_ROOT_DIR, {}); }

  private:
    void Send(char letter, unsigned type, const std::string& mountPoint) const {
        std::vector<char> record(sizeof(UnixDrive) + mountPoint.size() + 1, '\0');
        auto* drive = reinterpret_cast<UnixDrive*>(record.data());
        drive->size = static_cast<ULONG>(record.size());
        drive->type = type;
        drive->letter = static_cast<WCHAR>(letter);
        if (!mountPoint.empty()) {
            drive->mountPointOffset = sizeof(UnixDrive);
            mountPoint.copy(record.data() + sizeof(UnixDrive), mountPoint.size());
        }
        DWORD got = 0;
        ::DeviceIoControl(manager_, kDefineUnixDrive, record.data(),
                          static_cast<DWORD>(record.size()), nullptr, 0, &got, nullptr);
    }

    HANDLE manager_;
};

class DosLetters : public Letters {
  public:
    std::optional<Shown> Target(char letter) const override {
        wchar_t target[MAX_PATH * 2];
        if (::QueryDosDeviceW(Device(letter).c_str(), target, MAX_PATH * 2) == 0) {
            return std::nullopt;
        }
        // A DOS device name has the type of the disk it shows: only its target counts.
        return Shown{windows::Narrow(target), 0};
    }

    bool InUse(char letter) const override {
        return (::GetLogicalDrives() & (1u << (letter - 'A'))) != 0;
    }

    std::optional<std::string> TargetOf(const fs::path& folder) const override {
        return windows::Narrow(L"\\??\\" + folder.wstring());
    }

    void Define(char letter, unsigned, const fs::path& folder) const override {
        ::DefineDosDeviceW(0, Device(letter).c_str(), folder.c_str());
    }

    void Remove(char letter) const override {
        ::DefineDosDeviceW(DDD_REMOVE_DEFINITION, Device(letter).c_str(), nullptr);
    }
};

}  // namespace

void ShowDriveLetters(const fs::path& bayRoot, const std::vector<VolumeEntry>& before,
                      const std::vector<VolumeEntry>& now) try {
    const WineLetters wine;
    const DosLetters dos;
    const Letters& letters = WineUnixName() != nullptr ? static_cast<const Letters&>(wine) : dos;

    std::map<char, const VolumeEntry*> wanted;
    for (const VolumeEntry& e : now) {
        wanted[e.letter] = &e;
    }
    for (const VolumeEntry& e : before) {
        if (wanted.count(e.letter) == 0) {
            if (const auto shown = letters.Target(e.letter); shown && IsBayVolume(shown->target)) {
                letters.Remove(e.letter);
            }
        }
    }
    for (const auto& [letter, entry] : wanted) {
        const fs::path folder = (bayRoot / fs::path(entry->folder)).lexically_normal();
        const auto shown = letters.Target(letter);
        if (shown && shown->target == letters.TargetOf(folder) &&
            (&letters == &dos || shown->type == entry->type)) {
            continue;
        }
        // A letter that is not a bay's volume belongs to something else: it stays.
        const bool taken = shown ? !IsBayVolume(shown->target) : letters.InUse(letter);
        if (taken) {
            continue;
        }
        if (shown) {
            letters.Remove(letter);
        }
        letters.Define(letter, entry->type, folder);
    }
} catch (const std::exception&) {
    // The drive has done what it was asked; a letter that cannot be shown stays as it was.
}

}  // namespace tavik

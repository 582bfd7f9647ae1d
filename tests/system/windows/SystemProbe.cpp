// A second process for the Windows tests: holds or tries the instance lock, reports its
// own path and local time, loads a library, starts a program through the shell, or, when
// TAVIK_PROBE_RECORD names a file, writes there how it was started (so that a copy named
// TavikApp.exe shows what TavikRestart.exe gave it).
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "system/InstanceLock.h"
#include "system/LibrarySearch.h"
#include "system/OwnPath.h"
#include "system/StartProgram.h"
#include "system/TimeConversion.h"
#include "system/TimeFormat.h"
#include "text/Utf.h"

namespace {

using tavik::text::ToUtf8;

constexpr int kHeld = 3;
constexpr int kUsage = 64;

std::u16string U16(const wchar_t* text) {
    const std::wstring_view view(text);
    return std::u16string(view.begin(), view.end());
}

void Line(const std::string& text) {
    std::fputs((text + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The arguments as the program received them, after its own name.
std::vector<std::u16string> Arguments() {
    int count = 0;
    LPWSTR* list = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::u16string> args;
    for (int i = 1; list != nullptr && i < count; ++i) {
        args.push_back(U16(list[i]));
    }
    ::LocalFree(list);
    return args;
}

// Whole or not at all: the test waits for the file to appear.
int Record(const wchar_t* file) {
    std::string text = ToUtf8(tavik::OwnProgramPath()) + "\n";
    for (const std::u16string& arg : Arguments()) {
        text += ToUtf8(arg) + "\n";
    }
    const std::wstring temporary = std::wstring(file) + L".part";
    FILE* out = _wfopen(temporary.c_str(), L"wb");
    if (out == nullptr) {
        return 1;
    }
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    return ::MoveFileExW(temporary.c_str(), file, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}

}  // namespace

int main() {
    if (const wchar_t* record = _wgetenv(L"TAVIK_PROBE_RECORD"); record != nullptr && *record) {
        return Record(record);
    }
    const std::vector<std::u16string> args = Arguments();
    if (args.empty()) {
        return kUsage;
    }
    const std::u16string& command = args[0];
    if (command == u"hold-lock" && args.size() == 2) {
        if (!tavik::AcquireSingleInstanceLock(args[1])) {
            return kHeld;
        }
        Line("held");
        ::Sleep(INFINITE);
    }
    if (command == u"try-lock" && args.size() == 2) {
        return tavik::AcquireSingleInstanceLock(args[1]) ? 0 : kHeld;
    }
    if (command == u"own-path") {
        Line(ToUtf8(tavik::OwnProgramPath()));
        Line(ToUtf8(tavik::OwnProgramFolder()));
        return 0;
    }
    if (command == u"local-time") {
        for (std::size_t i = 1; i < args.size(); ++i) {
            const tavik::UnixTime time = std::strtoll(ToUtf8(args[i]).c_str(), nullptr, 10);
            const tavik::CalendarTime c = tavik::LocalCalendar(time);
            char fields[64];
            std::snprintf(fields, sizeof fields, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month,
                          c.day, c.hour, c.minute, c.second);
            Line(std::string(fields) + " " +
                 ToUtf8(tavik::FormatLocalTime(time, u"%Y/%m/%d %H:%M:%S")));
        }
        return 0;
    }
    // Loads a library by name as the common controls load theirs, the search first
    // restricted as the programs restrict it, or not.
    if (command == u"load" && args.size() == 3) {
        if (args[2] == u"restricted") {
            tavik::RestrictLibrarySearch();
        }
        const std::wstring name(args[1].begin(), args[1].end());
        Line(::LoadLibraryW(name.c_str()) != nullptr ? "loaded" : "refused");
        return 0;
    }
    if (command == u"start" && args.size() >= 2) {
        const std::vector<std::u16string> rest(args.begin() + 2, args.end());
        Line(tavik::StartProgram(args[1], rest) ? "started" : "failed");
        return 0;
    }
    return kUsage;
}

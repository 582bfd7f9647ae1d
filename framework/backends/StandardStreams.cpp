#include "framework/backends/StandardStreams.h"

#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#endif

#include <cstdio>
#include <initializer_list>

namespace tavik::ui {

#ifdef _WIN32
namespace {

// A handle the parent gave: a pipe, a file or a console.
bool Given(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

struct Stream {
    DWORD which;
    FILE* file;
    const char* device;
    const char* mode;
};

}  // namespace

void ReachStandardStreams() {
    const Stream streams[] = {{STD_INPUT_HANDLE, stdin, "CONIN$", "r"},
                              {STD_OUTPUT_HANDLE, stdout, "CONOUT$", "w"},
                              {STD_ERROR_HANDLE, stderr, "CONOUT$", "w"}};
    bool missing = false;
    for (const Stream& stream : streams) {
        missing = missing || !Given(stream.which);
    }
    // Only the streams nobody gave go to the parent's console; a pipe stays a pipe.
    if (missing && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        for (const Stream& stream : streams) {
            if (!Given(stream.which)) {
                std::FILE* reopened = std::freopen(stream.device, stream.mode, stream.file);
                (void)reopened;
            }
        }
    }
    for (std::FILE* file : {stdout, stderr}) {
        if (_fileno(file) >= 0) {
            _setmode(_fileno(file), _O_BINARY);
        }
    }
}
#else
void ReachStandardStreams() {}
#endif

}  // namespace tavik::ui

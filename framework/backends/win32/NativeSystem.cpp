// What the backend needs of the system besides dialogs: the wake-up window, message boxes,
// timers, the system menu, icons and the cursor.
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <utility>

#include "framework/backends/win32/Native.h"

namespace tavik::ui::win32::native {
namespace {

// The system's wait cursor (IDC_WAIT, spelled for wide names).
const wchar_t* const kWaitCursor = MAKEINTRESOURCEW(32514);

constexpr UINT kRun = WM_APP + 1;
constexpr UINT_PTR kHeartbeat = 1;

HWND wakeWindow = nullptr;
std::function<void()> heartbeat;
bool waitCursor = false;

HWND Hwnd(Handle window) {
    return static_cast<HWND>(window);
}

LRESULT CALLBACK WakeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRun) {
        const std::unique_ptr<std::function<void()>> f(
            reinterpret_cast<std::function<void()>*>(lParam));
        (*f)();
        return 0;
    }
    if (message == WM_TIMER && wParam == kHeartbeat) {
        if (heartbeat) {
            heartbeat();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The box being opened, caught as the system activates it.
thread_local const std::function<void(Handle)>* boxOpened = nullptr;

LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && boxOpened != nullptr) {
        wchar_t name[16] = {};
        const auto window = reinterpret_cast<HWND>(wParam);
        if (GetClassNameW(window, name, 16) > 0 && std::wstring_view(name) == L"#32770" &&
            GetDlgItem(window, 0xFFFF) != nullptr) {
            const auto* opened = std::exchange(boxOpened, nullptr);
            // Once shown: the box is active before its first paint.
            const auto run = *opened;
            Post([run, window] { run(window); });
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

bool Start(std::string& whyNot) {
    // Loaded here, from the system (the manifest's version), not at start-up: a program
    // in a folder the user can write has by now restricted where libraries come from, and
    // the common controls load further libraries of their own.
    using InitEntry = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    if (const HMODULE common =
            LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        const FARPROC proc = GetProcAddress(common, "InitCommonControlsEx");
        if (const auto init = reinterpret_cast<InitEntry>(reinterpret_cast<void (*)()>(proc))) {
            const INITCOMMONCONTROLSEX controls{sizeof(controls),
                                                ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
            init(&controls);
        }
    }
    WNDCLASSW wake{};
    wake.lpfnWndProc = WakeProc;
    wake.hInstance = GetModuleHandleW(nullptr);
    wake.lpszClassName = L"TavikWake";
    RegisterClassW(&wake);
    // The wake-up window is a top-level window that is never shown: that it could be made
    // proves there is a display to show windows on, and the system's own window for the
    // thread's input is then made once, as the first dialog would have it made.
    wakeWindow = CreateWindowExW(0, L"TavikWake", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 wake.hInstance, nullptr);
    if (wakeWindow == nullptr) {
        whyNot =
            "cannot create a window (no display to show windows on); TAVIK_UI=script "
            "runs without one";
        return false;
    }
    return true;
}

void Post(std::function<void()> f) {
    auto task = std::make_unique<std::function<void()>>(std::move(f));
    if (wakeWindow != nullptr &&
        PostMessageW(wakeWindow, kRun, 0, reinterpret_cast<LPARAM>(task.get())) != FALSE) {
        task.release();  // the wake-up window owns it now
    }
}

void SetHeartbeat(unsigned milliseconds, std::function<void()> f) {
    heartbeat = std::move(f);
    if (milliseconds == 0) {
        KillTimer(wakeWindow, kHeartbeat);
    } else {
        SetTimer(wakeWindow, kHeartbeat, milliseconds, nullptr);
    }
}

void SetIcons(Handle dialog) {
    const HINSTANCE module = GetModuleHandleW(nullptr);
    const auto load = [&](int width, int height) {
        return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON,
                                             width, height, LR_SHARED));
    };
    if (const HICON big = load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON))) {
        SendMessageW(Hwnd(dialog), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    }
    if (const HICON small = load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON))) {
        SendMessageW(Hwnd(dialog), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    }
}

void StartTimer(Handle dialog, std::uintptr_t id, unsigned milliseconds) {
    SetTimer(Hwnd(dialog), id, milliseconds, nullptr);
}

void StopTimer(Handle dialog, std::uintptr_t id) {
    KillTimer(Hwnd(dialog), id);
}

void SetSystemMenu(Handle dialog, const std::vector<MenuEntry>& added, bool closeCommand) {
    GetSystemMenu(Hwnd(dialog), TRUE);  // back to the system's own
    const HMENU menu = GetSystemMenu(Hwnd(dialog), FALSE);
    if (menu == nullptr) {
        return;
    }
    for (const MenuEntry& entry : added) {
        if (entry.separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu, MF_STRING, entry.id,
                        reinterpret_cast<const wchar_t*>(entry.text.c_str()));
        }
    }
    if (!closeCommand) {
        DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND);
    }
    DrawMenuBar(Hwnd(dialog));
}

void ChooseSystemCommand(Handle dialog, unsigned id) {
    SendMessageW(Hwnd(dialog), WM_SYSCOMMAND, id, 0);
}

void SetWaitCursor(bool busy) {
    waitCursor = busy;
    SetCursor(LoadCursorW(nullptr, busy ? kWaitCursor : MAKEINTRESOURCEW(32512)));
}

bool WaitCursorShown() {
    return waitCursor;
}

int ShowMessageBox(Handle owner, std::u16string_view text, std::u16string_view caption,
                   unsigned type, const std::function<void(Handle)>& opened) {
    boxOpened = &opened;
    const HHOOK hook = SetWindowsHookExW(WH_CBT, BoxHook, nullptr, GetCurrentThreadId());
    const std::u16string body(text);
    const std::u16string title(caption);
    const int result = MessageBoxW(Hwnd(owner), reinterpret_cast<const wchar_t*>(body.c_str()),
                                   reinterpret_cast<const wchar_t*>(title.c_str()), type);
    UnhookWindowsHookEx(hook);
    boxOpened = nullptr;
    return result;
}

std::u16string BoxText(Handle box) {
    const HWND text = GetDlgItem(Hwnd(box), 0xFFFF);
    return text != nullptr ? Text(text) : std::u16string();
}

}  // namespace tavik::ui::win32::native

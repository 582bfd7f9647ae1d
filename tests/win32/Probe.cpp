/*
 * Looks at dialogs and drives them through the Win32 API, with a Handle being an HWND in integer
 * form. The Find functions for windows poll until one matches or the time is up; Inspect takes a
 * snapshot of a dialog and its direct children; Press, Type and Click feed the system's input
 * queue as a keyboard or mouse would. Keys go to the window in front, so Activate comes before
 * them and Settle after, before the outcome is read. Units, fonts and the fit of texts are filled
 * in only for dialogs of this process.
 */
#include "Probe.h"

#include <windows.h>

#include <commctrl.h>

#include <thread>
#include <vector>

namespace tavik::win32::probe {

namespace {

HWND Hwnd(Handle window) {
    return reinterpret_cast<HWND>(window);
}
Handle Of(HWND window) {
    return reinterpret_cast<Handle>(window);
}

// A window that is gone leaves pid at 0, which does not match, so the answer is false.
bool OwnProcess(HWND window) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    return pid == ::GetCurrentProcessId();
}

// Another process's controls answer through its message loop; one that hangs gives "".
std::u16string TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) {
        return {};
    }
    // WM_GETTEXT counts the closing null in the size it is given but not in its answer: hence one
    // place more, then the cut to copied. If the second message fails, copied is still 0 and the
    // text comes out empty.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    return {text.begin(), text.end()};
}

// For messages without parameters. A window that does not reply in time counts as answering 0,
// which the caller cannot tell from a real 0.
LRESULT Ask(HWND window, UINT message) {
    DWORD_PTR answer = 0;
    ::SendMessageTimeoutW(window, message, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    return static_cast<LRESULT>(answer);
}

// Travels through EnumWindows as its LPARAM. A pid of 0 means any process but this one; except is
// a window to pass over, or null.
struct Search {
    DWORD pid;
    HWND except;
    HWND found;
};

// Returning FALSE ends the enumeration, so the first match stands. #32770 is the class the system
// gives its dialogs; a longer class name is cut to 15 characters here and still cannot equal it.
BOOL CALLBACK TopLevel(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<Search*>(context);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    const bool wanted = search.pid == 0 ? pid != ::GetCurrentProcessId() : pid == search.pid;
    if (wanted && window != search.except && ::IsWindowVisible(window) &&
        std::wstring_view(className) == L"#32770") {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

std::optional<Handle> WaitForDialog(unsigned long pid, HWND except,
                                    std::chrono::milliseconds wait) {
    // The deadline is tested only after a look, so a wait of 0 still looks once. The steady clock
    // keeps a change of the system's time from stretching or cutting the wait.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    do {
        Search search{pid, except, nullptr};
        ::EnumWindows(TopLevel, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            return Of(search.found);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

// The units whose pixels, as the system rounds them (units * base / per), are `pixels`.
int ToUnits(int pixels, int base, int per) {
    // The division rounds down, so the unit sought may be a neighbour of the guess. With base 7
    // and per 4, 3 units make 5 pixels; back from 5 the guess is 2, which would make 4, and guess
    // + 1 gives the 3. Pixels that no unit makes exactly keep the guess.
    const int guess = base > 0 ? pixels * per / base : 0;
    for (const int units : {guess, guess + 1, guess - 1}) {
        if (::MulDiv(units, base, per) == pixels) {
            return units;
        }
    }
    return guess;
}

// The room the system leaves a control's text: the frame of a push button, the box of a
// check box or radio button.
int TextRoom(DWORD style, std::string_view kind, int width) {
    if (kind != "Button") {
        return width;
    }
    const DWORD type = style & BS_TYPEMASK;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
        // With an SM_CXEDGE of 2, a button 75 pixels wide leaves 69 for its text.
        return width - 2 * (::GetSystemMetrics(SM_CXEDGE) + 1);
    }
    if (type == BS_GROUPBOX) {
        return width;
    }
    return width - ::GetSystemMetrics(SM_CXMENUCHECK) - 4;
}

bool TextWhole(HWND control, DWORD style, std::string_view kind, const std::u16string& text,
               const RECT& room) {
    // Only for controls of this process: the font handle is used in a DC here, and GDI handles do
    // not carry over between processes. Inspect keeps to this by calling only when it has units.
    if (text.empty() || (kind != "Static" && kind != "Button")) {
        return true;
    }
    // The measuring flags have to match how the control draws. With prefixes on, "&Save" is as
    // wide as "Save"; a static with SS_NOPREFIX shows the & and needs room for it.
    const bool prefixes = kind == "Button" || (style & SS_NOPREFIX) == 0;
    const bool wraps =
        kind == "Static" ? (style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP : (style & BS_MULTILINE) != 0;
    const std::wstring drawn(text.begin(), text.end());
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    HDC dc = ::GetDC(control);
    const HGDIOBJ old = ::SelectObject(dc, font);
    const int width = TextRoom(style, kind, room.right - room.left);
    // DT_CALCRECT draws nothing and sets this to the size needed. A wrapped text keeps the width
    // and grows downwards, so it fails by height, or by width if one word is too wide; a single
    // line fails by width.
    RECT needed{0, 0, width, 0};
    ::DrawTextW(dc, drawn.c_str(), static_cast<int>(drawn.size()), &needed,
                DT_CALCRECT | DT_EXPANDTABS | (wraps ? DT_WORDBREAK : DT_SINGLELINE) |
                    (prefixes ? 0 : DT_NOPREFIX));
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return needed.right <= width && needed.bottom <= room.bottom - room.top;
}

// One SendInput call for the whole series keeps other input from coming between its events.
void SendKeys(std::vector<INPUT> inputs) {
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// For KEYEVENTF_UNICODE the system takes the character from wScan and wants wVk at 0, which is how
// Type calls this; Press passes a virtual key with its scan code.
INPUT KeyInput(WORD key, WORD scan, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = scan;
    input.ki.dwFlags = flags;
    return input;
}

// The family of the font file the DC's font is drawn from: the face's name may still be
// the one asked for.
std::u16string DrawnFamily(HDC dc) {
    // The strings lie behind the structure, so the first call asks for the full size. It is 0 for
    // a font without outlines, and the family is then empty.
    std::vector<char> outline(::GetOutlineTextMetricsW(dc, 0, nullptr));
    auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(outline.data());
    if (outline.empty() ||
        ::GetOutlineTextMetricsW(dc, static_cast<UINT>(outline.size()), metrics) == 0) {
        return {};
    }
    // otmpFamilyName is declared a pointer but holds an offset in bytes from the start of the
    // structure.
    const std::wstring_view family = reinterpret_cast<const wchar_t*>(
        outline.data() + reinterpret_cast<std::uintptr_t>(metrics->otmpFamilyName));
    return {family.begin(), family.end()};
}

}  // namespace

unsigned long ThisProcess() {
    return ::GetCurrentProcessId();
}

std::optional<Handle> FindDialog(unsigned long pid, std::chrono::milliseconds wait) {
    return WaitForDialog(pid, nullptr, wait);
}

std::optional<Handle> FindOtherDialog(unsigned long pid, Handle except,
                                      std::chrono::milliseconds wait) {
    return WaitForDialog(pid, Hwnd(except), wait);
}

namespace {

// caption is only a view: the caller's text must outlast the search.
struct CaptionSearch {
    DWORD pid;
    std::u16string_view caption;
    HWND found;
};

// Unlike TopLevel, this also accepts a dialog that is not visible yet, so callers that care ask
// Visible. The caption is compared last because TextOf sends messages and may have to wait for a
// slow window.
BOOL CALLBACK Captioned(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<CaptionSearch*>(context);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    const bool wanted = search.pid == 0 ? pid != ::GetCurrentProcessId() : pid == search.pid;
    if (wanted && std::wstring_view(className) == L"#32770" && TextOf(window) == search.caption) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// The time is checked only between enumerations, so windows slow to give their text can stretch
// the wait. An empty wait still means one look.
std::optional<Handle> FindCaptioned(unsigned long pid, std::u16string_view caption,
                                    std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    do {
        CaptionSearch search{pid, caption, nullptr};
        ::EnumWindows(Captioned, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            return Of(search.found);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

// The system may reuse a handle's number, so true says only that some window has it now.
bool Exists(Handle window) {
    return ::IsWindow(Hwnd(window)) != FALSE;
}

bool Visible(Handle window) {
    return ::IsWindowVisible(Hwnd(window)) != FALSE;
}

Dialog Inspect(Handle handle) {
    const HWND dialog = Hwnd(handle);
    Dialog shown;
    shown.window = handle;
    shown.caption = TextOf(dialog);
    RECT client{};
    ::GetClientRect(dialog, &client);
    shown.clientWidth = client.right;
    shown.clientHeight = client.bottom;

    const bool own = OwnProcess(dialog);
    // One base unit is 4 dialog units across and 8 down, so mapping this rectangle yields the base
    // units of the dialog's font in pixels. With a base of 6, 7 units across become 11 pixels, and
    // ToUnits(11, 6, 4) gives 7 again.
    RECT base{0, 0, 4, 8};
    if (own && ::MapDialogRect(dialog, &base)) {
        shown.units = Rect{0, 0, ToUnits(client.right, base.right, 4),
                           ToUnits(client.bottom, base.bottom, 8)};
        const auto font = reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
        LOGFONTW logical{};
        if (font != nullptr && ::GetObjectW(font, sizeof logical, &logical) != 0) {
            const std::wstring_view face = logical.lfFaceName;
            shown.fontFace.assign(face.begin(), face.end());
            const HDC dc = ::GetDC(dialog);
            const HGDIOBJ old = ::SelectObject(dc, font);
            // DrawnFamily reads whatever font the DC holds, so the dialog's font has to be
            // selected first; the old one goes back before the DC is released.
            shown.drawnFace = DrawnFamily(dc);
            ::SelectObject(dc, old);
            ::ReleaseDC(dialog, dc);
        }
        shown.baseUnitX = base.right;
        shown.baseUnitY = base.bottom;
    }

    // Siblings come in z-order, which for a dialog's controls is the order they were created in.
    // Callers that take controls by index depend on it.
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        Control control;
        control.window = Of(child);
        wchar_t className[64] = {};
        ::GetClassNameW(child, className, 64);
        // Narrowing keeps only ASCII names intact, and the names compared below are ASCII.
        for (const wchar_t* c = className; *c != 0; ++c) {
            control.className.push_back(static_cast<char>(*c));
        }
        control.id = ::GetDlgCtrlID(child);
        control.text = TextOf(child);
        const auto style = static_cast<DWORD>(::GetWindowLongW(child, GWL_STYLE));
        // The control's own flag, set even while the dialog is hidden; Visible takes the parents
        // into account too.
        control.visible = (style & WS_VISIBLE) != 0;
        control.enabled = (style & WS_DISABLED) == 0;
        control.tabStop = (style & WS_TABSTOP) != 0;
        control.group = (style & WS_GROUP) != 0;
        // SS_ICON only marks a static meant for an icon; STM_GETICON tells whether it has been
        // given one.
        if (control.className == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
            control.icon = Ask(child, STM_GETICON) != 0;
        }
        const std::string_view kind = control.className;
        if (kind == "Button") {
            const DWORD type = style & BS_TYPEMASK;
            // The dialog's default, not the look a focused push button borrows.
            const auto defaultId = static_cast<DWORD>(Ask(dialog, DM_GETDEFID));
            // The answer carries DC_HASDEFID in its high word and the id in its low word, or is 0
            // without a default. The type test keeps out a check box or group box with the same
            // id.
            control.defaultButton = HIWORD(defaultId) == DC_HASDEFID &&
                                    LOWORD(defaultId) == control.id &&
                                    (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
            if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) {
                // The third state of a three-state box counts as not checked.
                control.checked = Ask(child, BM_GETCHECK) == BST_CHECKED;
            }
        } else if (kind == "Edit") {
            control.password = (style & ES_PASSWORD) != 0;
            control.number = (style & ES_NUMBER) != 0;
        }

        // Read in screen coordinates, then mapped to the dialog's client area; the 2 is there
        // because a RECT is two points.
        RECT place{};
        ::GetWindowRect(child, &place);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        control.pixels = {place.left, place.top, place.right - place.left,
                          place.bottom - place.top};
        if (shown.units) {
            // Position and size are rounded separately, so x + cx may differ by a unit from the
            // right edge converted on its own.
            control.units =
                Rect{ToUnits(place.left, base.right, 4), ToUnits(place.top, base.bottom, 8),
                     ToUnits(place.right - place.left, base.right, 4),
                     ToUnits(place.bottom - place.top, base.bottom, 8)};
            control.textWhole = TextWhole(child, style, kind, control.text, place);
        }
        shown.controls.push_back(std::move(control));
    }
    return shown;
}

// Where controls share an id, the first in Inspect's order is returned, as a copy.
std::optional<Control> Find(const Dialog& dialog, int id) {
    for (const Control& control : dialog.controls) {
        if (control.id == id) {
            return control;
        }
    }
    return std::nullopt;
}

std::u16string FaceDrawnFor(std::u16string_view face) {
    LOGFONTW asked{};
    asked.lfHeight = -11;
    asked.lfCharSet = DEFAULT_CHARSET;
    // At most 31 characters are copied, so the last place keeps the null from the zeroed
    // structure.
    face.copy(reinterpret_cast<char16_t*>(asked.lfFaceName), LF_FACESIZE - 1);
    const HFONT font = ::CreateFontIndirectW(&asked);
    const HDC dc = ::GetDC(nullptr);
    // The old font has to be back in the DC before the new one is deleted, since a font in use by
    // a DC must not be.
    const HGDIOBJ old = ::SelectObject(dc, font);
    std::u16string drawn = DrawnFamily(dc);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    return drawn;
}

std::vector<int> ColumnWidths(Handle list) {
    std::vector<int> widths;
    // A list without a header gives no widths. The messages carry numbers and no pointers, so the
    // list may belong to another process.
    const auto header = reinterpret_cast<HWND>(::SendMessageW(Hwnd(list), LVM_GETHEADER, 0, 0));
    const auto count = header != nullptr ? ::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) : 0;
    for (LRESULT c = 0; c < count; ++c) {
        widths.push_back(static_cast<int>(
            ::SendMessageW(Hwnd(list), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0)));
    }
    return widths;
}

int FocusedId(Handle dialog) {
    // GetFocus would see only the calling thread's windows, so the dialog's own thread is asked.
    // The result is -1 when nothing inside the dialog has the focus.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = ::GetWindowThreadProcessId(Hwnd(dialog), nullptr);
    if (!::GetGUIThreadInfo(thread, &info) || info.hwndFocus == nullptr ||
        !::IsChild(Hwnd(dialog), info.hwndFocus)) {
        return -1;
    }
    // The edit inside a combo box has the focus for it.
    HWND focus = info.hwndFocus;
    // IsChild held above, so climbing the parents is sure to reach the dialog.
    while (::GetParent(focus) != Hwnd(dialog)) {
        focus = ::GetParent(focus);
    }
    return ::GetDlgCtrlID(focus);
}

// The system may refuse or delay the change, so the request is repeated every 20 ms for up to five
// seconds. The caller is not told if the dialog never came to the front.
void Activate(Handle dialog) {
    ::SetForegroundWindow(Hwnd(dialog));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::GetForegroundWindow() != Hwnd(dialog) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::SetForegroundWindow(Hwnd(dialog));
    }
}

void Press(Key key) {
    // A key that none of the tests names is sent as the space bar.
    const WORD code = key == Key::Tab || key == Key::ShiftTab ? VK_TAB
                      : key == Key::Enter                     ? VK_RETURN
                      : key == Key::Escape                    ? VK_ESCAPE
                      : key == Key::Backspace                 ? VK_BACK
                                                              : VK_SPACE;
    const WORD scan = static_cast<WORD>(::MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
    std::vector<INPUT> inputs;
    // Shift goes down before Tab and up after it, so both Tab events happen with it held; without
    // the release it would stay down for later input.
    if (key == Key::ShiftTab) {
        inputs.push_back(KeyInput(VK_SHIFT, 0x2A, 0));
    }
    inputs.push_back(KeyInput(code, scan, 0));
    inputs.push_back(KeyInput(code, scan, KEYEVENTF_KEYUP));
    if (key == Key::ShiftTab) {
        inputs.push_back(KeyInput(VK_SHIFT, 0x2A, KEYEVENTF_KEYUP));
    }
    SendKeys(std::move(inputs));
}

// Each UTF-16 unit is pressed and released on its own, so a character outside the basic plane
// takes four events. The keyboard layout plays no part.
void Type(std::u16string_view text) {
    std::vector<INPUT> inputs;
    for (const char16_t c : text) {
        inputs.push_back(KeyInput(0, c, KEYEVENTF_UNICODE));
        inputs.push_back(KeyInput(0, c, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
    }
    SendKeys(std::move(inputs));
}

void Click(Handle control) {
    RECT place{};
    ::GetWindowRect(Hwnd(control), &place);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        // Absolute positions run from 0 to 65535 across the primary screen, whatever its size;
        // half the width is added to round. On a screen 1920 wide, a centre at 960 becomes 32768.
        input.mi.dx = ((place.left + place.right) / 2 * 65535 + screenWidth / 2) / screenWidth;
        input.mi.dy = ((place.top + place.bottom) / 2 * 65535 + screenHeight / 2) / screenHeight;
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
    }
    // Move, press and release all carry the same point, and this order puts the pointer over the
    // control before the button goes down.
    inputs[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    ::SendInput(3, inputs, sizeof(INPUT));
}

// Takes at least 300 ms. If the window has gone meanwhile, the message just fails, so this can be
// called in a loop that waits for a dialog to close.
void Settle(Handle dialog) {
    // Input reaches the thread after anything sent to it: give it time, then a message
    // that returns once the thread takes messages again.
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(Hwnd(dialog), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    }
}

}  // namespace tavik::win32::probe

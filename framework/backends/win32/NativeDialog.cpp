// Dialogs from their templates: an in-memory DLGTEMPLATEEX run by the system's modal loop.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/backends/win32/Native.h"
#include "resources/ResourceFormat.h"

namespace tavik::ui::win32::native {
namespace {

// The system's wait cursor (IDC_WAIT, spelled for wide names).
const wchar_t* const kWaitCursor = MAKEINTRESOURCEW(32514);

using resources::DialogTemplate;
using resources::Language;

// The system reads a template in memory as DWORDs.
std::vector<std::uint32_t> Aligned(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint32_t> words((bytes.size() + 3) / 4, 0);
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<std::uint8_t*>(words.data()));
    return words;
}

DialogEvents* EventsOf(HWND dialog) {
    return reinterpret_cast<DialogEvents*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Stored before Created runs, because setting up the controls can send commands back into
        // this procedure, and without the pointer they would be dropped.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        std::vector<Handle> controls;
        // The walk gives the direct children in the order the template lists them, which is the
        // order Created promises. Windows inside a control, such as a list's header, are not among
        // them.
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            controls.push_back(child);
        }
        SetUpThenFit(dialog,
                     [&] { reinterpret_cast<DialogEvents*>(lParam)->Created(dialog, controls); });
        return FALSE;  // the program has placed the focus
    }
    DialogEvents* events = EventsOf(dialog);
    // Some messages, WM_SETFONT among them, come before WM_INITDIALOG has stored the pointer; they
    // get the default handling.
    if (events == nullptr) {
        return FALSE;
    }
    switch (message) {
        case WM_COMMAND:
            // Enter and Escape arrive here as well, as the commands IDOK and IDCANCEL. Nothing in
            // this case closes the dialog; that takes a call to EndDialog.
            events->Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<Handle>(lParam));
            return TRUE;
        case WM_TIMER:
            events->Timer(wParam);
            return TRUE;
        case WM_SYSCOMMAND:
            if (events->SystemCommand(static_cast<unsigned>(wParam))) {
                // A dialog procedure hands back a message's result through this slot, and TRUE
                // says it was handled. The default action, such as closing on SC_CLOSE, then does
                // not happen.
                SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
                return TRUE;
            }
            return FALSE;
        case WM_PAINT:
            // This just reports the paint. FALSE leaves the painting to the system, which also
            // validates the area; with TRUE the message would keep coming back.
            events->Painted();
            return FALSE;
        case WM_SETCURSOR:
            if (WaitCursorShown()) {
                SetCursor(LoadCursorW(nullptr, kWaitCursor));
                // A TRUE result stops the search for a cursor, so the control under the mouse does
                // not put its own back.
                SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

int RunDialog(const DialogTemplate& source, Language language, Handle owner, DialogEvents& events) {
    // The same bytes the program's dialog resources hold, with what they say of texts and
    // places already in the template.
    const std::vector<std::uint32_t> words = Aligned(resources::DialogResource(source, language));
    const INT_PTR result = DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()),
        static_cast<HWND>(owner), DialogProc, reinterpret_cast<LPARAM>(&events));
    return static_cast<int>(result);
}

// The system's function just marks the dialog as ended, and the window goes once the modal loop
// notices. The leading :: is needed: without it this function would call itself.
void EndDialog(Handle dialog, int result) {
    ::EndDialog(static_cast<HWND>(dialog), result);
    // A loop waiting for a message looks at its end again.
    PostMessageW(static_cast<HWND>(dialog), WM_NULL, 0, 0);
}

}  // namespace tavik::ui::win32::native

// Dialogs from their templates: an in-memory DLGTEMPLATEEX run by the system's modal loop.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "framework/backends/win32/Native.h"

namespace tavik::ui::native {
namespace {

// The system's wait cursor (IDC_WAIT, spelled for wide names).
const wchar_t* const kWaitCursor = MAKEINTRESOURCEW(32514);

using resources::ControlKind;
using resources::ControlTemplate;
using resources::DialogTemplate;
using resources::Language;

// The bytes of a template, each part at the alignment the system reads it at.
class TemplateWriter {
  public:
    void Word(unsigned value) {
        bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes_.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    }
    void Dword(std::uint32_t value) {
        Word(value & 0xFFFF);
        Word(value >> 16);
    }
    void Byte(unsigned value) { bytes_.push_back(static_cast<std::uint8_t>(value)); }
    void Text(std::u16string_view text) {
        for (const char16_t unit : text) {
            Word(unit);
        }
        Word(0);
    }
    void AlignDword() {
        while (bytes_.size() % 4 != 0) {
            bytes_.push_back(0);
        }
    }
    // Aligned as DWORDs, as the system requires of a template in memory.
    const DLGTEMPLATE* Get() {
        words_.assign((bytes_.size() + 3) / 4, 0);
        std::copy(bytes_.begin(), bytes_.end(), reinterpret_cast<std::uint8_t*>(words_.data()));
        return reinterpret_cast<const DLGTEMPLATE*>(words_.data());
    }

  private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint32_t> words_;
};

// The system's styles for the template's bits that are set.
DWORD StylesOf(unsigned bits, std::initializer_list<std::pair<unsigned, DWORD>> table) {
    DWORD style = 0;
    for (const auto& [bit, systemStyle] : table) {
        if ((bits & bit) != 0) {
            style |= systemStyle;
        }
    }
    return style;
}

DWORD DialogStyle(const DialogTemplate& source) {
    return WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER |
           StylesOf(source.style, {{resources::kSystemMenu, WS_SYSMENU},
                                   {resources::kMinimizeBox, WS_MINIMIZEBOX},
                                   {resources::kVisible, WS_VISIBLE}});
}

DWORD ControlStyle(const ControlTemplate& control, DWORD& exStyle) {
    const unsigned bits = control.style;
    const DWORD style = WS_CHILD | WS_VISIBLE | (control.HasTabStop() ? WS_TABSTOP : 0) |
                        StylesOf(bits, {{resources::kGroup, WS_GROUP},
                                        {resources::kDisabled, WS_DISABLED},
                                        {resources::kVScroll, WS_VSCROLL}});
    exStyle = 0;
    switch (control.kind) {
        case ControlKind::Button:
            return style | BS_PUSHBUTTON;
        case ControlKind::DefaultButton:
            return style | BS_DEFPUSHBUTTON;
        case ControlKind::Check:
            return style | BS_AUTOCHECKBOX;
        case ControlKind::Radio:
            return style | BS_AUTORADIOBUTTON;
        case ControlKind::Edit:
            exStyle = WS_EX_CLIENTEDGE;
            return style | ES_LEFT |
                   StylesOf(bits, {{resources::kPassword, ES_PASSWORD},
                                   {resources::kDigitsOnly, ES_NUMBER},
                                   {resources::kReadOnly, ES_READONLY},
                                   {resources::kAutoHScroll, ES_AUTOHSCROLL}});
        case ControlKind::Static:
            if ((bits & resources::kBorder) != 0) {
                exStyle = WS_EX_STATICEDGE;
            }
            if ((bits & resources::kIcon) != 0) {
                return style | SS_ICON;
            }
            return style | ((bits & resources::kCentred) != 0 ? SS_CENTER : SS_LEFT);
        case ControlKind::Combo:
            // The program keeps sorted rows in order itself; the box shows them as given.
            return style | CBS_DROPDOWNLIST;
        case ControlKind::List:
            if ((bits & resources::kBorder) != 0) {
                exStyle = WS_EX_CLIENTEDGE;
            }
            return style | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    }
    return style;
}

void WriteClass(TemplateWriter& out, ControlKind kind) {
    // The predefined classes by their ordinals; the list view by name.
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::DefaultButton:
        case ControlKind::Check:
        case ControlKind::Radio:
            out.Word(0xFFFF);
            out.Word(0x0080);
            return;
        case ControlKind::Edit:
            out.Word(0xFFFF);
            out.Word(0x0081);
            return;
        case ControlKind::Static:
            out.Word(0xFFFF);
            out.Word(0x0082);
            return;
        case ControlKind::Combo:
            out.Word(0xFFFF);
            out.Word(0x0085);
            return;
        case ControlKind::List:
            out.Text(u"SysListView32");
            return;
    }
}

void WriteTemplate(TemplateWriter& out, const DialogTemplate& source, Language language) {
    const resources::DluSize size = source.Size(language);
    const resources::Font font = source.FontFor(language);
    out.Word(1);       // version
    out.Word(0xFFFF);  // extended
    out.Dword(0);      // help context
    out.Dword((source.style & resources::kAppWindow) != 0 ? WS_EX_APPWINDOW : 0);
    out.Dword(DialogStyle(source));
    out.Word(static_cast<unsigned>(source.controls.size()));
    out.Word(0);
    out.Word(0);
    out.Word(static_cast<unsigned>(size.cx));
    out.Word(static_cast<unsigned>(size.cy));
    out.Word(0);  // no menu
    out.Word(0);  // the dialog class
    out.Text(source.Caption(language));
    out.Word(static_cast<unsigned>(font.points));
    out.Word(FW_NORMAL);
    out.Byte(0);  // not italic
    out.Byte(DEFAULT_CHARSET);
    out.Text(font.face);
    for (const ControlTemplate& control : source.controls) {
        const resources::DluRect place = control.Rect(language);
        DWORD exStyle = 0;
        const DWORD style = ControlStyle(control, exStyle);
        out.AlignDword();
        out.Dword(0);  // help context
        out.Dword(exStyle);
        out.Dword(style);
        out.Word(static_cast<unsigned>(place.x));
        out.Word(static_cast<unsigned>(place.y));
        out.Word(static_cast<unsigned>(place.cx));
        out.Word(static_cast<unsigned>(place.cy));
        out.Dword(static_cast<std::uint32_t>(control.id));
        WriteClass(out, control.kind);
        const bool captioned = control.kind != ControlKind::Combo &&
                               control.kind != ControlKind::List &&
                               control.kind != ControlKind::Edit;
        if ((control.style & resources::kIcon) != 0) {
            // The icon by its resource number, which the system loads from the program.
            out.Word(0xFFFF);
            out.Word(kProgramIcon);
        } else {
            out.Text(captioned ? control.Text(language) : std::u16string_view());
        }
        out.Word(0);  // no creation data
    }
}

DialogEvents* EventsOf(HWND dialog) {
    return reinterpret_cast<DialogEvents*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        std::vector<Handle> controls;
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            controls.push_back(child);
        }
        SetUpThenFit(dialog,
                     [&] { reinterpret_cast<DialogEvents*>(lParam)->Created(dialog, controls); });
        return FALSE;  // the program has placed the focus
    }
    DialogEvents* events = EventsOf(dialog);
    if (events == nullptr) {
        return FALSE;
    }
    switch (message) {
        case WM_COMMAND:
            events->Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<Handle>(lParam));
            return TRUE;
        case WM_TIMER:
            events->Timer(wParam);
            return TRUE;
        case WM_SYSCOMMAND:
            if (events->SystemCommand(static_cast<unsigned>(wParam))) {
                SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
                return TRUE;
            }
            return FALSE;
        case WM_PAINT:
            events->Painted();
            return FALSE;
        case WM_SETCURSOR:
            if (WaitCursorShown()) {
                SetCursor(LoadCursorW(nullptr, kWaitCursor));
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
    TemplateWriter out;
    WriteTemplate(out, source, language);
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), out.Get(), static_cast<HWND>(owner),
                                DialogProc, reinterpret_cast<LPARAM>(&events));
    return static_cast<int>(result);
}

void EndDialog(Handle dialog, int result) {
    ::EndDialog(static_cast<HWND>(dialog), result);
    // A loop waiting for a message looks at its end again.
    PostMessageW(static_cast<HWND>(dialog), WM_NULL, 0, 0);
}

}  // namespace tavik::ui::native

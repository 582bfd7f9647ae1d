// The faces Wine and the systems offer for the templates' are a little wider than the ones
// the templates were drawn for: a label whose text does not fit takes the free room to its
// right, never below the template's width.
#include <windows.h>

#include <algorithm>
#include <string>

#include "framework/backends/win32/Native.h"

namespace tavik::ui::native {
namespace {

enum class Label { kNone, kStatic, kBox };

Label KindOf(HWND control) {
    wchar_t name[32] = {};
    ::GetClassNameW(control, name, 32);
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(control, GWL_STYLE));
    if (::lstrcmpiW(name, L"Static") == 0) {
        const DWORD type = style & SS_TYPEMASK;
        const bool plain = type == SS_LEFT || type == SS_LEFTNOWORDWRAP;
        const bool framed = (style & (WS_BORDER | SS_SUNKEN)) != 0 ||
                            (::GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_STATICEDGE) != 0;
        return plain && !framed ? Label::kStatic : Label::kNone;
    }
    if (::lstrcmpiW(name, L"Button") == 0) {
        switch (style & BS_TYPEMASK) {
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                return Label::kBox;
            default:
                return Label::kNone;
        }
    }
    return Label::kNone;
}

RECT PlaceIn(HWND dialog, HWND control) {
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// The widest the control may be: up to a pixel short of the next control beside it, or 4
// units from the dialog's edge.
int Room(HWND dialog, HWND control, const RECT& self) {
    RECT margin{0, 0, 4, 0};
    ::MapDialogRect(dialog, &margin);
    RECT client{};
    ::GetClientRect(dialog, &client);
    int limit = client.right - margin.right;
    for (HWND other = ::GetWindow(dialog, GW_CHILD); other != nullptr;
         other = ::GetWindow(other, GW_HWNDNEXT)) {
        if (other == control) {
            continue;
        }
        const RECT place = PlaceIn(dialog, other);
        const bool beside = place.top < self.bottom && self.top < place.bottom;
        if (beside && place.left > self.left) {
            limit = std::min<int>(limit, place.left - 1);
        }
    }
    return limit - self.left;
}

}  // namespace

void FitLabel(Handle handle) {
    const auto control = static_cast<HWND>(handle);
    const Label kind = KindOf(control);
    const HWND dialog = ::GetParent(control);
    if (kind == Label::kNone || dialog == nullptr) {
        return;
    }
    const RECT self = PlaceIn(dialog, control);
    // The template's width, kept with the control at its first fit.
    constexpr const wchar_t* kTemplateWidth = L"TavikTemplateWidth";
    if (::GetPropW(control, kTemplateWidth) == nullptr) {
        ::SetPropW(control, kTemplateWidth,
                   reinterpret_cast<HANDLE>(static_cast<INT_PTR>(self.right - self.left + 1)));
    }
    const int templateWidth =
        static_cast<int>(reinterpret_cast<INT_PTR>(::GetPropW(control, kTemplateWidth))) - 1;
    const int length = ::GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));

    const auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    HDC dc = ::GetDC(control);
    const HGDIOBJ old = ::SelectObject(dc, font);
    RECT needed{0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), length, &needed, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);

    // Statics of more than one line wrap instead.
    if (kind == Label::kStatic && self.bottom - self.top >= 2 * metrics.tmHeight) {
        return;
    }
    int wanted = needed.right - needed.left;
    if (kind == Label::kBox) {
        wanted += ::GetSystemMetrics(SM_CXMENUCHECK) + 4;
    }
    const int width =
        std::clamp(wanted, templateWidth, std::max(templateWidth, Room(dialog, control, self)));
    if (width != self.right - self.left) {
        ::SetWindowPos(control, nullptr, 0, 0, width, self.bottom - self.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace tavik::ui::native

// The faces Wine and the systems offer for the templates' are a little wider than the ones
// the templates were drawn for: a label whose text does not fit takes the free room to its
// right, and moves the controls beside it along when that is not enough; never below the
// template's width.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/backends/win32/Native.h"

namespace tavik::ui::win32::native {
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

// Text measured on one memory device context for a whole pass: a window's own context costs
// the system far more to hand out, once for every label, than the measuring itself.
class Measure {
  public:
    Measure() : dc_(::CreateCompatibleDC(nullptr)) {}
    ~Measure() {
        if (dc_ != nullptr) {
            ::SelectObject(dc_, original_);
            ::DeleteDC(dc_);
        }
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    // The context with the font selected; null when none could be had.
    HDC With(HFONT font) {
        if (dc_ != nullptr && font != selected_) {
            const HGDIOBJ old =
                ::SelectObject(dc_, font != nullptr ? font : ::GetStockObject(SYSTEM_FONT));
            if (original_ == nullptr) {
                original_ = old;
            }
            selected_ = font;
        }
        return dc_;
    }

  private:
    HDC dc_;
    HGDIOBJ original_ = nullptr;
    HFONT selected_ = nullptr;
};

// Where every control of a dialog is, looked up once for a whole pass: a label's room
// depends on all the others, and asking the system for each pair made the labels of the
// main dialog cost more than its controls.
struct Places {
    HWND dialog = nullptr;
    int right = 0;   // the widest any control may reach: 4 units short of the dialog's edge
    int bottom = 0;  // and the lowest
    std::vector<std::pair<HWND, RECT>> controls;
    Measure measure;

    explicit Places(HWND owner) : dialog(owner) {
        RECT margin{0, 0, 4, 4};
        ::MapDialogRect(dialog, &margin);
        RECT client{};
        ::GetClientRect(dialog, &client);
        right = client.right - margin.right;
        bottom = client.bottom - margin.bottom;
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            controls.emplace_back(child, PlaceIn(dialog, child));
        }
    }
    RECT& Of(HWND control) {
        for (auto& [window, place] : controls) {
            if (window == control) {
                return place;
            }
        }
        controls.emplace_back(control, PlaceIn(dialog, control));
        return controls.back().second;
    }
    // The tallest the control may be: up to a pixel short of the next control below it.
    int RoomBelow(HWND control, const RECT& self) const {
        int limit = bottom;
        for (const auto& [window, place] : controls) {
            const bool under = place.left < self.right && self.left < place.right;
            if (window != control && under && place.top >= self.bottom) {
                limit = std::min<int>(limit, place.top - 1);
            }
        }
        return limit - self.top;
    }
    // The widest the control may be: up to a pixel short of the next control beside it.
    int Room(HWND control, const RECT& self) const {
        int limit = right;
        for (const auto& [window, place] : controls) {
            const bool beside = place.top < self.bottom && self.top < place.bottom;
            if (window != control && beside && place.left > self.left) {
                limit = std::min<int>(limit, place.left - 1);
            }
        }
        return limit - self.left;
    }
    // Moves the controls beside the control to its right further right, by up to `wanted`
    // pixels, as far as the dialog's edge and the controls below and above them allow; the
    // pixels gained.
    int Push(HWND control, const RECT& self, int wanted) {
        const auto beside = [](const RECT& a, const RECT& b) {
            return a.top < b.bottom && b.top < a.bottom;
        };
        std::vector<std::size_t> pushed;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const RECT& place = controls[i].second;
            if (controls[i].first != control && beside(place, self) && place.left > self.left) {
                pushed.push_back(i);
            }
        }
        int shift = pushed.empty() ? 0 : wanted;
        for (const std::size_t i : pushed) {
            const RECT& moved = controls[i].second;
            shift = std::min<int>(shift, right - moved.right);
            for (std::size_t j = 0; j < controls.size(); ++j) {
                const RECT& other = controls[j].second;
                const bool stays = controls[j].first != control &&
                                   std::find(pushed.begin(), pushed.end(), j) == pushed.end();
                if (stays && beside(moved, other) && other.left >= moved.right) {
                    shift = std::min<int>(shift, other.left - 1 - moved.right);
                }
            }
        }
        if (shift <= 0) {
            return 0;
        }
        for (const std::size_t i : pushed) {
            RECT& moved = controls[i].second;
            ::OffsetRect(&moved, shift, 0);
            ::SetWindowPos(controls[i].first, nullptr, moved.left, moved.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return shift;
    }
};

// Dialogs whose program is still setting them up: their labels are fitted once, after it.
thread_local std::vector<HWND> settingUp;

struct SettingUp {
    explicit SettingUp(HWND dialog) { settingUp.push_back(dialog); }
    ~SettingUp() { settingUp.pop_back(); }
    SettingUp(const SettingUp&) = delete;
    SettingUp& operator=(const SettingUp&) = delete;
};

// The height of the text wrapped between words at that width, as a static draws it.
int WrappedHeight(HDC dc, const std::wstring& text, int width) {
    RECT wrapped{0, 0, width, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &wrapped,
                DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
    return wrapped.bottom - wrapped.top;
}

// A label moves other controls only while its dialog is first set up: a dialog on screen
// keeps its controls in place when the program changes a text.
void Fit(HWND control, Places& places, bool mayPush) {
    const Label kind = KindOf(control);
    if (kind == Label::kNone) {
        return;
    }
    RECT& self = places.Of(control);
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
    const HDC dc = places.measure.With(font);
    if (dc == nullptr) {
        return;
    }
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // A static of more than one line wraps between words; when its lines do not fit its
    // height so, it takes the width of the lines its text breaks itself.
    const bool lines = kind == Label::kStatic && self.bottom - self.top >= 2 * metrics.tmHeight;
    RECT needed{0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), length, &needed,
                DT_CALCRECT | DT_EXPANDTABS | (lines ? 0 : DT_SINGLELINE));

    if (lines && (WrappedHeight(dc, text, self.right - self.left) <= self.bottom - self.top ||
                  text.find(L'\n') == std::wstring::npos)) {
        return;
    }
    int wanted = needed.right - needed.left;
    if (kind == Label::kBox) {
        wanted += ::GetSystemMetrics(SM_CXMENUCHECK) + 4;
    }
    // Short of room beside it, the label moves what is beside it along, when the dialog
    // has room for that.
    int room = places.Room(control, self);
    if (wanted > room && mayPush) {
        room += places.Push(control, self, wanted - room);
    }
    const int width = std::clamp(wanted, templateWidth, std::max(templateWidth, room));
    int height = self.bottom - self.top;
    if (lines && mayPush) {
        // Lines still too many for its height: the free room below.
        const int tall = WrappedHeight(dc, text, width);
        height = std::clamp(tall, height, std::max(height, places.RoomBelow(control, self)));
    }
    if (width != self.right - self.left || height != self.bottom - self.top) {
        ::SetWindowPos(control, nullptr, 0, 0, width, height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        self.right = self.left + width;
        self.bottom = self.top + height;
    }
}

}  // namespace

void FitLabel(Handle handle) {
    const auto control = static_cast<HWND>(handle);
    const HWND dialog = ::GetParent(control);
    if (dialog == nullptr || KindOf(control) == Label::kNone ||
        std::find(settingUp.begin(), settingUp.end(), dialog) != settingUp.end()) {
        return;
    }
    Places places(dialog);
    Fit(control, places, false);
}

void SetUpThenFit(Handle dialog, const std::function<void()>& setUp) {
    const auto window = static_cast<HWND>(dialog);
    {
        const SettingUp guard(window);
        setUp();
    }
    Places places(window);
    for (std::size_t i = 0; i < places.controls.size(); ++i) {
        Fit(places.controls[i].first, places, true);
    }
}

}  // namespace tavik::ui::win32::native

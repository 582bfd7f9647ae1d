/*
 * Shows a DialogState as a native window and keeps the two in step. Toolkit events run through Act
 * into handlers that call the framework's functions on the state; changes made by the program come
 * back through the Refresh methods and CatchUp. Entry i of controls_ belongs to entry i of the
 * state's controls, and the focus is kept as such an index too. shownFocus_ and shownCloseBox_
 * hold what the toolkit was last told, so CatchUp acts only on a difference. Scripted actions
 * first check the widget through Usable and then operate it.
 */
#include "framework/backends/wx/DialogWindow.h"

#include <gtk/gtk.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdint>

#include "framework/Dialog.h"
#include "framework/backends/wx/Look.h"

namespace tavik::ui::wx {
namespace {

using framework::ActionRefused;
using framework::ControlState;
using framework::DialogState;
using resources::ControlKind;

// The close box comes only together with the system menu flag; the minimize box has a flag of its
// own.
long WindowStyle(const resources::DialogTemplate& source) {
    long style = wxCAPTION;
    if ((source.style & resources::kSystemMenu) != 0) {
        style |= wxSYSTEM_MENU | wxCLOSE_BOX;
    }
    if ((source.style & resources::kMinimizeBox) != 0) {
        style |= wxMINIMIZE_BOX;
    }
    return style;
}

std::string Name(int id) {
    return "control " + std::to_string(id);
}

// Dialog units to pixels: units * base / per, rounded.
int Pixels(int units, int base, int per) {
    // The product is taken in 64 bits so it cannot overflow before the division. Adding half of
    // per rounds to the nearest pixel: 50 units at base 7 and per 4 give (350 + 2) / 4 = 88, for
    // 87.5.
    return static_cast<int>((static_cast<std::int64_t>(units) * base + per / 2) / per);
}

}  // namespace

// Fires on the timer's own schedule but hands the tick to the program through the event
// queue, so the handler may open a modal window while the timer goes on; ticks that come
// while one waits are one tick, as WM_TIMER is.
class DialogWindow::Timer : public wxTimer {
  public:
    Timer(DialogWindow& owner, UINT_PTR id) : owner_(owner), id_(id) {}
    void Notify() override {
        if (!pending_) {
            pending_ = true;
            // The queued call carries the owner and the id, not this Timer, because RefreshTimer
            // or Detach may destroy the Timer before the call runs. TimerFired looks the id up
            // again.
            owner_.CallAfter([owner = &owner_, id = id_] { owner->TimerFired(id); });
        }
    }
    bool pending_ = false;

  private:
    DialogWindow& owner_;
    UINT_PTR id_;
};

DialogWindow::DialogWindow(WindowHost& backend, DialogState& state, wxWindow* parent)
    : ShownWindow(backend, state, parent, ToWx(state.caption), WindowStyle(state.Template())) {
    const resources::DialogTemplate& source = state.Template();
    const resources::Language language = state.Language();
    // Dialog units are the template font's, and the controls show it.
    const wxFont font = TemplateFont(source.FontFor(language), language);
    // SetOwnFont keeps wx from passing the font on to each child; the style rule of the next line
    // does that. Both precede the conversion below, which measures this font.
    SetOwnFont(font);
    SetChildrenFont(*this, font);
    // wx measures the font again on every conversion: once is enough, rounded as wx does.
    const wxPoint base = ConvertDialogToPixels(wxPoint(4, 8));
    // base is the pixel size of 4 by 8 dialog units, hence the two divisors. With a base of 7 by
    // 16, a control 40 units wide and 14 high becomes 70 by 28 pixels.
    const auto across = [&](int units) { return Pixels(units, base.x, 4); };
    const auto down = [&](int units) { return Pixels(units, base.y, 8); };
    const resources::DluSize size = source.Size(language);
    const wxSize whole(across(size.cx), down(size.cy));
    wxWindow& host = Host(whole);

    controls_.reserve(state.controls.size());
    std::vector<wxRect> places;
    for (std::size_t i = 0; i < state.controls.size(); ++i) {
        const ControlState& control = state.controls[i];
        const resources::DluRect place = control.source->Rect(language);
        places.emplace_back(across(place.x), down(place.y), across(place.cx), down(place.cy));
        controls_.push_back(MakeWidget(host, control, places.back(), base.y));
        // BindControl looks the widget up in controls_, so it has to follow the push_back.
        BindControl(i);
    }
    // A second pass, because the room beside one control depends on the places of all the others.
    // The limit is 4 dialog units short of the right edge.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        controls_[i]->GiveRoom(RoomToTheRight(places, i, across(size.cx - 4)));
    }
    // The state may hold timers from before the window existed; they start here.
    for (const auto& timer : state.timers) {
        RefreshTimer(timer.first);
    }
    // No desktop here shows a system menu; its commands come up on a right click.
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        if (event.GetEventObject() != this && event.GetEventObject() != scroller_) {
            event.Skip();  // an edit's own menu
            return;
        }
        Act([this] { OnSystemMenu(); });
    });
    if (parent != nullptr) {
        CentreOnParent();
    } else {
        CentreOnScreen();
    }
    // Comes last, since it may move the focus to any of the widgets made above.
    CatchUp();
}

// Defined here because destroying timers_ needs the complete Timer type, which the header only
// declares.
DialogWindow::~DialogWindow() = default;

wxWindow& DialogWindow::Host(const wxSize& whole) {
    // With large text a dialog may be larger than the screen's work area. It then shows
    // what fits and scrolls the rest, following the focus, so every control can be reached.
    // The caption and the window manager's frame need about three lines of text.
    const wxRect area = wxGetClientDisplayRect();
    // On a work area of 1280 by 720 with a character height of 20, the room is 1260 by 660. A
    // dialog of 1000 by 900 is then shown as 1000 by 660.
    const wxSize room(area.width - GetCharHeight(), area.height - 3 * GetCharHeight());
    if (whole.x <= room.x && whole.y <= room.y) {
        SetClientSize(whole);
        return *this;
    }
    const wxSize shown(std::min(whole.x, room.x), std::min(whole.y, room.y));
    SetClientSize(shown);
    auto* scroller = new wxScrolledWindow(this, wxID_ANY, wxPoint(0, 0), shown,
                                          wxVSCROLL | wxHSCROLL | wxTAB_TRAVERSAL);
    // The virtual size stays that of the whole dialog, so the controls keep their places from the
    // template and only the view moves.
    scroller->SetVirtualSize(whole);
    scroller->SetScrollRate(GetCharWidth(), GetCharHeight());
    scroller->DisableFocusFromKeyboard();  // only its controls take the focus
    scroller_ = scroller;
    // Not every widget reports its focus to wx (a combo box's inner button takes it).
    g_signal_connect_after(GetHandle(), "set-focus",
                           G_CALLBACK(+[](GtkWindow*, GtkWidget*, gpointer self) {
                               // Connected to run after the default handler, so the window already
                               // names the new focus widget when ShowFocused asks for it.
                               static_cast<DialogWindow*>(self)->ShowFocused();
                           }),
                           this);
    return *scroller;
}

DialogState& DialogWindow::State() const {
    return static_cast<DialogState&>(Model());
}

void DialogWindow::BindControl(std::size_t index) {
    ControlWidget& control = *controls_[index];
    wxWindow& widget = control.Widget();
    // The handlers capture the index, not a pointer. It stays valid because controls_ is filled in
    // the constructor and not changed afterwards.
    const auto clicked = [this, index](wxCommandEvent&) { Act([=, this] { OnClicked(index); }); };
    switch (control.Kind()) {
        case ControlKind::Button:
        case ControlKind::DefaultButton:
            widget.Bind(wxEVT_BUTTON, clicked);
            break;
        case ControlKind::Check:
            widget.Bind(wxEVT_CHECKBOX, clicked);
            break;
        case ControlKind::Radio:
            widget.Bind(wxEVT_RADIOBUTTON, clicked);
            break;
        case ControlKind::Edit:
            widget.Bind(wxEVT_TEXT, [this, index](wxCommandEvent&) {
                Act([=, this] { OnTextChanged(index); });
            });
            break;
        case ControlKind::Combo:
            widget.Bind(wxEVT_CHOICE,
                        [this, index](wxCommandEvent&) { Act([=, this] { OnSelected(index); }); });
            break;
        case ControlKind::Static:
        case ControlKind::List:
            break;
    }
    widget.Bind(wxEVT_SET_FOCUS, [this, index](wxFocusEvent& event) {
        // After Detach the state is not touched. Both values are set together, or the next CatchUp
        // would take the user's own move for a change by the program and set the focus again.
        if (!Detached()) {
            State().focus = static_cast<int>(index);
            shownFocus_ = static_cast<int>(index);
        }
        event.Skip();
    });
}

void DialogWindow::OnClicked(std::size_t index) {
    framework::Click(State(), State().controls[index].id);
}

void DialogWindow::OnTextChanged(std::size_t index) {
    const ControlState& control = State().controls[index];
    const std::u16string text = controls_[index]->Read().text;
    // A text event can also come from the program setting the text. The widget then agrees with
    // the state, and nothing is typed a second time.
    if (text != control.text) {
        framework::Type(State(), control.id, text);
    }
}

void DialogWindow::OnSelected(std::size_t index) {
    framework::Select(State(), State().controls[index].id, controls_[index]->Read().selection);
}

void DialogWindow::OnSystemMenu() {
    // A copy, because the popup runs an event loop in which the program may change the menu. The
    // window may also be detached meanwhile, so that is checked before the choice is used.
    const std::vector<framework::MenuItem> items = State().systemMenu;
    if (items.empty()) {
        return;
    }
    wxMenu menu;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].separator) {
            menu.AppendSeparator();
        } else {
            // The menu ids are positions counted from 1, separators included, not the command ids.
            // The third entry returns 3 and maps back to items[2]; a dismissed menu returns a
            // negative id, which the range check drops.
            menu.Append(static_cast<int>(i) + 1, ToWx(items[i].text));
        }
    }
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    if (chosen >= 1 && static_cast<std::size_t>(chosen) <= items.size() && !Detached()) {
        ChooseSystemCommand(items[static_cast<std::size_t>(chosen) - 1].id);
    }
}

void DialogWindow::TimerFired(UINT_PTR id) {
    // A tick may still be queued when its timer is removed; it ends here.
    const auto timer = timers_.find(id);
    if (timer == timers_.end()) {
        return;
    }
    // Cleared before the handler runs: if the handler opens a modal window, the next tick can be
    // queued and delivered while that window is open.
    timer->second->pending_ = false;
    Act([this, id] {
        DialogState& state = State();
        // The state has the last word: a dialog that has ended, or that no longer lists the timer,
        // gets no WM_TIMER.
        if (!state.Ended() && state.timers.contains(id)) {
            state.Owner().SendMessage(WM_TIMER, id, 0);
        }
    });
}

// An index outside the controls, such as -1, is ignored.
void DialogWindow::Refresh(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < controls_.size()) {
        controls_[static_cast<std::size_t>(index)]->Show(
            State().controls[static_cast<std::size_t>(index)]);
        // A control disabled under the focus: GTK drops the focus at once.
        CatchUp();
    }
}

void DialogWindow::ShowFocused() {
    auto* scroller = static_cast<wxScrolledWindow*>(scroller_);
    const int index = FocusedIndex();
    if (scroller == nullptr || index < 0) {
        return;
    }
    const wxRect place = controls_[static_cast<std::size_t>(index)]->Widget().GetRect();
    const wxSize client = scroller->GetClientSize();
    int unitX = 1;
    int unitY = 1;
    scroller->GetScrollPixelsPerUnit(&unitX, &unitY);
    int startX = 0;
    int startY = 0;
    scroller->GetViewStart(&startX, &startY);
    // The place is relative to what shows: scroll the least that shows it all.
    const auto scrolled = [](int start, int unit, int from, int length, int room) {
        // Offsets are in pixels, the result in scroll units. With start 2, unit 16 and room 200, a
        // control at -10 gives 22 and rounds down to 1. One at 190 with length 24 sticks out by
        // 14, which gives 46 and rounds up to 3. Rounding the other way would leave an edge
        // hidden.
        int offset = start * unit;
        if (from < 0) {
            offset += from;
            return std::max(0, offset / unit);
        }
        if (from + length > room) {
            offset += from + length - room;
            return (offset + unit - 1) / unit;
        }
        return start;
    };
    // The unit is 0 for a direction that does not scroll; max keeps the divisions above from
    // dividing by zero.
    scroller->Scroll(scrolled(startX, std::max(unitX, 1), place.x, place.width, client.x),
                     scrolled(startY, std::max(unitY, 1), place.y, place.height, client.y));
}

void DialogWindow::RefreshCaption() {
    SetTitle(ToWx(State().caption));
}

// Covers setting, changing and killing a timer, by comparing with the state's map. Erasing the
// entry destroys the wxTimer, which stops it.
void DialogWindow::RefreshTimer(UINT_PTR id) {
    const auto interval = State().timers.find(id);
    if (interval == State().timers.end()) {
        timers_.erase(id);
        return;
    }
    // An existing Timer is kept, and with it the mark that a tick is waiting; Start then restarts
    // it with the new interval.
    auto& timer = timers_[id];
    if (!timer) {
        timer = std::make_unique<Timer>(*this, id);
    }
    timer->Start(static_cast<int>(interval->second));
}

void DialogWindow::CatchUp() {
    const DialogState& state = State();
    if (state.focus != shownFocus_) {
        // Noted before SetFocus, so a nested CatchUp finds nothing left to do. A negative focus is
        // noted too but leaves the toolkit's focus where it is.
        shownFocus_ = state.focus;
        if (state.focus >= 0 && static_cast<std::size_t>(state.focus) < controls_.size()) {
            controls_[static_cast<std::size_t>(state.focus)]->Widget().SetFocus();
        }
    }
    const bool closeBox = state.HasCloseBox();
    if (closeBox != shownCloseBox_) {
        shownCloseBox_ = closeBox;
        // The hint the window manager draws the close box from; wx sets it again when the
        // window is realised, from what this keeps.
        EnableCloseButton(closeBox);
    }
}

void DialogWindow::Detach() {
    ShownWindow::Detach();
    // Stops all ticks; one already queued finds no entry in TimerFired and does nothing.
    timers_.clear();
}

ControlWidget* DialogWindow::Widget(int id) const {
    if (id == -1) {
        return nullptr;  // controls without an id cannot be told apart
    }
    // If two controls share an id, the first in template order is found.
    for (const auto& control : controls_) {
        if (control->Id() == id) {
            return control.get();
        }
    }
    return nullptr;
}

const ControlWidget* DialogWindow::Find(int id) const {
    return Widget(id);
}

// Returns a refusal, or nothing with widget set. The callers must not use widget after a refusal,
// as it is null for an unknown id.
ActionRefused DialogWindow::Usable(int id, ControlWidget*& widget) const {
    widget = Widget(id);
    if (widget == nullptr) {
        return "dialog " + std::to_string(State().TemplateId()) + " has no control " +
               std::to_string(id);
    }
    // Asks for the control's own state, not its parents': a control does not count as disabled
    // merely because the whole dialog is.
    if (!widget->Widget().IsThisEnabled()) {
        return Name(id) + " is disabled";
    }
    return std::nullopt;
}

ActionRefused DialogWindow::Click(int id) {
    ControlWidget* widget = nullptr;
    if (auto refused = Usable(id, widget)) {
        return refused;
    }
    if (!widget->Press()) {
        return Name(id) + " is not a button";
    }
    return std::nullopt;
}

ActionRefused DialogWindow::Type(int id, const std::u16string& text) {
    ControlWidget* widget = nullptr;
    if (auto refused = Usable(id, widget)) {
        return refused;
    }
    if (widget->Kind() != ControlKind::Edit) {
        return Name(id) + " is not an edit";
    }
    // The cast holds because the kind was checked just above, so that order must stay.
    if (!static_cast<wxTextCtrl&>(widget->Widget()).IsEditable()) {
        return Name(id) + " is read-only";
    }
    widget->Paste(text);
    return std::nullopt;
}

ActionRefused DialogWindow::Select(int id, int row) {
    ControlWidget* widget = nullptr;
    if (auto refused = Usable(id, widget)) {
        return refused;
    }
    if (widget->Kind() != ControlKind::Combo) {
        return Name(id) + " is not a combo box";
    }
    if (!widget->Choose(row)) {
        return Name(id) + " has no row " + std::to_string(row);
    }
    return std::nullopt;
}

ActionRefused DialogWindow::ChooseSystemCommand(UINT id) {
    return framework::ChooseSystemCommand(State(), id);
}

int DialogWindow::FocusedIndex() const {
    GtkWidget* focused = gtk_window_get_focus(GTK_WINDOW(GetHandle()));
    if (focused == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        GtkWidget* widget = controls_[i]->Widget().GetHandle();
        // The focus may sit on an inner part of a composite widget, so the ancestors count as
        // well.
        if (focused == widget || gtk_widget_is_ancestor(focused, widget)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

ActionRefused DialogWindow::PressKey(int key) {
    if (key == WXK_ESCAPE) {
        return framework::PressEscape(State());
    }
    // Enter goes to the focused push button. The toolkit does not report every move of
    // the focus (a combo box's inner button takes it), so ask it now.
    const int focused = FocusedIndex();
    // With no focused control found, the state keeps the focus it had, and PressEnter works from
    // that.
    if (focused >= 0) {
        State().focus = focused;
        shownFocus_ = focused;
    }
    return framework::PressEnter(State());
}

ActionRefused DialogWindow::CloseBox() {
    return framework::Close(State());
}

std::vector<ControlState> DialogWindow::ReadControls() const {
    std::vector<ControlState> controls;
    for (const auto& control : controls_) {
        controls.push_back(control->Read());
    }
    return controls;
}

}  // namespace tavik::ui::wx

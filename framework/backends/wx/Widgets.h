#pragma once

#include <wx/gdicmn.h>
#include <wx/window.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Window.h"

// One control of a dialog on screen: the wx widget made from its template, kept like the
// control's state, and read back as a person sees it.
namespace tavik::ui::wx {

class ControlWidget {
  public:
    ControlWidget(const framework::ControlState& state, wxWindow& widget);
    virtual ~ControlWidget() = default;
    ControlWidget(const ControlWidget&) = delete;
    ControlWidget& operator=(const ControlWidget&) = delete;

    // The widget a person uses; owned by its dialog.
    wxWindow& Widget() const { return widget_; }
    int Id() const { return id_; }
    resources::ControlKind Kind() const { return kind_; }

    // Shows what the state now holds.
    virtual void Show(const framework::ControlState& state);
    // What the widget shows, in the terms of a control's state.
    virtual framework::ControlState Read() const;

    // What the script commands do, the way the toolkit does it for a person. Each raises
    // the widget's own event; false when the control is not of that kind.
    // A click of a button, check box or radio button.
    virtual bool Press() { return false; }
    // An edit's whole text replaced as a paste does: cut at the limit, one change event.
    virtual bool Paste(const std::u16string& /*text*/) { return false; }
    // A combo box's row chosen; false also when there is no such row.
    virtual bool Choose(int /*row*/) { return false; }

    // How wide the widget may grow to show its whole text, in pixels; only one-line
    // labels, check boxes and radio buttons use it.
    virtual void GiveRoom(int /*width*/) {}

  protected:
    // Raises a command event of the widget, as the toolkit does.
    void Raise(wxEventType type, int value = 0);

    const int id_;
    const resources::ControlKind kind_;
    const unsigned style_;

  private:
    wxWindow& widget_;
};

// Makes the widget of a control at rect (pixels of the dialog's client area); a line of
// the dialog's text is lineHeight pixels high.
std::unique_ptr<ControlWidget> MakeWidget(wxWindow& dialog, const framework::ControlState& state,
                                          const wxRect& rect, int lineHeight);

// Pixels from the left of places[index] to a pixel short of the nearest control beside it
// on its right, or to edge.
int RoomToTheRight(const std::vector<wxRect>& places, std::size_t index, int edge);

}  // namespace tavik::ui::wx

/*
 * Makes the wx widget for each kind of dialog control and keeps it in step with the control's
 * state. MakeWidget picks the class, creates the widget and shows the state once; later Show calls
 * write to the widget only what has changed, and Read builds a state back from what the widget
 * holds. Press, Paste and Choose change the widget through setters that send no event and then
 * raise one themselves, so a handler sees the new value and hears of it once. Widths are settled
 * separately: RoomToTheRight measures the free space, and GiveRoom lets a label grow into it.
 */
#include "framework/backends/wx/Widgets.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataview.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/UserActions.h"
#include "framework/backends/wx/Look.h"

namespace tavik::ui::wx {
namespace {

using framework::ControlState;
using resources::ControlKind;

// With wxID_ANY wx gives the widget an id of its own, while ControlWidget keeps the -1 and Read
// reports that.
int WxId(int id) {
    return id == -1 ? wxID_ANY : id;
}

// A label longer than its button is cut with an ellipsis. GTK would otherwise ask for more
// room than the template gives and complain when it does not get it.
void EllipsizeLabel(wxWindow& control) {
    // GTK keeps a button's label as the child of the button. A handle without such a child, or
    // with a child that is no label, is left as it is.
    GtkWidget* child =
        GTK_IS_BIN(control.GetHandle()) ? gtk_bin_get_child(GTK_BIN(control.GetHandle())) : nullptr;
    if (child != nullptr && GTK_IS_LABEL(child)) {
        gtk_label_set_ellipsize(GTK_LABEL(child), PANGO_ELLIPSIZE_END);
    }
}

// Buttons, check boxes and statics: their text is their label, & marking the mnemonic.
// The faces here are a little wider than the ones the templates were drawn for: a label
// given room grows into it as far as its text needs, never below the template's width.
template <class Control>
class LabelWidget : public ControlWidget {
  public:
    // The width at creation is remembered as the lower bound for Fit, since the control's current
    // width changes as it grows.
    LabelWidget(const ControlState& state, Control& control)
        : ControlWidget(state, control), control_(control), width_(control.GetSize().x) {}

    void Show(const ControlState& state) override {
        ControlWidget::Show(state);
        const wxString label = ToWx(state.text);
        if (control_.GetLabel() != label) {
            control_.SetLabel(label);
            Fit();
        }
    }
    ControlState Read() const override {
        ControlState state = ControlWidget::Read();
        state.text = FromWx(control_.GetLabel());
        return state;
    }
    void GiveRoom(int width) override {
        // Kept, so that Show can fit the control again when its text changes later.
        room_ = width;
        Fit();
    }

  protected:
    Control& control_;

  private:
    void Fit() {
        // Without GiveRoom the room is 0 and the size stays alone. The test also keeps the bounds
        // of the clamp below in order, as its lower one must not exceed the upper.
        if (room_ <= width_) {
            return;
        }
        control_.InvalidateBestSize();  // a new text keeps the old one's otherwise
        // With a template width of 60 and room for 100, a text that needs 80 gets 80, one that
        // needs 130 gets 100, and one that needs 40 gets 60. A shorter text thus also takes the
        // control back towards its template width.
        const int wanted = std::clamp(control_.GetBestSize().x, width_, room_);
        if (wanted != control_.GetSize().x) {
            control_.SetSize(wxSize(wanted, control_.GetSize().y));
        }
    }

    const int width_;  // the template's
    int room_ = 0;
};

class ButtonWidget : public LabelWidget<wxButton> {
  public:
    ButtonWidget(wxWindow& dialog, const ControlState& state, const wxRect& rect)
        : LabelWidget(state, *new wxButton(&dialog, WxId(state.id), ToWx(state.text),
                                           rect.GetPosition(), rect.GetSize())) {
        if (state.kind == ControlKind::DefaultButton) {
            control_.SetDefault();
        }
        EllipsizeLabel(control_);
    }
    bool Press() override {
        Raise(wxEVT_BUTTON);
        return true;
    }
    void GiveRoom(int /*width*/) override {}  // a button keeps its size
};

class CheckWidget : public LabelWidget<wxCheckBox> {
  public:
    CheckWidget(wxWindow& dialog, const ControlState& state, const wxRect& rect)
        : LabelWidget(state, *new wxCheckBox(&dialog, WxId(state.id), ToWx(state.text),
                                             rect.GetPosition(), rect.GetSize())) {
        EllipsizeLabel(control_);
    }
    void Show(const ControlState& state) override {
        LabelWidget::Show(state);
        // SetValue raises no event, so showing the program's state does not come back to the
        // program as a click.
        if (control_.GetValue() != state.checked) {
            control_.SetValue(state.checked);
        }
    }
    ControlState Read() const override {
        ControlState state = LabelWidget::Read();
        state.checked = control_.GetValue();
        return state;
    }
    bool Press() override {
        // The box is toggled before the event goes out, because a handler may ask the widget for
        // its value; the event carries the same value as 1 or 0.
        control_.SetValue(!control_.GetValue());
        Raise(wxEVT_CHECKBOX, control_.GetValue() ? 1 : 0);
        return true;
    }
};

// GTK keeps one button of a radio group checked, while the program may check none and
// decides itself which buttons form a group. So each radio button is a group of its own
// with a hidden partner that holds the check when the button does not.
class RadioWidget : public LabelWidget<wxRadioButton> {
  public:
    RadioWidget(wxWindow& dialog, const ControlState& state, const wxRect& rect)
        : LabelWidget(state, *new wxRadioButton(&dialog, WxId(state.id), ToWx(state.text),
                                                rect.GetPosition(), rect.GetSize(), wxRB_GROUP)),
          partner_(*new wxRadioButton(&dialog, wxID_ANY, wxEmptyString, rect.GetPosition())) {
        // Hidden, the partner still belongs to the group, which is all that is needed of it.
        partner_.Hide();
        EllipsizeLabel(control_);
    }
    void Show(const ControlState& state) override {
        LabelWidget::Show(state);
        // A button is cleared by checking its partner, as GTK does not let the checked button of a
        // group simply be unchecked.
        if (control_.GetValue() != state.checked) {
            (state.checked ? control_ : partner_).SetValue(true);
        }
    }
    ControlState Read() const override {
        ControlState state = LabelWidget::Read();
        state.checked = control_.GetValue();
        return state;
    }
    bool Press() override {
        // Unlike a check box this does not toggle: a second press leaves the button checked and
        // raises the event again.
        control_.SetValue(true);
        Raise(wxEVT_RADIOBUTTON, 1);
        return true;
    }

  private:
    wxRadioButton& partner_;  // created after the button, so it joins the button's group
};

class StaticWidget : public LabelWidget<wxStaticText> {
  public:
    StaticWidget(wxWindow& dialog, const ControlState& state, const wxRect& rect, int lineHeight)
        : LabelWidget(state, *new wxStaticText(&dialog, WxId(state.id), ToWx(state.text),
                                               rect.GetPosition(), rect.GetSize(), Style(state))) {
        // Lines wrap between words inside the control as they do on Windows (between kana
        // too: each is a word to the line breaker); a word too long is cut off. A control
        // one line high does not wrap, which spares GTK measuring its height for each
        // width. The text starts at its top.
        GtkLabel* label = GTK_LABEL(control_.GetHandle());
        const bool centred = (state.style & resources::kCentred) != 0;
        const bool lines = rect.height >= 2 * lineHeight;
        gtk_label_set_line_wrap(label, lines ? TRUE : FALSE);
        gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD);
        gtk_label_set_justify(label, centred ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_LEFT);
        gtk_label_set_xalign(label, centred ? 0.5f : 0.0f);
        gtk_label_set_yalign(label, 0.0f);
        // Only a plain one-line text at the left may grow. A wider control would move the middle
        // of a centred text, and a border would show the new width.
        grows_ = !lines && !centred && (state.style & resources::kBorder) == 0;
    }
    void GiveRoom(int width) override {
        if (grows_) {
            LabelWidget::GiveRoom(width);
        }
    }

  private:
    static long Style(const ControlState& state) {
        // Without this flag a new label would resize the control to its text and override the
        // width that Fit has chosen.
        long style = wxST_NO_AUTORESIZE;
        style |=
            (state.style & resources::kCentred) != 0 ? wxALIGN_CENTRE_HORIZONTAL : wxALIGN_LEFT;
        if ((state.style & resources::kBorder) != 0) {
            style |= wxBORDER_SUNKEN;
        }
        return style;
    }

    bool grows_ = false;
};

// The program's icon in place of a text, as large as the template's place for it.
class IconWidget : public ControlWidget {
  public:
    // The icon is square and takes the shorter side: a place of 40 by 32 gets an icon of 32. The
    // state's text is not shown, and Show only follows the enabled state.
    IconWidget(wxWindow& dialog, const ControlState& state, const wxRect& rect)
        : ControlWidget(state, *new wxStaticBitmap(&dialog, WxId(state.id),
                                                   ProgramIcon(std::min(rect.width, rect.height)),
                                                   rect.GetPosition(), rect.GetSize())) {}
};

class EditWidget : public ControlWidget {
  public:
    EditWidget(wxWindow& dialog, const ControlState& state, const wxRect& rect)
        : ControlWidget(state, *new wxTextCtrl(&dialog, WxId(state.id), ToWx(state.text),
                                               rect.GetPosition(), rect.GetSize(), Style(state))),
          edit_(static_cast<wxTextCtrl&>(Widget())),
          digitsOnly_((state.style & resources::kDigitsOnly) != 0),
          limit_(state.limit) {
        // Typing and pasting are checked before the text changes, so a refused character never
        // appears in the field.
        edit_.Bind(wxEVT_CHAR, &EditWidget::OnChar, this);
        edit_.Bind(wxEVT_TEXT_PASTE, &EditWidget::OnPaste, this);
    }

    void Show(const ControlState& state) override {
        ControlWidget::Show(state);
        // The program may change the limit while the dialog is open; the handlers below read it at
        // each key or paste.
        limit_ = state.limit;
        // Setting an equal text again would disturb the caret and selection of someone typing.
        // ChangeValue, unlike SetValue, sends no change event, so the program's own text is not
        // reported back to it.
        if (FromWx(edit_.GetValue()) != state.text) {
            edit_.ChangeValue(ToWx(state.text));
        }
    }
    ControlState Read() const override {
        ControlState state = ControlWidget::Read();
        state.text = FromWx(edit_.GetValue());
        return state;
    }
    bool Paste(const std::u16string& text) override {
        // ChangeValue is silent, so the Raise below is the one change event. The whole text is
        // replaced here, whatever is selected.
        edit_.ChangeValue(ToWx(text.substr(0, framework::CutAt(text, limit_))));
        Raise(wxEVT_TEXT);
        return true;
    }

  private:
    static long Style(const ControlState& state) {
        long style = 0;
        if ((state.style & resources::kPassword) != 0) {
            style |= wxTE_PASSWORD;
        }
        if ((state.style & resources::kReadOnly) != 0) {
            style |= wxTE_READONLY;
        }
        return style;
    }

    // Room for `adding` more UTF-16 units in place of the selection.
    bool HasRoom(std::size_t adding) const {
        // A limit of zero or less means no limit.
        if (limit_ <= 0) {
            return true;
        }
        long from = 0;
        long to = 0;
        edit_.GetSelection(&from, &to);
        // The sizes are taken after FromWx because the limit counts UTF-16 units, while a wxString
        // may count a character beyond 0xFFFF as one.
        const std::u16string text = FromWx(edit_.GetValue());
        const std::u16string selected = FromWx(edit_.GetRange(from, to));
        // With a limit of 5, the text "abcde" and two characters selected, one more gives 5 - 2 +
        // 1 = 4 and fits; with nothing selected it gives 6 and does not.
        return text.size() - selected.size() + adding <= static_cast<std::size_t>(limit_);
    }

    void OnChar(wxKeyEvent& event) {
        const wxChar key = event.GetUnicodeKey();
        // Backspace (8), Tab (9), Delete (127) and shortcuts with Ctrl or Alt pass here, so they
        // work even in a full field or one for digits only.
        if (key == WXK_NONE || key < 32 || key == 127 || event.ControlDown() || event.AltDown()) {
            event.Skip();  // not a character that types
            return;
        }
        const bool digit = key >= '0' && key <= '9';
        // A character beyond 0xFFFF takes a surrogate pair, hence two units.
        if ((digitsOnly_ && !digit) || !HasRoom(key > 0xFFFF ? 2 : 1)) {
            wxBell();
            // Returning without Skip swallows the character.
            return;
        }
        event.Skip();
    }

    // A paste is cut to what still fits; a paste is not filtered for digits.
    void OnPaste(wxClipboardTextEvent& event) {
        // With no limit there is nothing to cut, and the toolkit does its own paste.
        if (limit_ <= 0) {
            event.Skip();
            return;
        }
        wxString pasted;
        // If the clipboard cannot be opened or holds no text, pasted stays empty and the bell
        // below answers. An opened clipboard is closed again whether or not it gave any data.
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) {
                pasted = data.GetText();
            }
            wxTheClipboard->Close();
        }
        long from = 0;
        long to = 0;
        edit_.GetSelection(&from, &to);
        // What stays once the selection is replaced: 6 units with 2 selected keep 4, and a limit
        // of 10 then leaves room for 6.
        const std::size_t kept =
            FromWx(edit_.GetValue()).size() - FromWx(edit_.GetRange(from, to)).size();
        // Signed on purpose: the program can set a text longer than the limit, and the room is
        // then negative rather than a huge unsigned number.
        const int room = limit_ - static_cast<int>(kept);
        const std::u16string text = FromWx(pasted);
        if (room <= 0 || text.empty()) {
            wxBell();
            return;
        }
        // The cut text goes in at the selection. The event is not skipped, so the toolkit does not
        // paste the full clipboard as well.
        edit_.WriteText(ToWx(text.substr(0, framework::CutAt(text, room))));
    }

    wxTextCtrl& edit_;
    bool digitsOnly_;
    // The most UTF-16 units that typing or pasting may leave in the field.
    int limit_;
};

// A drop-down list: the field is as high as the toolkit makes it; the template's height is
// that of the open list.
class ComboWidget : public ControlWidget {
  public:
    ComboWidget(wxWindow& dialog, const ControlState& state, const wxRect& rect)
        : ControlWidget(state, *new wxChoice(&dialog, WxId(state.id), rect.GetPosition(),
                                             wxSize(rect.width, -1))),
          choice_(static_cast<wxChoice&>(Widget())) {}

    void Show(const ControlState& state) override {
        ControlWidget::Show(state);
        std::vector<std::u16string> rows;
        for (const framework::ComboItem& item : state.items) {
            rows.push_back(item.text);
        }
        // The rows are compared with the copy last shown, and the list is refilled only when they
        // differ.
        if (rows != rows_) {
            rows_ = std::move(rows);
            choice_.Clear();
            for (const std::u16string& row : rows_) {
                choice_.Append(ToWx(row));
            }
        }
        // This comes after the rows, because Clear drops the selection and a row must exist before
        // it can be selected. SetSelection sends no event.
        if (choice_.GetSelection() != state.selection) {
            choice_.SetSelection(state.selection);
        }
    }
    ControlState Read() const override {
        ControlState state = ControlWidget::Read();
        for (unsigned row = 0; row < choice_.GetCount(); ++row) {
            // The widget holds only the texts, so the item's second value is read back as 0.
            state.items.push_back({FromWx(choice_.GetString(row)), 0});
        }
        state.selection = choice_.GetSelection();
        return state;
    }
    bool Choose(int row) override {
        // A script may ask for any row; one outside the list is refused before the widget or the
        // program sees it.
        if (row < 0 || row >= static_cast<int>(choice_.GetCount())) {
            return false;
        }
        choice_.SetSelection(row);
        Raise(wxEVT_CHOICE, row);
        return true;
    }

  private:
    wxChoice& choice_;
    std::vector<std::u16string> rows_;
};

// A report list: GTK's own tree view, which starts much faster than wx's drawn list.
class ListWidget : public ControlWidget {
  public:
    ListWidget(wxWindow& dialog, const ControlState& state, const wxRect& rect)
        : ControlWidget(state, *new wxDataViewListCtrl(&dialog, WxId(state.id), rect.GetPosition(),
                                                       rect.GetSize(), Style(state))),
          list_(static_cast<wxDataViewListCtrl&>(Widget())),
          rect_(rect) {
        // A report list has no type-ahead: GTK's search box would cover the buttons.
        gtk_tree_view_set_enable_search(GTK_TREE_VIEW(list_.GtkGetTreeView()), FALSE);
    }

    void Show(const ControlState& state) override {
        ControlWidget::Show(state);
        // On the first call an empty state equals the empty copies, so shown_ is needed too:
        // without it a list with no columns would return here and never get the single column
        // added below.
        if (shown_ && state.columns == columns_ && state.rows == rows_) {
            return;
        }
        const wxWindowUpdateLocker frozen(&list_);  // one layout for all the changes
        if (!shown_ || state.columns != columns_) {
            shown_ = true;
            columns_ = state.columns;
            // The items go along with the columns, so the copy is emptied as well. Otherwise
            // unchanged rows would compare equal below and the list would stay empty.
            rows_.clear();
            list_.DeleteAllItems();
            list_.ClearColumns();
            for (const framework::ListColumn& column : columns_) {
                // A negative width asks for a column as wide as its content; others are taken as
                // pixels.
                list_.AppendTextColumn(ToWx(column.heading), wxDATAVIEW_CELL_INERT,
                                       column.width < 0 ? wxCOL_WIDTH_AUTOSIZE : column.width,
                                       Alignment(column.format));
            }
            if (columns_.empty()) {
                // Rows without columns show their first texts, as a list view does.
                list_.AppendTextColumn(wxString(), wxDATAVIEW_CELL_INERT, rect_.width);
            }
        }
        if (state.rows != rows_) {
            rows_ = state.rows;
            list_.DeleteAllItems();
            for (const auto& cells : rows_) {
                wxVector<wxVariant> row;
                // wx needs one value for each column, however many cells the row has. With three
                // columns, a row of two cells gets an empty third, and the last of four cells is
                // left out. Without columns there is the one added above, hence at least 1.
                for (std::size_t c = 0; c < std::max<std::size_t>(columns_.size(), 1); ++c) {
                    row.push_back(c < cells.size() ? ToWx(cells[c]) : wxString());
                }
                list_.AppendItem(row);
            }
        }
    }
    ControlState Read() const override {
        ControlState state = ControlWidget::Read();
        // The columns are counted on the widget, so a state without columns reads back as one
        // column with an empty heading.
        const unsigned columns = list_.GetColumnCount();
        for (unsigned c = 0; c < columns; ++c) {
            state.columns.push_back({FromWx(list_.GetColumn(c)->GetTitle())});
        }
        for (int r = 0; r < list_.GetItemCount(); ++r) {
            std::vector<std::u16string> cells;
            for (unsigned c = 0; c < columns; ++c) {
                cells.push_back(FromWx(list_.GetTextValue(static_cast<unsigned>(r), c)));
            }
            state.rows.push_back(std::move(cells));
        }
        return state;
    }

  private:
    static long Style(const ControlState& state) {
        long style = wxDV_SINGLE | wxDV_ROW_LINES;
        style |= (state.style & resources::kBorder) != 0 ? wxBORDER_SUNKEN : wxBORDER_NONE;
        return style;
    }
    static wxAlignment Alignment(int format) {
        switch (format) {
            case LVCFMT_RIGHT:
                return wxALIGN_RIGHT;
            case LVCFMT_CENTER:
                return wxALIGN_CENTER;
            default:
                return wxALIGN_LEFT;
        }
    }
    wxDataViewListCtrl& list_;
    wxRect rect_;
    bool shown_ = false;
    std::vector<framework::ListColumn> columns_;
    std::vector<std::vector<std::u16string>> rows_;
};

}  // namespace

// Nothing here deletes the widget: wx destroys a child window with its parent, so this object must
// not be used after the dialog is gone.
ControlWidget::ControlWidget(const ControlState& state, wxWindow& widget)
    : id_(state.id), kind_(state.kind), style_(state.style), widget_(widget) {}

void ControlWidget::Show(const ControlState& state) {
    // IsThisEnabled looks at the widget's own flag. IsEnabled would also be false while the dialog
    // around it is disabled, and the control's state would then be misread.
    if (widget_.IsThisEnabled() != state.enabled) {
        widget_.Enable(state.enabled);
    }
}

ControlState ControlWidget::Read() const {
    ControlState state;
    state.id = id_;
    state.kind = kind_;
    state.style = style_;
    state.enabled = widget_.IsThisEnabled();
    return state;
}

void ControlWidget::Raise(wxEventType type, int value) {
    // The id and the object let a handler bound on the dialog tell which control it was. Command
    // events travel up to the parent, and the handlers have run by the time this returns.
    wxCommandEvent event(type, widget_.GetId());
    event.SetEventObject(&widget_);
    event.SetInt(value);
    widget_.HandleWindowEvent(event);
}

std::unique_ptr<ControlWidget> MakeWidget(wxWindow& dialog, const ControlState& state,
                                          const wxRect& rect, int lineHeight) {
    // Each kind has to make a widget in the switch, since made is used after it without a test for
    // null.
    std::unique_ptr<ControlWidget> made;
    switch (state.kind) {
        case ControlKind::Button:
        case ControlKind::DefaultButton:
            made = std::make_unique<ButtonWidget>(dialog, state, rect);
            break;
        case ControlKind::Check:
            made = std::make_unique<CheckWidget>(dialog, state, rect);
            break;
        case ControlKind::Radio:
            made = std::make_unique<RadioWidget>(dialog, state, rect);
            break;
        case ControlKind::Edit:
            made = std::make_unique<EditWidget>(dialog, state, rect);
            break;
        case ControlKind::Static:
            // An icon is a static control too; only its style bit tells it from a text.
            if ((state.style & resources::kIcon) != 0) {
                made = std::make_unique<IconWidget>(dialog, state, rect);
            } else {
                made = std::make_unique<StaticWidget>(dialog, state, rect, lineHeight);
            }
            break;
        case ControlKind::Combo:
            made = std::make_unique<ComboWidget>(dialog, state, rect);
            break;
        case ControlKind::List:
            made = std::make_unique<ListWidget>(dialog, state, rect);
            break;
    }
    // This takes the control out of the Tab order only; a click can still focus it. A state with
    // no source keeps the toolkit's default.
    if (state.source != nullptr && !state.source->HasTabStop()) {
        made->Widget().DisableFocusFromKeyboard();
    }
    // The constructors pass on little more than the text, so this first Show brings in the enabled
    // state, checks, rows and selection. It is called on the finished object, so that the derived
    // class's Show runs.
    made->Show(state);
    return made;
}

int RoomToTheRight(const std::vector<wxRect>& places, std::size_t index, int edge) {
    const wxRect& self = places[index];
    int limit = edge;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const wxRect& other = places[i];
        // Two controls are beside each other when their vertical spans overlap. A control at y 10
        // with height 10 ends at 20, so one that starts at 20 lies below it and does not count.
        const bool beside = other.y < self.y + self.height && self.y < other.y + other.height;
        // A control that starts at the same x or further left does not limit the room.
        if (i != index && beside && other.x > self.x) {
            // For a control at x 10 with neighbours at 80 and 120 the limit becomes 79 and the
            // room 69; with no neighbour and an edge of 200 the room is 190.
            limit = std::min(limit, other.x - 1);
        }
    }
    // When a neighbour overlaps the control, or the edge lies inside it, this is less than the
    // control's width, or even negative. Fit then leaves the size alone.
    return limit - self.x;
}

}  // namespace tavik::ui::wx

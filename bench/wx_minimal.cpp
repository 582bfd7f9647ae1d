// The least a wxWidgets program does to show one dialog: the baseline that TavikApp's
// start-up is measured against. It closes the dialog once it has been painted, as the
// program under test does in the benchmark. With --template ID it shows the controls of
// TavikApp's dialog template ID instead, as plain widgets of the kinds TavikApp shows them
// with: a like-for-like baseline for that dialog.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resources/TemplateRegistry.h"

namespace {

using tavik::resources::ControlKind;
using tavik::resources::DialogTemplate;

wxString Wx(std::u16string_view text) {
    return wxString(std::wstring(text.begin(), text.end()));
}

void AddPasswordControls(wxDialog& dialog) {
    new wxStaticText(&dialog, wxID_ANY, "Password:", dialog.ConvertDialogToPixels(wxPoint(7, 9)));
    new wxTextCtrl(&dialog, wxID_ANY, "", dialog.ConvertDialogToPixels(wxPoint(50, 7)),
                   dialog.ConvertDialogToPixels(wxSize(140, 14)), wxTE_PASSWORD);
    new wxButton(&dialog, wxID_OK, "OK", dialog.ConvertDialogToPixels(wxPoint(85, 30)),
                 dialog.ConvertDialogToPixels(wxSize(50, 14)));
    new wxButton(&dialog, wxID_CANCEL, "Cancel", dialog.ConvertDialogToPixels(wxPoint(140, 30)),
                 dialog.ConvertDialogToPixels(wxSize(50, 14)));
    dialog.SetClientSize(dialog.ConvertDialogToPixels(wxSize(197, 51)));
}

void AddTemplateControls(wxDialog& dialog, const DialogTemplate& source) {
    for (const auto& control : source.controls) {
        const wxPoint at = dialog.ConvertDialogToPixels(wxPoint(control.rect.x, control.rect.y));
        const wxSize size = dialog.ConvertDialogToPixels(wxSize(control.rect.cx, control.rect.cy));
        const wxString text = Wx(control.text);
        switch (control.kind) {
            case ControlKind::Button:
            case ControlKind::DefaultButton:
                new wxButton(&dialog, wxID_ANY, text, at, size);
                break;
            case ControlKind::Check:
                new wxCheckBox(&dialog, wxID_ANY, text, at, size);
                break;
            case ControlKind::Radio:
                new wxRadioButton(&dialog, wxID_ANY, text, at, size);
                break;
            case ControlKind::Edit:
                new wxTextCtrl(&dialog, wxID_ANY, text, at, size);
                break;
            case ControlKind::Static:
                new wxStaticText(&dialog, wxID_ANY, text, at, size);
                break;
            case ControlKind::Combo:
                new wxChoice(&dialog, wxID_ANY, at, wxSize(size.x, -1));
                break;
            case ControlKind::List:
                new wxDataViewListCtrl(&dialog, wxID_ANY, at, size);
                break;
        }
    }
    dialog.SetClientSize(dialog.ConvertDialogToPixels(wxSize(source.size.cx, source.size.cy)));
}

void ShowOneDialog(const DialogTemplate* source) {
    wxDialog dialog(nullptr, wxID_ANY, source != nullptr ? Wx(source->caption) : "TavikApp",
                    wxDefaultPosition, wxDefaultSize);
    if (source != nullptr) {
        AddTemplateControls(dialog, *source);
    } else {
        AddPasswordControls(dialog);
    }

    bool painted = false;
    dialog.Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        wxPaintDC dc(&dialog);
        if (!painted) {
            painted = true;
            dialog.CallAfter([&] { dialog.EndModal(wxID_CANCEL); });
        }
    });
    dialog.ShowModal();
}

}  // namespace

int main(int argc, char** argv) {
    const DialogTemplate* source = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--template") == 0) {
        source = tavik::resources::FindTemplate(std::atoi(argv[2]));
        if (source == nullptr) {
            std::fputs("wx_minimal: no such template\n", stderr);
            return 1;
        }
    }
    wxApp::SetInstance(new wxApp);  // owned and deleted by wxEntryCleanup
    wxLog::EnableLogging(false);
    if (!wxEntryStart(argc, argv)) {
        std::fputs("wx_minimal: cannot open the display\n", stderr);
        return 1;
    }
    ShowOneDialog(source);
    wxEntryCleanup();
    return 0;
}

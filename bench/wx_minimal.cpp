// The least a wxWidgets program does to show one dialog: the baseline that TavikApp's
// start-up is measured against. It closes the dialog once it has been painted, as the
// program under test does in the benchmark.
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include <cstdio>

namespace {

void ShowOneDialog() {
    wxDialog dialog(nullptr, wxID_ANY, "TavikApp", wxDefaultPosition, wxDefaultSize);
    new wxStaticText(&dialog, wxID_ANY, "Password:", dialog.ConvertDialogToPixels(wxPoint(7, 9)));
    new wxTextCtrl(&dialog, wxID_ANY, "", dialog.ConvertDialogToPixels(wxPoint(50, 7)),
                   dialog.ConvertDialogToPixels(wxSize(140, 14)), wxTE_PASSWORD);
    new wxButton(&dialog, wxID_OK, "OK", dialog.ConvertDialogToPixels(wxPoint(85, 30)),
                 dialog.ConvertDialogToPixels(wxSize(50, 14)));
    new wxButton(&dialog, wxID_CANCEL, "Cancel", dialog.ConvertDialogToPixels(wxPoint(140, 30)),
                 dialog.ConvertDialogToPixels(wxSize(50, 14)));
    dialog.SetClientSize(dialog.ConvertDialogToPixels(wxSize(197, 51)));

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
    wxApp::SetInstance(new wxApp);  // owned and deleted by wxEntryCleanup
    wxLog::EnableLogging(false);
    if (!wxEntryStart(argc, argv)) {
        std::fputs("wx_minimal: cannot open the display\n", stderr);
        return 1;
    }
    ShowOneDialog();
    wxEntryCleanup();
    return 0;
}

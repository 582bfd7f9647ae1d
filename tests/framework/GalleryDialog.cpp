/*
 * Turns a dialog template into a dialog whose report lists look as they do in the program: the
 * constructor makes one list object per list control, the data exchange ties each to its control,
 * and the initialisation fills them all alike.
 */
#include "GalleryDialog.h"

#include "TestDialog.h"
#include "resources/TemplateRegistry.h"

using tavik::resources::ControlKind;
using tavik::resources::DialogTemplate;

std::vector<int> GalleryTemplateIds() {
    // Registration happens once per process, so asking for the ids again adds no second template.
    RegisterTestTemplate();
    std::vector<int> ids{static_cast<int>(kTestTemplate)};
    for (const DialogTemplate* source : tavik::resources::BuiltInTemplates()) {
        ids.push_back(source->id);
    }
    return ids;
}

GalleryDialog::GalleryDialog(const DialogTemplate& source) : CDialog(static_cast<UINT>(source.id)) {
    for (const auto& control : source.controls) {
        if (control.kind == ControlKind::List) {
            // Held by pointer, so each list object keeps its address while the vector grows.
            lists_.emplace_back(control.id, std::make_unique<CListCtrl>());
        }
    }
}

void GalleryDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (auto& [id, list] : lists_) {
        DDX_Control(pDX, id, *list);
    }
}

bool GalleryDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    for (auto& [id, list] : lists_) {
        list->InsertColumn(0, kHeadings[0], LVCFMT_CENTER, 70);
        list->InsertColumn(1, kHeadings[1], LVCFMT_LEFT, 100);
        list->InsertColumn(2, kHeadings[2], LVCFMT_RIGHT, 100);
        // The row has to exist before SetItemText can fill columns 1 and 2; InsertItem itself sets
        // column 0.
        list->InsertItem(0, u"Disk1");
        list->SetItemText(0, 1, u"Free area");
        list->SetItemText(0, 2, u"All sectors");
    }
    return true;
}

bool GrowsToItsText(tavik::resources::ControlKind kind) {
    using tavik::resources::ControlKind;
    return kind == ControlKind::Static || kind == ControlKind::Check || kind == ControlKind::Radio;
}

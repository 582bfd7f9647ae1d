#pragma once
// What the galleries of the real windows show: every template, each as a dialog whose report
// lists have the main dialog's headings and a row, as the program gives them.

#include <memory>
#include <utility>
#include <vector>

#include "framework/Controls.h"
#include "framework/Dialog.h"
#include "resources/DialogTemplate.h"

// The ids of every built-in template, after the framework's own test template, which covers
// every kind of control.
std::vector<int> GalleryTemplateIds();

// The kinds whose text may widen them into free room beside them: the real windows' faces
// are a little wider than the templates' own.
bool GrowsToItsText(tavik::resources::ControlKind kind);

// Whether two places in dialog units share any point.
template <class Rect>
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

class GalleryDialog : public CDialog {
  public:
    explicit GalleryDialog(const tavik::resources::DialogTemplate& source);

    static constexpr const char16_t* kHeadings[] = {u"Disk", u"Type", u"Capacity"};

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;

  private:
    std::vector<std::pair<int, std::unique_ptr<CListCtrl>>> lists_;
};

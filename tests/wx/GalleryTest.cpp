// Every dialog template in both languages, on screen: each control is the widget its kind
// asks for, with the template's text and state, at the place its dialog units give in the
// template's font. The pictures stay in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "GalleryDialog.h"
#include "Probe.h"
#include "WxSession.h"
#include "framework/Controls.h"
#include "framework/Dialog.h"
#include "framework/Ui.h"
#include "resources/TemplateRegistry.h"
#include "text/Utf.h"

namespace {

using tavik::resources::ControlKind;
using tavik::resources::DialogTemplate;
using tavik::resources::Language;
namespace probe = tavik::wx::probe;
using ::Overlap;  // the template's places; the overload below takes the shown ones

// One run of the test: a dialog template paired with a language. It has to share a namespace with
// PrintTo, because GoogleTest finds that function through the type of its argument.
struct GalleryCase {
    int templateId = 0;
    Language language = Language::English;
};

// GoogleTest calls this for the parameter of a failed case; without it the failure would show the
// struct's raw bytes.
void PrintTo(const GalleryCase& c, std::ostream* out) {
    *out << "template " << c.templateId
         << (c.language == Language::Japanese ? " in Japanese" : " in English");
}

// Each template id gives two neighbouring cases, English and then Japanese, so three ids make six
// tests.
std::vector<GalleryCase> AllCases() {
    std::vector<GalleryCase> cases;
    for (const int id : GalleryTemplateIds()) {
        cases.push_back({id, Language::English});
        cases.push_back({id, Language::Japanese});
    }
    return cases;
}

// GoogleTest takes only letters, digits and underscores here and wants each name once, so id and
// language both go in: template 102 in Japanese becomes Template102_ja. The test also names its
// picture by this, passing index 0, which is not read.
std::string CaseName(const testing::TestParamInfo<GalleryCase>& info) {
    return "Template" + std::to_string(info.param.templateId) +
           (info.param.language == Language::Japanese ? "_ja" : "_en");
}

// Both button kinds share one class; the test tells them apart by the shown control's
// defaultButton. A static with the icon style does not come here, since the test picks its class
// beforehand.
const char* WidgetClass(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::DefaultButton:
            return "wxButton";
        case ControlKind::Check:
            return "wxCheckBox";
        case ControlKind::Radio:
            return "wxRadioButton";
        case ControlKind::Edit:
            return "wxTextCtrl";
        case ControlKind::Static:
            return "wxStaticText";
        case ControlKind::Combo:
            return "wxChoice";
        case ControlKind::List:
            return "wxDataViewListCtrl";
    }
    return "";
}

// Dialog units to pixels as Windows rounds them: units * base / 4 across, / 8 down.
int Pixels(int units, int base, int per) {
    // Adding half the divisor makes the integer division round to the nearest pixel, halves
    // upwards: 7 units at base 6 across are 42 / 4 = 10.5, and (42 + 2) / 4 gives 11.
    return (units * base + per / 2) / per;
}

// Strict comparisons let edges touch: a control at x 0 with width 10 and one at x 10 do not
// overlap, as 10 < 10 is false.
bool Overlap(const probe::ShownControl& a, const probe::ShownControl& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class Gallery : public testing::TestWithParam<GalleryCase> {};

TEST_P(Gallery, EveryControlInItsPlace) {
    const GalleryCase& c = GetParam();
    // The locale carries the case's language to the program, so it is set before the Ui and the
    // dialog are made.
    setenv("LC_ALL", c.language == Language::Japanese ? "ja_JP.UTF-8" : "en_US.UTF-8", 1);
    const DialogTemplate& source = *tavik::resources::FindTemplate(c.templateId);
    const std::filesystem::path picture =
        std::filesystem::path(TAVIK_GALLERY_DIR) / (CaseName({c, 0}) + ".png");
    std::filesystem::create_directories(picture.parent_path());
    // A picture left by an earlier run would let the signature check at the end pass even if
    // nothing were saved now.
    std::filesystem::remove(picture);

    tavik::framework::Ui ui(Backend());
    // GTK says on standard error when the widgets do not fit what they are given.
    testing::internal::CaptureStderr();
    GalleryDialog dialog(source);
    // A lambda of its own because a failed ASSERT returns from the function it stands in: here it
    // leaves only the check, and the caller still gets to EndDialog. Placed straight in the
    // callback, it would skip that call and leave DoModal waiting.
    const auto check = [&](tavik::framework::Window& window) {
        const auto shown = probe::InspectDialog(Backend(), window);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->caption, source.Caption(c.language));
        EXPECT_TRUE(shown->hasIcon);
        const auto font = source.FontFor(c.language);
        EXPECT_EQ(shown->fontPoints, font.points);
        // Only the Japanese face is fixed by name. In both languages each control below must still
        // have the same face as the dialog.
        if (c.language == Language::Japanese) {
            EXPECT_EQ(shown->fontFace, "IPAPGothic");
        }
        const auto size = source.Size(c.language);
        // The base units come from the dialog as shown, so the expected pixels follow the font
        // really in use and no pixel size is written down here.
        EXPECT_EQ(shown->clientWidth, Pixels(size.cx, shown->unitX, 4));
        EXPECT_EQ(shown->clientHeight, Pixels(size.cy, shown->unitY, 8));

        // The loops below use one index for both lists, so a difference in length has to stop the
        // check here.
        ASSERT_EQ(shown->controls.size(), source.controls.size());
        std::vector<int> templateOrder;
        for (std::size_t i = 0; i < source.controls.size(); ++i) {
            const auto& expected = source.controls[i];
            const probe::ShownControl& control = shown->controls[i];
            SCOPED_TRACE("control " + std::to_string(expected.id) + " (#" + std::to_string(i) +
                         ")");
            templateOrder.push_back(static_cast<int>(i));
            EXPECT_EQ(control.shown.id, expected.id);
            // The about box's icon is a picture, the program's own.
            EXPECT_EQ(control.widgetClass, (expected.style & tavik::resources::kIcon) != 0
                                               ? "wxStaticBitmap"
                                               : WidgetClass(expected.kind));
            EXPECT_TRUE(control.visible);
            // A combo box and a list show rows, not a caption, so their text is not compared with
            // the template's.
            if (expected.kind != ControlKind::Combo && expected.kind != ControlKind::List) {
                EXPECT_EQ(control.shown.text, expected.Text(c.language));
            }
            EXPECT_EQ(control.shown.enabled, (expected.style & tavik::resources::kDisabled) == 0);
            EXPECT_FALSE(control.shown.checked);
            EXPECT_EQ(control.masked, (expected.style & tavik::resources::kPassword) != 0);
            EXPECT_EQ(control.defaultButton, expected.kind == ControlKind::DefaultButton);
            EXPECT_EQ(control.fontFace, shown->fontFace);
            EXPECT_EQ(control.fontPoints, font.points);
            if (expected.kind != ControlKind::Static) {
                EXPECT_EQ(control.tabStop, expected.HasTabStop());
            }
            EXPECT_FALSE(control.textCut) << "text not all shown";
            const auto place = expected.Rect(c.language);
            EXPECT_EQ(control.x, Pixels(place.x, shown->unitX, 4));
            EXPECT_EQ(control.y, Pixels(place.y, shown->unitY, 8));
            // These kinds may be wider than the template says but not narrower: 60 units at base 7
            // ask for at least 105 pixels.
            if (GrowsToItsText(expected.kind)) {
                EXPECT_GE(control.width, Pixels(place.cx, shown->unitX, 4));
            } else {
                EXPECT_EQ(control.width, Pixels(place.cx, shown->unitX, 4));
            }
            if (expected.kind != ControlKind::Combo) {  // the field; the list drops below
                EXPECT_EQ(control.height, Pixels(place.cy, shown->unitY, 8));
            }
        }
        EXPECT_EQ(shown->widgetOrder, templateOrder) << "tab order";
        // A label that took room to show its text covers no control the template keeps
        // apart from it.
        for (std::size_t i = 0; i < source.controls.size(); ++i) {
            // Starting after i takes each pair once. Pairs that already overlap in the template
            // are left out, as they may overlap on screen too.
            for (std::size_t j = i + 1; j < source.controls.size(); ++j) {
                if (!Overlap(source.controls[i].Rect(c.language),
                             source.controls[j].Rect(c.language))) {
                    EXPECT_FALSE(Overlap(shown->controls[i], shown->controls[j]))
                        << "controls " << source.controls[i].id << " (#" << i << ") and "
                        << source.controls[j].id << " (#" << j << ")";
                }
            }
        }
        // A false result is the good one. The file must be written before the lists are compared,
        // since PictureAgainstScreen reads it.
        EXPECT_FALSE(probe::SavePicture(Backend(), window, picture.string()));
        // The picture shows what the screen shows, the lists' headings too.
        for (const auto& expected : source.controls) {
            if (expected.kind != ControlKind::List) {
                continue;
            }
            SCOPED_TRACE("list " + std::to_string(expected.id));
            const auto& list = shown->controls[static_cast<std::size_t>(
                static_cast<tavik::framework::DialogState&>(window).IndexOf(expected.id))];
            ASSERT_EQ(list.shown.columns.size(), 3u);
            for (std::size_t column = 0; column < 3; ++column) {
                EXPECT_EQ(list.shown.columns[column].heading, GalleryDialog::kHeadings[column]);
            }
            const auto compared =
                probe::PictureAgainstScreen(Backend(), window, expected.id, picture.string());
            ASSERT_TRUE(compared);
            // At most one pixel in a thousand may differ, so 50 in an area of 50,000.
            EXPECT_LE(compared->first, compared->second / 1000)
                << compared->first << " of " << compared->second << " pixels differ";
        }
    };
    // Registered before DoModal, which blocks until the dialog ends; the callback runs while the
    // dialog is up. Settling first lets the widgets reach their final places before they are
    // measured.
    WhenShown([&](tavik::framework::Window& window) {
        probe::Settle();
        check(window);
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Taken only after DoModal, so that complaints made while the dialog was built, shown and
    // closed are all in it.
    const std::string complaints = testing::internal::GetCapturedStderr();
    EXPECT_EQ(complaints.find("CRITICAL"), std::string::npos) << complaints;
    EXPECT_EQ(complaints.find("WARNING"), std::string::npos) << complaints;

    std::ifstream file(picture, std::ios::binary);
    // A PNG file starts with a byte that is not a letter, then the letters PNG, hence the offset
    // of 1. If the file is absent or too short, the zeroed buffer holds no such letters and the
    // check fails.
    char signature[8] = {};
    file.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << picture;
}

INSTANTIATE_TEST_SUITE_P(Templates, Gallery, testing::ValuesIn(AllCases()), CaseName);

}  // namespace

// Every dialog template as the system shows it, in the language of this process (ctest runs
// the gallery once in English and once in Japanese): each control of the system's class,
// with the template's id, text and state, in the place and size its dialog units give, its
// text shown whole. The pictures stay in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GalleryDialog.h"
#include "Probe.h"
#include "Win32Session.h"
#include "framework/Ui.h"
#include "framework/backends/win32/Native.h"
#include "resources/Language.h"
#include "resources/TemplateRegistry.h"
#include "text/Utf.h"

namespace {

using tavik::resources::ControlKind;
using tavik::resources::DialogTemplate;
using tavik::resources::Language;
namespace probe = tavik::win32::probe;

std::string CaseName(const testing::TestParamInfo<int>& info) {
    return "Template" + std::to_string(info.param);
}

const char* SystemClass(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::DefaultButton:
        case ControlKind::Check:
        case ControlKind::Radio:
            return "Button";
        case ControlKind::Edit:
            return "Edit";
        case ControlKind::Static:
            return "Static";
        case ControlKind::Combo:
            return "ComboBox";
        case ControlKind::List:
            return "SysListView32";
    }
    return "";
}

// Labels whose template leaves them less room than their text needs in the faces Wine
// offers, even after taking the free room beside them: the main dialog's remaining-time
// label stops at the check box it names (126 units in English, 147 in Japanese), where
// Tahoma and IPAPGothic need more. Kept here so that the gallery says when that changes.
bool TooLongForItsRoom(int templateId, std::size_t index) {
    return templateId == 102 && index == 31;
}

class Gallery : public testing::TestWithParam<int> {};

TEST_P(Gallery, EveryControlInItsPlace) {
    const Language language = tavik::resources::CurrentLanguage();
    const DialogTemplate& source = *tavik::resources::FindTemplate(GetParam());
    const std::filesystem::path picture =
        std::filesystem::path(TAVIK_GALLERY_DIR) /
        ("Template" + std::to_string(source.id) +
         (language == Language::Japanese ? "_ja.png" : "_en.png"));
    std::filesystem::create_directories(picture.parent_path());
    std::filesystem::remove(picture);

    tavik::framework::Ui ui(Backend());
    GalleryDialog dialog(source);
    const auto check = [&](tavik::framework::Window& window) {
        const auto handle = reinterpret_cast<probe::Handle>(Backend().HandleOf(window));
        ASSERT_NE(handle, 0u);
        const probe::Dialog shown = probe::Inspect(handle);
        EXPECT_EQ(shown.caption, source.Caption(language));
        const auto font = source.FontFor(language);
        EXPECT_EQ(shown.fontFace, font.face);
        const auto size = source.Size(language);
        ASSERT_TRUE(shown.units);
        EXPECT_EQ(shown.units->cx, size.cx);
        EXPECT_EQ(shown.units->cy, size.cy);

        ASSERT_EQ(shown.controls.size(), source.controls.size()) << "tab order";
        for (std::size_t i = 0; i < source.controls.size(); ++i) {
            const auto& expected = source.controls[i];
            const probe::Control& control = shown.controls[i];
            SCOPED_TRACE("control " + std::to_string(expected.id) + " (#" + std::to_string(i) +
                         ") " + tavik::text::ToUtf8(expected.Text(language)));
            EXPECT_EQ(control.id, expected.id);
            EXPECT_EQ(control.className, SystemClass(expected.kind));
            EXPECT_TRUE(control.visible);
            // An icon's text names its resource, which this test program does not carry (the
            // programs' own about box shows it: tests/win32/MainDialogWindowTest.cpp).
            const bool icon = (expected.style & tavik::resources::kIcon) != 0;
            if (expected.kind != ControlKind::Combo && expected.kind != ControlKind::List &&
                !icon) {
                EXPECT_EQ(control.text, expected.Text(language));
            }
            EXPECT_EQ(control.enabled, (expected.style & tavik::resources::kDisabled) == 0);
            EXPECT_FALSE(control.checked);
            EXPECT_EQ(control.password, (expected.style & tavik::resources::kPassword) != 0);
            EXPECT_EQ(control.number, (expected.style & tavik::resources::kDigitsOnly) != 0);
            EXPECT_EQ(control.defaultButton, expected.kind == ControlKind::DefaultButton);
            EXPECT_EQ(control.tabStop, expected.HasTabStop());
            EXPECT_EQ(control.group, (expected.style & tavik::resources::kGroup) != 0);
            const auto place = expected.Rect(language);
            ASSERT_TRUE(control.units);
            EXPECT_EQ(control.units->x, place.x);
            EXPECT_EQ(control.units->y, place.y);
            if (GrowsToItsText(expected.kind)) {
                EXPECT_GE(control.units->cx, place.cx);
            } else {
                EXPECT_EQ(control.units->cx, place.cx);
            }
            if (expected.kind != ControlKind::Combo) {  // the field; the list drops below
                EXPECT_EQ(control.units->cy, place.cy);
            }
            EXPECT_EQ(control.textWhole, !TooLongForItsRoom(source.id, i)) << "text shown whole";
        }
        // A label that took room to show its text covers no control the template keeps
        // apart from it.
        for (std::size_t i = 0; i < source.controls.size(); ++i) {
            for (std::size_t j = i + 1; j < source.controls.size(); ++j) {
                if (!Overlap(source.controls[i].Rect(language),
                             source.controls[j].Rect(language))) {
                    EXPECT_FALSE(Overlap(*shown.controls[i].units, *shown.controls[j].units))
                        << "controls " << source.controls[i].id << " (#" << i << ") and "
                        << source.controls[j].id << " (#" << j << ")";
                }
            }
        }
        const auto failed =
            tavik::ui::native::SavePicture(Backend().HandleOf(window), picture.u16string());
        EXPECT_FALSE(failed.has_value()) << (failed ? failed->c_str() : "");
    };
    tavik::framework::Ui::Current().Queue().Post([&] {
        check(*tavik::framework::Ui::Current().Top());
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    std::ifstream file(picture, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << picture;
}

INSTANTIATE_TEST_SUITE_P(Templates, Gallery, testing::ValuesIn(GalleryTemplateIds()), CaseName);

}  // namespace

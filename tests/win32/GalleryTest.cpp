// Every dialog template as the system shows it, in English and, started in Japanese, in
// Japanese: each control of the system's class, with the template's id, text and state, in
// the place and size its dialog units give, its text shown whole in the face the system
// draws the dialog's font in. The pictures stay in the build folder, each checked for the
// dialog it shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "GalleryDialog.h"
#include "Picture.h"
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
namespace picture = tavik::win32::picture;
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

// Whether a label left of the control on its row grew past where the template ends it: only
// then may the control have been moved along, to its right.
bool PushedByALabel(const DialogTemplate& source, Language language,
                    const std::vector<probe::Control>& shown, std::size_t index) {
    const auto place = source.controls[index].Rect(language);
    for (std::size_t i = 0; i < source.controls.size(); ++i) {
        const auto label = source.controls[i].Rect(language);
        const auto& grown = *shown[i].units;
        const bool beside = label.y < place.y + place.cy && place.y < label.y + label.cy;
        if (i != index && beside && label.x < place.x && GrowsToItsText(source.controls[i].kind) &&
            grown.cx > label.cx) {
            return true;
        }
    }
    return false;
}

class Gallery : public testing::TestWithParam<int> {};

// The cases named Japanese run in a process started in Japanese.
bool StartedInJapanese() {
    const std::string_view suite = testing::UnitTest::GetInstance()->current_test_suite()->name();
    return suite.find("Japanese") != std::string_view::npos;
}

// What the picture of a dialog must show: the dialog's own background around its controls,
// and something drawn in the place of each control that shows anything.
void ExpectPictureOf(const std::filesystem::path& file, const probe::Dialog& shown,
                     const DialogTemplate& source, Language language) {
    const std::optional<picture::Picture> saved = picture::ReadPng(file);
    ASSERT_TRUE(saved) << file << " is not a picture the program writes";
    EXPECT_EQ(saved->width, shown.clientWidth);
    EXPECT_EQ(saved->height, shown.clientHeight);
    const picture::Colour background = saved->Commonest();
    EXPECT_EQ(saved->At(0, 0), background) << "the dialog's margin";
    EXPECT_GT(saved->CountOtherThan(background, {0, 0, saved->width, saved->height}), 0)
        << "a picture of one colour";
    for (std::size_t i = 0; i < source.controls.size(); ++i) {
        const auto& expected = source.controls[i];
        if (expected.kind == ControlKind::Static && expected.Text(language).empty()) {
            continue;  // shows nothing until the program fills it
        }
        EXPECT_GT(saved->CountOtherThan(background, shown.controls[i].pixels), 0)
            << "nothing drawn where control " << expected.id << " (#" << i << ") is";
    }
}

TEST_P(Gallery, EveryControlInItsPlace) {
    const Language language = tavik::resources::CurrentLanguage();
    ASSERT_EQ(language, StartedInJapanese() ? Language::Japanese : Language::English)
        << "the language of the locale the case started in";
    const DialogTemplate& source = *tavik::resources::FindTemplate(GetParam());
    const std::filesystem::path file = std::filesystem::path(TAVIK_GALLERY_DIR) /
                                       ("Template" + std::to_string(source.id) +
                                        (language == Language::Japanese ? "_ja.png" : "_en.png"));
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::remove(file);

    tavik::framework::Ui ui(Backend());
    GalleryDialog dialog(source);
    const auto check = [&](tavik::framework::Window& window) {
        const auto handle = reinterpret_cast<probe::Handle>(Backend().HandleOf(window));
        ASSERT_NE(handle, 0u);
        const probe::Dialog shown = probe::Inspect(handle);
        EXPECT_EQ(shown.caption, source.Caption(language));
        const auto font = source.FontFor(language);
        EXPECT_EQ(shown.fontFace, font.face);
        // The faces the templates were drawn for: "MS Shell Dlg" is Wine's own Tahoma, in
        // Japanese "MS UI Gothic", as Windows has them; Tahoma 8 points makes units of 6x13
        // pixels at 96 DPI.
        EXPECT_EQ(shown.drawnFace, language == Language::Japanese ? u"MS UI Gothic" : u"Tahoma");
        if (language == Language::English && font.points == 8) {
            EXPECT_EQ(shown.baseUnitX, 6);
            EXPECT_EQ(shown.baseUnitY, 13);
        }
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
            if (expected.kind == ControlKind::List) {  // the program's pixels, at 96 DPI
                EXPECT_EQ(probe::ColumnWidths(control.window), std::vector<int>({70, 100, 100}));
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
            if (control.units->x != place.x) {
                EXPECT_GT(control.units->x, place.x);
                EXPECT_TRUE(PushedByALabel(source, language, shown.controls, i))
                    << "moved from " << place.x << " to " << control.units->x;
            }
            if (control.units->x != place.x || control.units->cx != place.cx) {
                EXPECT_LE(control.units->x + control.units->cx, size.cx - 4) << "inside the dialog";
            }
            if (expected.kind == ControlKind::Static && control.units->cy != place.cy) {
                EXPECT_LE(control.units->y + control.units->cy, size.cy - 4) << "inside the dialog";
            }
            EXPECT_EQ(control.units->y, place.y);
            if (GrowsToItsText(expected.kind)) {
                EXPECT_GE(control.units->cx, place.cx);
            } else {
                EXPECT_EQ(control.units->cx, place.cx);
            }
            if (expected.kind == ControlKind::Static) {  // more lines take the room below
                EXPECT_GE(control.units->cy, place.cy);
            } else if (expected.kind != ControlKind::Combo) {  // the list drops below
                EXPECT_EQ(control.units->cy, place.cy);
            }
            EXPECT_EQ(control.textWhole, true) << "text shown whole";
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
            tavik::ui::win32::native::SavePicture(Backend().HandleOf(window), file.u16string());
        ASSERT_FALSE(failed.has_value()) << *failed;
        ExpectPictureOf(file, shown, source, language);
    };
    // The dialog is looked at once it is on screen, as a person first sees it: a picture
    // of a dialog the system has not shown yet is black.
    std::thread person([&] {
        const bool found = probe::FindDialog(probe::ThisProcess()).has_value();
        tavik::framework::Ui::Current().Queue().Post([&, found] {
            if (found) {
                check(*tavik::framework::Ui::Current().Top());
            } else {
                ADD_FAILURE() << "the dialog never came on screen";
            }
            dialog.EndDialog(IDCANCEL);
        });
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    person.join();
}

// The faces Windows draws its dialogs and their caption buttons in are Wine's own, not
// others with other widths and glyphs.
TEST(Faces, TheDialogsFacesAreWines) {
    EXPECT_EQ(probe::FaceDrawnFor(u"Tahoma"), u"Tahoma");
    EXPECT_EQ(probe::FaceDrawnFor(u"Marlett"), u"Marlett");
}

INSTANTIATE_TEST_SUITE_P(Templates, Gallery, testing::ValuesIn(GalleryTemplateIds()), CaseName);
INSTANTIATE_TEST_SUITE_P(Japanese, Gallery, testing::ValuesIn(GalleryTemplateIds()), CaseName);

}  // namespace

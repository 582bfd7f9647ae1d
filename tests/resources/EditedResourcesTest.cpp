// A program whose resources were changed after the build shows what they now say.
#include <gtest/gtest.h>

#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "resources/TemplateRegistry.h"

using namespace tavik::resources;

TEST(EditedResources, AnEditedDialogShowsItsTextsAndPlaces) {
    const DialogTemplate* shown = FindTemplate(IDD_SETTING);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Caption(Language::English), u"Installing");
    EXPECT_EQ(shown->Size(Language::English), (DluSize{200, 31}));
    ASSERT_EQ(shown->controls.size(), 1u);
    EXPECT_EQ(shown->controls[0].id, IDC_MESSAGE);
    EXPECT_EQ(shown->controls[0].Text(Language::English), u"Installing the tool");
    EXPECT_EQ(shown->controls[0].Rect(Language::English), (DluRect{10, 9, 180, 8}));
    // No Japanese dialog 140: a Japanese interface falls back to the English one.
    EXPECT_EQ(shown->Caption(Language::Japanese), u"Installing");
    EXPECT_EQ(shown->controls[0].Text(Language::Japanese), u"Installing the tool");
}

TEST(EditedResources, ADialogWithOtherControlsIsNotTaken) {
    const DialogTemplate* shown = FindTemplate(IDD_UNLOCKING);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->caption, u"Dialog");
    EXPECT_EQ(shown->controls.size(), 3u);
}

TEST(EditedResources, AnEditedStringShowsInItsLanguageAndTheRestAsBuilt) {
    EXPECT_EQ(LoadString(IDS_TOTAL, Language::Japanese), u"全容量 %uMB");
    EXPECT_EQ(LoadString(IDS_TOTAL, Language::English), u"TOTAL %uMB");
    EXPECT_EQ(LoadString(IDS_FREE, Language::Japanese), u"空き容量 %uMB");
    EXPECT_EQ(LoadString(205, Language::Japanese), u"");
    EXPECT_THROW(LoadPattern(205), MissingString);
}

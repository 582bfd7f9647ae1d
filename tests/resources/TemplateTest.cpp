/*
 * Checks the dialog templates and the registry that finds them by id. The first test walks the
 * built-in set, and the others add a template or swap the whole set. The registry is shared by the
 * process, so a test that swaps the set has to put it back before it ends.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/TemplateRegistry.h"

using namespace tavik::resources;

// Every built-in template: a caption in both languages, ids used once, texts in both
// languages or in neither, at most one default button.
TEST(Templates, BuiltInTemplatesAreWellFormed) {
    std::set<int> dialogIds;
    for (const DialogTemplate* t : BuiltInTemplates()) {
        SCOPED_TRACE("template " + std::to_string(t->id));
        EXPECT_TRUE(dialogIds.insert(t->id).second);
        EXPECT_FALSE(t->caption.empty());
        EXPECT_FALSE(t->captionJa.empty());
        EXPECT_GT(t->size.cx, 0);
        std::set<int> controlIds;
        int defaults = 0;
        for (const ControlTemplate& c : t->controls) {
            if (c.id != -1) {
                EXPECT_TRUE(controlIds.insert(c.id).second) << "control " << c.id;
            }
            // Passes when both texts are empty or both are filled; a text in one language alone
            // fails.
            EXPECT_EQ(c.text.empty(), c.textJa.empty()) << "control " << c.id;
            defaults += c.kind == ControlKind::DefaultButton ? 1 : 0;
        }
        EXPECT_LE(defaults, 1);
        EXPECT_EQ(FindTemplate(t->id), t);
    }
}

TEST(Templates, RegisteredTemplateIsFoundOnceAndNotTwice) {
    // Static because the registry hands back this very address, so the object must outlive the
    // call. The id has to be unused, as the first look-up expects nothing.
    static const DialogTemplate extra{.id = 9100, .caption = u"Extra", .captionJa = u"追加"};
    EXPECT_EQ(FindTemplate(9100), nullptr);
    RegisterTemplate(extra);
    EXPECT_EQ(FindTemplate(9100), &extra);
    EXPECT_THROW(RegisterTemplate(extra), std::logic_error);
}

TEST(Templates, AProgramsOwnTemplatesTakeThePlaceOfTavikAppsOnes) {
    static const DialogTemplate own{.id = 102, .caption = u"Own", .captionJa = u"独自"};
    static const DialogTemplate* const kOwn[] = {&own};
    const DialogTemplate* tavikApps = FindTemplate(102);
    ASSERT_NE(tavikApps, nullptr);
    UseProgramTemplates(kOwn);
    EXPECT_EQ(FindTemplate(102), &own);
    // The new set replaces the old one instead of being merged with it: 131 is not in kOwn, so it
    // is not found.
    EXPECT_EQ(FindTemplate(131), nullptr);
    UseProgramTemplates(BuiltInTemplates());
    EXPECT_EQ(FindTemplate(102), tavikApps);
}

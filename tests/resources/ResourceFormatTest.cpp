#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "resources/ResourceFormat.h"
#include "resources/ResourceIds.h"
#include "resources/TemplateRegistry.h"

using namespace tavik::resources;

namespace {

constexpr Language kLanguages[] = {Language::English, Language::Japanese};

std::string Name(Language language) {
    return language == Language::Japanese ? "Japanese" : "English";
}

}  // namespace

// What the build compiles into a program reads back as the template it came from: the
// dialog the program runs from it is the one it would build itself.
TEST(ResourceFormat, EveryTemplateReadsBackAsItself) {
    for (const DialogTemplate* t : BuiltInTemplates()) {
        for (const Language language : kLanguages) {
            SCOPED_TRACE("template " + std::to_string(t->id) + " " + Name(language));
            const std::vector<std::uint8_t> resource = DialogResource(*t, language);
            EditedTemplate edited(*t);
            ASSERT_TRUE(edited.Take(resource, language));
            EXPECT_EQ(DialogResource(edited.Dialog(), language), resource);
            EXPECT_EQ(edited.Dialog().Caption(language), t->Caption(language));
            for (std::size_t i = 0; i < t->controls.size(); ++i) {
                EXPECT_EQ(edited.Dialog().controls[i].Rect(language),
                          t->controls[i].Rect(language));
            }
        }
    }
}

// A translator's changes show in that language only.
TEST(ResourceFormat, ATranslatedResourceGivesItsTextsInItsLanguage) {
    const DialogTemplate& base = *FindTemplate(IDD_SETTING);
    DialogTemplate translated = base;
    translated.captionJa = u"インストール";
    translated.controls[0].textJa = u"ツールを書き込んでいます";
    translated.controls[0].rectJa = DluRect{10, 9, 166, 8};
    translated.sizeJa = DluSize{200, 31};
    EditedTemplate edited(base);
    ASSERT_TRUE(edited.Take(DialogResource(translated, Language::Japanese), Language::Japanese));
    const DialogTemplate& shown = edited.Dialog();
    EXPECT_EQ(shown.Caption(Language::Japanese), u"インストール");
    EXPECT_EQ(shown.controls[0].Text(Language::Japanese), u"ツールを書き込んでいます");
    EXPECT_EQ(shown.controls[0].Rect(Language::Japanese), (DluRect{10, 9, 166, 8}));
    EXPECT_EQ(shown.Size(Language::Japanese), (DluSize{200, 31}));
    EXPECT_EQ(shown.Caption(Language::English), base.caption);
    EXPECT_EQ(shown.controls[0].Text(Language::English), base.controls[0].text);
}

// A dialog resource need not name a font (no DS_SETFONT): the template's then stands.
TEST(ResourceFormat, AResourceWithoutAFontKeepsTheTemplatesFont) {
    const DialogTemplate& base = *FindTemplate(IDD_SETTING);
    const std::vector<std::uint8_t> withFont = DialogResource(base, Language::English);
    const auto align = [](std::size_t at) { return (at + 3) / 4 * 4; };
    // The caption starts at byte 30; the font (points, weight, italic, character set,
    // face) follows it, and the controls start at the next DWORD.
    const std::size_t fontAt = 30 + 2 * (base.caption.size() + 1);
    const std::size_t controlsAt = align(fontAt + 6 + 2 * (base.font.face.size() + 1));
    std::vector<std::uint8_t> resource(withFont.begin(), withFont.begin() + fontAt);
    resource[12] &= ~0x40;  // DS_SETFONT
    resource.resize(align(resource.size()), 0);
    resource.insert(resource.end(), withFont.begin() + controlsAt, withFont.end());

    EditedTemplate edited(base);
    ASSERT_TRUE(edited.Take(resource, Language::English));
    EXPECT_EQ(edited.Dialog().font.face, base.font.face);
    EXPECT_EQ(edited.Dialog().font.points, base.font.points);
    EXPECT_EQ(edited.Dialog().controls[0].text, base.controls[0].text);
    EXPECT_EQ(DialogResource(edited.Dialog(), Language::English), withFont);
}

// The program's code relies on its controls: a resource with others, or one cut short, is
// not taken and the template stands as it was.
TEST(ResourceFormat, AResourceWithOtherControlsOrCutShortIsNotTaken) {
    const DialogTemplate& base = *FindTemplate(IDD_UNLOCKING);
    DialogTemplate fewer = base;
    fewer.controls.pop_back();
    DialogTemplate renumbered = base;
    renumbered.controls[0].id = 4242;
    DialogTemplate otherKind = base;
    otherKind.controls[0].kind = ControlKind::Edit;
    const std::vector<std::uint8_t> whole = DialogResource(base, Language::English);
    const struct {
        const char* what;
        std::vector<std::uint8_t> resource;
    } kCases[] = {
        {"one control fewer", DialogResource(fewer, Language::English)},
        {"another id", DialogResource(renumbered, Language::English)},
        {"another class", DialogResource(otherKind, Language::English)},
        {"cut in the header", {whole.begin(), whole.begin() + 20}},
        {"cut in the last control", {whole.begin(), whole.end() - 3}},
        {"empty", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EditedTemplate edited(base);
        EXPECT_FALSE(edited.Take(c.resource, Language::English));
        EXPECT_EQ(DialogResource(edited.Dialog(), Language::English), whole);
    }
}

// Every text of the table is in its block of sixteen in both languages, and the ids the
// table lacks read as empty, as the system's string loader finds them.
TEST(ResourceFormat, StringBlocksHoldEveryTextUnderItsId) {
    for (const Language language : kLanguages) {
        SCOPED_TRACE(Name(language));
        const std::vector<StringBlock> blocks = StringBlocks(StringTable(), language);
        for (const StringEntry& entry : StringTable()) {
            const auto block = std::find_if(blocks.begin(), blocks.end(), [&](const auto& b) {
                return b.id == StringBlockId(entry.id);
            });
            ASSERT_NE(block, blocks.end()) << entry.id;
            EXPECT_EQ(StringInBlock(block->bytes, entry.id), entry.In(language)) << entry.id;
        }
        const auto block13 =
            std::find_if(blocks.begin(), blocks.end(), [](const auto& b) { return b.id == 13; });
        ASSERT_NE(block13, blocks.end());
        EXPECT_EQ(StringInBlock(block13->bytes, 205), u"");  // 204 and 207 are; 205 is not
        EXPECT_EQ(StringInBlock({block13->bytes.data(), 3}, IDS_FREE), u"");
    }
    EXPECT_EQ(StringBlockId(IDS_TOTAL), 13);
    EXPECT_EQ(StringBlockId(IDS_ABOUTBOX), 7);
}

// The program's own resources, as TavikApp.exe carries them, read the system's way.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "resources/ResourceFormat.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "resources/TemplateRegistry.h"

// After the ids: its own IDOK and IDCANCEL are macros.
#include <windows.h>
#undef LoadString  // ours, not the system's narrow one

using namespace tavik::resources;

namespace {

constexpr Language kLanguages[] = {Language::English, Language::Japanese};

std::span<const std::uint8_t> Resource(std::uint16_t type, unsigned id, std::uint16_t language) {
    const HRSRC found =
        FindResourceExW(nullptr, MAKEINTRESOURCEW(type), MAKEINTRESOURCEW(id), language);
    if (found == nullptr) {
        return {};
    }
    const void* data = LockResource(LoadResource(nullptr, found));
    return {static_cast<const std::uint8_t*>(data), SizeofResource(nullptr, found)};
}

std::u16string SystemString(unsigned id) {
    wchar_t* text = nullptr;
    // A length of 0 gives the text in place, as the system keeps it.
    const int length =
        LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::u16string(reinterpret_cast<const char16_t*>(text), length) : u"";
}

const DialogTemplate* BuiltIn(int id) {
    for (const DialogTemplate* t : BuiltInTemplates()) {
        if (t->id == id) {
            return t;
        }
    }
    return nullptr;
}

}  // namespace

TEST(ModuleResources, EveryTemplateIsADialogResourceInBothLanguages) {
    for (const DialogTemplate* t : BuiltInTemplates()) {
        for (const Language language : kLanguages) {
            SCOPED_TRACE("template " + std::to_string(t->id) + " in " +
                         std::to_string(LanguageId(language)));
            const auto resource = Resource(kDialogType, t->id, LanguageId(language));
            ASSERT_FALSE(resource.empty());
            EXPECT_EQ(std::vector<std::uint8_t>(resource.begin(), resource.end()),
                      DialogResource(*t, language));
        }
    }
}

TEST(ModuleResources, EveryStringIsInItsBlockInBothLanguages) {
    for (const Language language : kLanguages) {
        for (const StringEntry& entry : StringTable()) {
            SCOPED_TRACE("string " + std::to_string(entry.id) + " in " +
                         std::to_string(LanguageId(language)));
            const auto block = Resource(kStringType, StringBlockId(entry.id), LanguageId(language));
            ASSERT_FALSE(block.empty());
            EXPECT_EQ(StringInBlock(block, entry.id), entry.In(language));
        }
    }
}

TEST(ModuleResources, TheSystemsStringLoaderGivesEnglishTexts) {
    ASSERT_EQ(CurrentLanguage(), Language::English);
    EXPECT_EQ(SystemString(IDS_ENTER_1ST_PASSWORD), u"Enter 1st Password");
    EXPECT_EQ(SystemString(IDS_SCSI_ERROR),
              u"The error occurred in SCSI command execution.\n\nERROR: %u");
    EXPECT_EQ(SystemString(IDS_SC_CLOSE), u"&Close");
    EXPECT_EQ(SystemString(205), u"");
}

TEST(ModuleResources, TheSystemsStringLoaderGivesJapaneseTextsOnAJapaneseInterface) {
    ASSERT_EQ(CurrentLanguage(), Language::Japanese);
    EXPECT_EQ(SystemString(IDS_ENTER_1ST_PASSWORD), u"1stパスワードの入力");
    EXPECT_EQ(SystemString(IDS_INACCURATE_TIME), u"時刻が不正です。");
    EXPECT_EQ(LoadString(IDS_FILECOPY_ERROR),
              u"ファイルコピーエラーが発生しました。 ERROR:%d\nコピー元パス:%ws\nコピー先パス:%ws");
}

// The dialogs are made from what the module holds, which is what the sources say.
TEST(ModuleResources, TheProgramsTemplatesAreReadFromItsResources) {
    for (const int id : {IDD_TAVIKAPP_DIALOG, IDD_SELECT_TAVIK}) {
        const DialogTemplate* base = BuiltIn(id);
        ASSERT_NE(base, nullptr);
        const DialogTemplate* found = FindTemplate(id);
        ASSERT_NE(found, nullptr);
        EXPECT_NE(found, base) << id;
        for (const Language language : kLanguages) {
            EXPECT_EQ(DialogResource(*found, language), DialogResource(*base, language)) << id;
        }
    }
    EXPECT_EQ(FindTemplate(IDD_TAVIKAPP_DIALOG)->Caption(Language::Japanese), u"メイン設定");
}

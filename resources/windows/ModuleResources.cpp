#include <windows.h>

#include <map>
#include <memory>
#include <mutex>
#include <span>

#include "resources/ModuleResources.h"
#include "resources/ResourceFormat.h"

namespace tavik::resources {
namespace {

std::span<const std::uint8_t> Find(std::uint16_t type, std::uint16_t id, std::uint16_t languageId) {
    const HMODULE module = ::GetModuleHandleW(nullptr);
    const HRSRC found =
        ::FindResourceExW(module, MAKEINTRESOURCEW(type), MAKEINTRESOURCEW(id), languageId);
    if (found == nullptr) {
        return {};
    }
    const HGLOBAL loaded = ::LoadResource(module, found);
    const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (data == nullptr) {
        return {};
    }
    return {static_cast<const std::uint8_t*>(data), ::SizeofResource(module, found)};
}

struct Edited {
    std::mutex mutex;
    std::map<const DialogTemplate*, std::unique_ptr<EditedTemplate>> templates;
};

}  // namespace

std::optional<std::u16string> ModuleString(StringId id, Language language) {
    for (const std::uint16_t languageId : {LanguageId(language), kEnglishLanguageId}) {
        const auto block = Find(kStringType, StringBlockId(id), languageId);
        std::u16string text = StringInBlock(block, id);
        if (!text.empty()) {
            return text;
        }
    }
    return std::nullopt;
}

const DialogTemplate& ModuleTemplate(const DialogTemplate& base) {
    static Edited edited;
    const std::lock_guard lock(edited.mutex);
    auto& slot = edited.templates[&base];
    if (!slot) {
        auto made = std::make_unique<EditedTemplate>(base);
        bool any = false;
        for (const Language language : {Language::English, Language::Japanese}) {
            const auto id = static_cast<std::uint16_t>(base.id);
            for (const std::uint16_t languageId :
                 {LanguageId(language), kEnglishLanguageId, kJapaneseLanguageId}) {
                const auto resource = Find(kDialogType, id, languageId);
                if (!resource.empty()) {
                    any = made->Take(resource, language) || any;
                    break;
                }
            }
        }
        if (!any) {
            return base;
        }
        slot = std::move(made);
    }
    return slot->Dialog();
}

}  // namespace tavik::resources

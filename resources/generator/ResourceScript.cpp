#include "resources/generator/ResourceScript.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "resources/ResourceFormat.h"

namespace tavik::resources {
namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string& whyNot) {
    // Unchanged files keep their time, so the resource compiler runs only for a change.
    {
        std::ifstream old(path, std::ios::binary);
        std::ostringstream held;
        held << old.rdbuf();
        if (old && held.str() == bytes) {
            return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) {
        whyNot = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::string Bytes(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// A resource-script line: ID TYPE "FILE", the file written beside the script.
bool Resource(std::ostream& script, const std::filesystem::path& folder, const std::string& file,
              unsigned id, unsigned type, const std::vector<std::uint8_t>& bytes,
              std::string& whyNot) {
    const std::filesystem::path path = folder / file;
    script << id << ' ' << type << " \"" << path.generic_string() << "\"\n";
    return WriteFile(path, Bytes(bytes), whyNot);
}

std::string FileName(const std::string& name, const char* kind, int id, const std::string& suffix) {
    std::string file = name;
    file.append(kind).append(std::to_string(id)).append(suffix);
    return file;
}

}  // namespace

bool WriteResourceScript(const std::filesystem::path& folder, const std::string& name,
                         std::span<const DialogTemplate* const> templates,
                         std::span<const Language> languages, std::span<const StringEntry> strings,
                         std::string& whyNot) {
    std::ostringstream script;
    script << "// Dialog templates and string tables, written by the build from resources/.\n";
    for (const Language language : languages) {
        const unsigned languageId = LanguageId(language);
        std::string suffix = "-";
        suffix.append(std::to_string(languageId)).append(".bin");
        script << "\nLANGUAGE " << (languageId & 0x3FF) << ", " << (languageId >> 10) << '\n';
        for (const DialogTemplate* t : templates) {
            if (!Resource(script, folder, FileName(name, "-dialog-", t->id, suffix),
                          static_cast<unsigned>(t->id), kDialogType, DialogResource(*t, language),
                          whyNot)) {
                return false;
            }
        }
        for (const StringBlock& block : StringBlocks(strings, language)) {
            if (!Resource(script, folder, FileName(name, "-strings-", block.id, suffix), block.id,
                          kStringType, block.bytes, whyNot)) {
                return false;
            }
        }
    }
    // What follows in the including script is English again.
    script << "\nLANGUAGE " << (kEnglishLanguageId & 0x3FF) << ", " << (kEnglishLanguageId >> 10)
           << '\n';
    return WriteFile(folder / (name + ".rc"), script.str(), whyNot);
}

int ResourceScriptMain(int argc, char** argv, const std::string& name,
                       std::span<const DialogTemplate* const> templates,
                       std::span<const Language> languages, std::span<const StringEntry> strings) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER\n";
        return 2;
    }
    std::string whyNot;
    if (!WriteResourceScript(argv[1], name, templates, languages, strings, whyNot)) {
        std::cerr << argv[0] << ": " << whyNot << '\n';
        return 1;
    }
    return 0;
}

}  // namespace tavik::resources

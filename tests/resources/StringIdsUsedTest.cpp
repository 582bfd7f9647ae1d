#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "resources/StringTable.h"

// Every string id the system's code names must exist in both languages. Ids are written as
// numbers where a text is loaded, formatted or shown, so the sources can be read for them.
TEST(StringIdsUsed, ExistInBothLanguages) {
    namespace fs = std::filesystem;
    const std::regex use(R"((LoadString|LoadPattern|FormatMessageId|AfxMessageBox)\(\s*(\d+))");
    std::set<unsigned long> used;
    for (const char* layer : {"app", "messages", "auth", "settings", "restart", "framework"}) {
        const fs::path folder = fs::path(TAVIK_SOURCE_DIR) / layer;
        if (!fs::exists(folder)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h") {
                continue;
            }
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), use), end; it != end; ++it) {
                const unsigned long id = std::stoul((*it)[2].str());
                used.insert(id);
                const auto* found = tavik::resources::FindString(static_cast<unsigned>(id));
                EXPECT_TRUE(found != nullptr && !found->english.empty() && !found->japanese.empty())
                    << "string " << id << " used in " << entry.path();
            }
        }
    }
    // The error box's own ids prove the scan reads the sources at all.
    EXPECT_TRUE(used.contains(306) && used.contains(307));
}

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

// Every string id is a name of resources/ResourceIds.h, which a test checks against the
// table in both languages, so what is left to find is a number spelt where a text is
// loaded, formatted or shown: it would bypass that check.
TEST(StringIdsUsed, NoBareNumberWhereATextIsLoaded) {
    namespace fs = std::filesystem;
    const std::regex bare(R"((LoadString|LoadPattern|FormatMessageId|AfxMessageBox)\(\s*\d)");
    const std::regex named(R"((LoadString|LoadPattern|FormatMessageId|AfxMessageBox)\(\s*IDS_)");
    bool anyNamed = false;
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
            std::smatch match;
            EXPECT_FALSE(std::regex_search(source, match, bare))
                << match.str() << " in " << entry.path();
            anyNamed = anyNamed || std::regex_search(source, named);
        }
    }
    // Proves the scan reads the sources at all.
    EXPECT_TRUE(anyNamed);
}

/*
 * Holds three sources against each other: the name table made from the header, the dialog
 * templates of both programs, and the string table. One test compares the table's size with a
 * count taken from the header's text, one goes from names to what they name, and one goes back
 * from templates and strings to names. Checking both directions matters, because a leftover name
 * shows up only in the first and an unnamed id only in the second. The tests read the tables and
 * change nothing, so their order is free.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/ResourceIdNames.h"
#include "resources/StringTable.h"
#include "resources/TemplateRegistry.h"

namespace tavik::restart {
// Declared by hand, so the name and namespace must stay equal to those of the definition, or the
// test program does not link.
extern const resources::DialogTemplate kRestartTemplate102;
}

using namespace tavik::resources;

namespace {

bool HasPrefix(std::string_view name, std::string_view prefix) {
    return name.starts_with(prefix);
}

// TavikApp's templates and TavikRestart's one.
std::vector<const DialogTemplate*> AllTemplates() {
    std::vector<const DialogTemplate*> all(BuiltInTemplates().begin(), BuiltInTemplates().end());
    all.push_back(&tavik::restart::kRestartTemplate102);
    return all;
}

}  // namespace

// The table is read from the header by the build: a constant written so that the build
// misses it would have no name at run time.
TEST(ResourceIds, TableHoldsEveryConstantOfTheHeader) {
    std::ifstream header(std::filesystem::path(TAVIK_SOURCE_DIR) / "resources/ResourceIds.h");
    ASSERT_TRUE(header.good());
    std::size_t constants = 0;
    for (std::string line; std::getline(header, line);) {
        // This counts lines, not constants. A line with two constants adds one, and a comment
        // containing the word adds one too, so the header must keep one constant to a line for the
        // sizes to agree.
        constants += line.find("constexpr") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(ResourceIdNames().size(), constants);
    // Equal sizes say nothing about the numbers, so one known pair is looked up, and an unknown
    // name must give -1.
    EXPECT_EQ(FindResourceId("IDC_ERASE_PERIOD"), 1047);
    EXPECT_EQ(FindResourceId("IDC_NO_SUCH_CONTROL"), -1);
}

TEST(ResourceIds, EveryNameHasItsTemplateControlOrString) {
    // Ids are pooled over all templates: a control name passes if at least one template has a
    // control with its id.
    std::set<int> dialogs;
    std::set<int> controls;
    for (const DialogTemplate* t : AllTemplates()) {
        dialogs.insert(t->id);
        for (const ControlTemplate& c : t->controls) {
            controls.insert(c.id);
        }
    }
    for (const ResourceIdName& entry : ResourceIdNames()) {
        SCOPED_TRACE(std::string(entry.name));
        if (HasPrefix(entry.name, "IDD_")) {
            EXPECT_TRUE(dialogs.contains(static_cast<int>(entry.id)));
        } else if (HasPrefix(entry.name, "IDC_") || entry.name == "IDOK" ||
                   entry.name == "IDCANCEL") {
            EXPECT_TRUE(controls.contains(static_cast<int>(entry.id)));
        } else if (HasPrefix(entry.name, "IDS_")) {
            const StringEntry* found = FindString(static_cast<StringId>(entry.id));
            EXPECT_TRUE(found != nullptr && !found->english.empty() && !found->japanese.empty());
        } else {
            // Menu entries and icons have no table here to check against.
            EXPECT_TRUE(HasPrefix(entry.name, "IDM_") || HasPrefix(entry.name, "IDI_") ||
                        HasPrefix(entry.name, "IDR_"))
                << "a name of no known kind";
        }
    }
}

TEST(ResourceIds, EveryTemplateControlAndStringHasAName) {
    // A number may carry several names, since a dialog, a control and a string can share it. The
    // set keeps them all, and the prefix picks the right kind.
    std::map<long, std::set<std::string_view>> names;
    for (const ResourceIdName& entry : ResourceIdNames()) {
        names[entry.id].insert(entry.name);
    }
    const auto named = [&](long id, std::string_view prefix) {
        // Indexing the map adds an empty set for an unknown id, so the loop does not run and the
        // answer is false.
        for (std::string_view name : names[id]) {
            if (HasPrefix(name, prefix)) {
                return true;
            }
        }
        return false;
    };
    for (const DialogTemplate* t : AllTemplates()) {
        EXPECT_TRUE(named(t->id, "IDD_")) << "template " << t->id;
        for (const ControlTemplate& c : t->controls) {
            // Several controls of a template may have the id -1, which identifies none of them and
            // needs no name.
            if (c.id != -1) {
                EXPECT_TRUE(named(c.id, "IDC_") || named(c.id, "IDOK") || named(c.id, "IDCANCEL"))
                    << "control " << c.id << " of template " << t->id;
            }
        }
    }
    for (const StringEntry& entry : StringTable()) {
        EXPECT_TRUE(named(entry.id, "IDS_")) << "string " << entry.id;
    }
}

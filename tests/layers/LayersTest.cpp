// Every include points down the layers README's Layout table draws.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LayerTable.h"
#include "tests/support/Portable.h"

namespace tavik::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error; the caller notices by finding
// no rows in it.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Joined into one string, so that a comparison with the empty string prints all faults at once
// when it fails.
std::string Lines(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& f : faults) {
        text += f + '\n';
    }
    return text;
}

// Gives each test its own folder to fill with sources and removes it afterwards. Removal goes
// through an error code, so a failure to delete does not throw out of TearDown.
class TempTree : public ::testing::Test {
  protected:
    void SetUp() override { root_ = tavik::test::MakeTempFolder("tavik-layers"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root_ / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the tree is read.
        std::ofstream(root_ / relative) << text;
    }
    fs::path root_;
};

// Three rows count as layers: the heading row and the dashes are passed over, and other/ stands
// under a later heading.
constexpr std::string_view kSmallTable = R"(# Example

## Layout

| folder | what it holds | may include |
|---|---|---|
| `low/` | the bottom | |
| `high/` | on top | `low/` |
| `tests/` | tests | any |

## Environment

| `other/` | not a layer | |
)";

TEST(LayersTest, TheSourcesIncludeOnlyDownTheTable) {
    const fs::path root = TAVIK_SOURCE_DIR;
    const std::vector<Layer> layers = ReadLayerTable(Slurp(root / "README.md"));
    // Without rows TableFaults would find nothing to report, so a lost table has to stop the test
    // here.
    ASSERT_GE(layers.size(), 10u) << "README.md has lost its Layout table";
    EXPECT_EQ(Lines(TableFaults(layers)), "");
    EXPECT_EQ(Lines(IncludeFaults(layers, root)), "");
}

TEST(LayersTest, TheLibraryAloneOfWhatShipsKnowsTheEmulator) {
    const std::vector<Layer> layers =
        ReadLayerTable(Slurp(fs::path(TAVIK_SOURCE_DIR) / "README.md"));
    for (const Layer& layer : layers) {
        const bool knows =
            std::find(layer.uses.begin(), layer.uses.end(), "device/emulator/") != layer.uses.end();
        // A row always has a first folder, because ReadLayerTable drops those without one.
        const std::string& folder = layer.folders.front();
        EXPECT_TRUE(!knows || folder == "device/library/" || folder == "tools/") << folder;
    }
}

// Covers each outcome once: low/A.cpp may include its own row but not high/, nowhere/ has no row,
// tests/ may include anything, stray/ is reported as a folder, and build/ is not looked at.
TEST_F(TempTree, AnIncludeUpTheTableIsAFault) {
    const std::vector<Layer> layers = ReadLayerTable(kSmallTable);
    ASSERT_EQ(layers.size(), 3u) << "only the Layout section's rows";
    Write("low/A.h", "#pragma once\n");
    Write("low/A.cpp", "#include \"low/A.h\"\n#include <vector>\n#include \"high/B.h\"\n");
    Write("high/B.h", "#include \"low/A.h\"\n");
    Write("high/sub/C.cpp", "#include \"high/B.h\"\n#include \"nowhere/D.h\"\n");
    Write("tests/T.cpp", "#include \"high/B.h\"\n");
    Write("stray/E.cpp", "");
    Write("build/F.cpp", "#include \"high/B.h\"\n");
    EXPECT_EQ(Lines(IncludeFaults(layers, root_)),
              "high/sub/C.cpp:2: includes nowhere/D.h, in no row of the table\n"
              "low/A.cpp:3: includes high/B.h, but low/ may not include high/\n"
              "stray/: sources in a folder no row of the table holds\n");
}

// The two rows name each other. Only a/ is at fault, since b/ finds a/ above it.
TEST(LayersTest, ARowMayNameOnlyRowsAboveIt) {
    const std::vector<Layer> layers = ReadLayerTable(R"(## Layout
| `a/` | | `b/` |
| `b/` | | `a/` |
)");
    EXPECT_EQ(Lines(TableFaults(layers)), "a/ may include b/, which no row above it holds\n");
}

}  // namespace
}  // namespace tavik::test

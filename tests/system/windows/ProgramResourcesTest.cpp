// What the system reads from TavikRestart.exe before it runs it: its manifest (the
// elevation), its version texts and its icon.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WinTest.h"

namespace {

namespace fs = std::filesystem;
using namespace wintest;

// The built program is expected beside the probe, so both must be put into one folder.
fs::path BuiltRestart() {
    return ProbePath().parent_path() / L"TavikRestart.exe";
}

// Returns an empty string when the file has no version block or lacks the asked text, so a missing
// resource shows as a failed comparison.
std::wstring VersionText(const fs::path& program, const wchar_t* name) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), &ignored);
    std::vector<char> block(size);
    if (size == 0 || !::GetFileVersionInfoW(program.c_str(), 0, size, block.data())) {
        return {};
    }
    void* value = nullptr;
    UINT length = 0;
    // The middle part of the key picks one string table by language and code page, in hex; a text
    // kept under another table is not found.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    if (!::VerQueryValueW(block.data(), key.c_str(), &value, &length) || length == 0) {
        return {};
    }
    // For a string the length counts characters with the closing null: "Tavik" gives 6, and 5 are
    // kept.
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(ProgramResources, TavikRestartCarriesItsVersionManifestAndIcon) {
    const fs::path restart = BuiltRestart();
    EXPECT_EQ(VersionText(restart, L"FileDescription"), L"Tavik Restart Application");
    EXPECT_EQ(VersionText(restart, L"FileVersion"), L"1.0.0.2");
    EXPECT_EQ(VersionText(restart, L"ProductVersion"), L"1.0.0.1");
    EXPECT_EQ(VersionText(restart, L"CompanyName"), L"Korvane");
    EXPECT_EQ(VersionText(restart, L"ProductName"), L"Tavik");

    // Loaded as data only, so none of its code runs and the test needs no elevation.
    const HMODULE module = ::LoadLibraryExW(restart.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // Type 24 is a manifest, and id 1 is the one the system applies when it starts a program.
    const HRSRC manifest = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(manifest, nullptr);
    const char* text = static_cast<const char*>(::LockResource(::LoadResource(module, manifest)));
    // Resource bytes have no closing null, so the length must come from the resource itself.
    const std::string xml(text, ::SizeofResource(module, manifest));
    EXPECT_NE(xml.find("level=\"requireAdministrator\""), std::string::npos);
    EXPECT_NE(xml.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(::FindResourceW(module, MAKEINTRESOURCEW(128), MAKEINTRESOURCEW(14)), nullptr);
    ::FreeLibrary(module);
}

}  // namespace

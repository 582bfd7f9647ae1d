#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "resources/DialogTemplate.h"
#include "resources/StringTable.h"

namespace tavik::resources {

// Writes FOLDER/NAME.rc, the resource-script lines that compile the templates (in each of
// the languages) and the string table into a program, and beside it the binary resources
// they name. False, with why, when a file cannot be written.
bool WriteResourceScript(const std::filesystem::path& folder, const std::string& name,
                         std::span<const DialogTemplate* const> templates,
                         std::span<const Language> languages, std::span<const StringEntry> strings,
                         std::string& whyNot);

// The program's main: ARGV[1] is the folder.
int ResourceScriptMain(int argc, char** argv, const std::string& name,
                       std::span<const DialogTemplate* const> templates,
                       std::span<const Language> languages, std::span<const StringEntry> strings);

}  // namespace tavik::resources

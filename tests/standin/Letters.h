#pragma once
// The stand-in's drive letters in the Wine prefix the tests run in, each showing a folder
// of the test's with the drive type a volume of the drive has.

#include <filesystem>

namespace standin::test {

// Whether Wine's mount manager is there to define letters.
bool CanMapLetters();
// False when the letter could not be defined.
bool MapLetter(char letter, unsigned type, const std::filesystem::path& folder);
void UnmapLetter(char letter);

}  // namespace standin::test

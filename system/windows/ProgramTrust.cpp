#include "system/ProgramTrust.h"

namespace tavik {

std::optional<std::filesystem::path> ChangeableByOthers(std::u16string_view) {
    return std::nullopt;
}

}  // namespace tavik

// Writes TavikApp's templates and string table as Windows resources, in both languages.
#include "resources/StringTable.h"
#include "resources/TemplateRegistry.h"
#include "resources/generator/ResourceScript.h"

int main(int argc, char** argv) {
    using namespace tavik::resources;
    static constexpr Language kLanguages[] = {Language::English, Language::Japanese};
    return ResourceScriptMain(argc, argv, "TavikApp-resources", BuiltInTemplates(), kLanguages,
                              StringTable());
}

// Writes TavikRestart's template as a Windows resource: Japanese only, as the product has it.
#include "resources/generator/ResourceScript.h"
#include "restart/Templates.h"

int main(int argc, char** argv) {
    using namespace tavik::resources;
    static constexpr Language kLanguages[] = {Language::Japanese};
    return ResourceScriptMain(argc, argv, "TavikRestart-resources",
                              tavik::restart::RestartTemplates(), kLanguages, {});
}

#include "framework/backends/Main.h"
#include "resources/TemplateRegistry.h"
#include "restart/RestartApp.h"
#include "restart/Templates.h"
#include "system/LibrarySearch.h"

int main(int argc, char** argv) {
    tavik::RestrictLibrarySearch();
    tavik::resources::UseProgramTemplates(tavik::restart::RestartTemplates());
    tavik::framework::SetProgramName(u"TavikRestart");
    CRestartApp app;
    return tavik::ui::Main(app, argc, argv);
}

#include "framework/backends/Main.h"
#include "app/TavikApp.h"
#include "system/CrashDumps.h"
#include "system/LibrarySearch.h"

int main(int argc, char** argv) {
    tavik::RestrictLibrarySearch();
    // Before the first password can be typed.
    tavik::KeepOutOfCrashDumps();
    tavik::framework::SetProgramName(u"TavikApp");
    CTavikAppApp app;
    return tavik::ui::Main(app, argc, argv);
}

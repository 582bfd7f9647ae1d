#include "framework/backends/Main.h"
#include "app/TavikApp.h"
#include "system/CrashDumps.h"

int main(int argc, char** argv) {
    // Before the first password can be typed.
    tavik::KeepOutOfCrashDumps();
    CTavikAppApp app;
    return tavik::ui::Main(app, argc, argv);
}

/*
 * Creates the application object and returns the framework's result for it as the exit code.
 */
#include "framework/backends/Main.h"
#include "app/TavikApp.h"

int main(int argc, char** argv) {
    CTavikAppApp app;
    return tavik::ui::Main(app, argc, argv);
}

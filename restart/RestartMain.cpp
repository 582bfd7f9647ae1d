#include "framework/backends/Main.h"
#include "restart/RestartApp.h"

int main(int argc, char** argv) {
    CRestartApp app;
    return tavik::ui::Main(app, argc, argv);
}

#include "framework/backends/Main.h"
#include "app/TavikApp.h"
#include "system/LibrarySearch.h"

int main(int argc, char** argv) {
    tavik::RestrictLibrarySearch();
    CTavikAppApp app;
    return tavik::ui::Main(app, argc, argv);
}

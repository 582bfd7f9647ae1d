// Holds a test prefix's desktop from `wine.sh PREFIX start KEEPER` to `stop`. Wine closes a
// desktop a moment after its last program ends, and the next program to start makes it
// again with that program's display: a test without one would leave every window of the
// tests after it without a driver. Started on the display, this program keeps the desktop
// the display's; it says "ready" once the desktop is there and then waits to be ended.
#include <windows.h>

#include <cstdio>

int main() {
    if (GetDesktopWindow() == nullptr) {
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}

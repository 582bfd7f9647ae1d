#pragma once

namespace tavik {

// From here on the system looks for the libraries a program loads only in the system's
// folder: the programs may run elevated from a folder the user can write (a drive's tool
// area), so a planted copy of a system library beside them is never taken. The device
// library beside the program is loaded from there by design, as an import before main.
// Call it first thing in main. Nothing to do on Linux, where the programs' RUNPATH is
// their own folder.
void RestrictLibrarySearch();

}  // namespace tavik

#pragma once

namespace tavik {

// From here on the system looks for the libraries a program loads only in its own folder
// and the system's: the programs may run elevated from a folder the user can write (a
// drive's tool area), so a planted copy of a system library beside them is never taken.
// The device library beside the program is loaded from there by design. Call it first
// thing in main. Nothing to do on Linux, where the search path is the program's RUNPATH.
void RestrictLibrarySearch();

}  // namespace tavik

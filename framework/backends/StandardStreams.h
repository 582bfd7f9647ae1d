#pragma once

namespace tavik::ui {

// Makes the program's standard streams reach what started it. A Windows GUI program gets
// no console of its own: where its parent gave it no pipe or file, it writes to the
// parent's console, if there is one. Byte for byte on every platform (no carriage
// returns added). Elsewhere nothing to do.
void ReachStandardStreams();

}  // namespace tavik::ui

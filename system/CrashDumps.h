#pragma once

namespace tavik {

// Keeps the memory of this process out of the dumps the system writes when a program
// crashes: TavikApp holds passwords and a manual key as text, so from its start. On
// Linux no core file (and no tracing by other processes of the same user); on Windows
// error reporting, and with it its dumps, is never called for this process.
void KeepOutOfCrashDumps();

}  // namespace tavik

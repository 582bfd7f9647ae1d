#pragma once

// Takes the program's single-instance lock for the rest of the process's life. False
// when another copy holds it. A copy started with "/admin" was started by TavikRestart
// for a copy that is still ending, so it waits a few seconds for that one to go first.
bool AcquireInstanceLock(bool admin);

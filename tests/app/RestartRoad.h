#pragma once
// The restart road as a user takes it with two drives plugged in: the selection's
// "Reboots by administrator" starts the TavikRestart beside the program, which starts
// that program again with "/admin".

#include <string>

#include "AppTestSupport.h"

// Whether TavikRestart gets its rights here without asking a person: as root on Linux
// (else pkexec would ask); under Wine the manifest's request is granted at once.
bool RestartAsksNoOne();

// Takes the road with the program at `app` on a bay with two drives attached, whose rows
// the selection lists as `devices` ("\"Device 0 (E:,)\" \"Device 1 (F:,)\""); the restarted
// copy offers no restart, and a copy started while it runs ends at the lock. Reports
// through gtest.
void TakeRestartRoad(const TempBay& bay, const std::string& app, const std::string& devices);

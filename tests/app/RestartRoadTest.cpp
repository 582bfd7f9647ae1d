/*
 * Takes the restart road with the built TavikRestart beside a copy of the program, and skips where
 * starting it would ask a person.
 */
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "RestartRoad.h"

namespace {

TEST(RestartRoad, TheRestartedCopyIsTheAdministratorsAndOffersNoRestart) {
    if (!RestartAsksNoOne()) {
        GTEST_SKIP() << "needs root: pkexec would ask a person";
    }
    TempBay bay;
    bay.NewDrive(512);
    bay.NewDrive(512);
    ProgramCopy program;
    program.AddBuiltRestart();
    TakeRestartRoad(bay, program.App(), "\"Device 0 (E:,)\" \"Device 1 (F:,)\"");
}

}  // namespace

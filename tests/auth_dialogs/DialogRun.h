#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "English.h"
#include "ScriptRun.h"
#include "framework/Dialog.h"
#include "tests/support/Portable.h"

// The dialogs speak English unless a test says otherwise.
class AuthDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { SpeakEnglish(); }
    void TearDown() override { tavik::test::UnsetEnv("LANG"); }
};

// The state of OK ("enabled" or "disabled") once the script has run, the dialog then
// cancelled.
inline std::string OkAfter(CDialog& dialog, const std::string& script) {
    const ScriptRun run =
        RunScript(script + "dump\nkey escape\n", [&] { return dialog.DoModal(); });
    const std::string line = Only(run.out, {1});
    const std::size_t at = line.find("\n1 button ");
    if (at == std::string::npos) {
        return "no OK in:\n" + run.out;
    }
    const std::size_t from = at + 10;
    return line.substr(from, line.find(' ', from) - from);
}

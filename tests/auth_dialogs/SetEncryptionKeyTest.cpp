/*
 * Runs the encryption key dialog with scripts and checks that OK needs one or more whole pairs of
 * hexadecimal digits, that input is cut at 128 characters, and that the text comes back with its
 * letter case unchanged.
 */
#include <string>

#include "DialogRun.h"
#include "Ids.h"
#include "auth/SetEncryptionKey.h"

namespace {

using EncryptionKey = AuthDialogTest;

std::string Type(const std::string& text) {
    return "type IDC_KEY \"" + text + "\"\n";
}

}  // namespace

TEST_F(EncryptionKey, OkOnlyForWholeBytesOfHexadecimalDigits) {
    const std::string full(128, 'a');
    struct Case {
        std::string script;
        const char* ok;
    };
    // The texts with a blank, sign or prefix have an even length, so it is the character that
    // fails them, not the count. The last case types nothing over "0f", which empties the entry.
    const Case cases[] = {
        {"", "disabled"},           {Type("0"), "disabled"},
        {Type("0f"), "enabled"},    {Type("0123456789ABCDEFabcdef"), "enabled"},
        {Type(full), "enabled"},    {Type(full + "b"), "enabled"},  // the 129th character is cut
        {Type("0f 1"), "disabled"}, {Type(" 0f1"), "disabled"},
        {Type("0x0f"), "disabled"}, {Type("-0f1"), "disabled"},
        {Type("0g"), "disabled"},   {Type("0f") + Type(""), "disabled"},
    };
    for (const Case& c : cases) {
        CSetEncryptionKey dialog(u"");
        EXPECT_EQ(OkAfter(dialog, c.script), c.ok) << c.script;
    }
}

TEST_F(EncryptionKey, ShowsTheKeyAsTypedAndHandsItBack) {
    CSetEncryptionKey dialog(u"");
    // Two characters over the limit; they are dropped and OK accepts the 64 bytes left.
    const std::string full(130, 'C');
    const ScriptRun run = RunScript(Type(full) + "key enter\n", [&] { return dialog.DoModal(); });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(dialog.m_strKey, std::u16string(128, u'C'));

    CSetEncryptionKey again(u"00ff");
    // 1051 is IDC_KEY and 1 is IDOK. The key is shown readable, not as stars.
    EXPECT_EQ(Only(RunScript("dump\nkey escape\n", [&] { return again.DoModal(); }).out, {1051, 1}),
              Ids("dialog open IDD_SET_ENCRYPTION_KEY \"Encryption Key\"\n"
                  "window IDD_SET_ENCRYPTION_KEY \"Encryption Key\"\n"
                  "IDOK button enabled \"OK\"\n"
                  "IDC_KEY edit enabled \"00ff\"\n"
                  "dialog end IDD_SET_ENCRYPTION_KEY IDCANCEL\n"));
}

/*
 * Compares the transcript of the main settings dialog with the expected text: on a new drive, with
 * the About box opened over it, and in Japanese on a drive already set up. Each test runs a script
 * through the fixture's Run, which opens the dialog on the drive's current status and hands back
 * the transcript, the result and the ended dialog. Changes to the language or the drive must
 * therefore come before Run. The first two tests compare the whole transcript, so a new control or
 * a changed caption breaks them; the last looks at a few controls only.
 */
#include <stdlib.h>

#include "Ids.h"
#include "MainDialogFixture.h"
#include "tests/support/Portable.h"

using MainDialog = MainDialogTest;

TEST_F(MainDialog, NewDriveOpensForItsFirstSetup) {
    // No tick is sent, and the two time labels are expected to be empty. A tick would put the
    // current time in them, which fixed text cannot match.
    const MainRun run = Run("dump\nkey escape\n");
    EXPECT_EQ(run.out,
              Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                  "window IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                  "IDOK button disabled \"OK\"\n"
                  "IDCANCEL button enabled \"Cancel\"\n"
                  "-1 static enabled \"Tavik Drive\"\n"
                  "IDC_DRIVE combo disabled sel=0 \"Device 0 (E:,)\"\n"
                  "IDC_TOTAL static enabled \"TOTAL 8172MB\"\n"
                  "IDC_FREE static enabled \"FREE 8172MB\"\n"
                  "IDC_CLEAR_ALL button enabled \"ClearAll\"\n"
                  "IDC_AREAS list enabled rows=1 \"Disk1|Free area|All sectors\"\n"
                  "IDC_PASSWORD_SETTINGS button disabled \"Password Settings\"\n"
                  "-1 static enabled \"Password\"\n"
                  "-1 static enabled \"Encryption Key\"\n"
                  "-1 static enabled \"Auto clear Encryption Key\"\n"
                  "-1 static enabled \"Auto log off for Tavik drive\"\n"
                  "IDC_AUTO_KEY radio disabled \"AUTO\"\n"
                  "IDC_MANUAL_KEY radio disabled \"Manual\"\n"
                  "IDC_ENCRYPTION_KEY button disabled \"Encryption Key\"\n"
                  "-1 static enabled \"If AUTO is selected, the Encryption Key can never be "
                  "recovered once it is cleared.\\nManual Key Max. 64Hex keys\"\n"
                  "IDC_AUTO_CLEAR check disabled \"Enabled\"\n"
                  "IDC_AUTO_LOG_OFF check disabled \"Enabled\"\n"
                  "IDC_IDLE_MINUTES edit disabled \"\"\n"
                  "IDC_AREA_SETTINGS button enabled \"Area Settings\"\n"
                  "-1 static enabled \"PC TIME\"\n"
                  "-1 static enabled \"DEVICE TIME\"\n"
                  "IDC_PC_TIME static enabled \"\"\n"
                  "IDC_DEVICE_TIME static enabled \"\"\n"
                  "IDC_SET_TIME button enabled \"Set Time\"\n"
                  "-1 static enabled \"Minutes\"\n"
                  "IDC_ERASE_PERIOD edit disabled \"\"\n"
                  "IDC_DAYS radio disabled \"Days\"\n"
                  "IDC_MINUTES radio disabled \"Minutes for test purpose\"\n"
                  "-1 static enabled \"If the Tavik Drive is not accessed within the number of "
                  "days or minutes above,\\n the Encryption Key will be automatically cleared.\"\n"
                  "-1 static enabled \"Show remaining time to password dialog\"\n"
                  "IDC_SHOW_REMAINING check disabled \"Enabled\"\n"
                  "IDC_ERASE_KEY button disabled \"Erase Encryption key\"\n"
                  "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
    EXPECT_EQ(run.result, IDCANCEL);
    // The dialog has ended but run still owns it, so its members can be read here.
    EXPECT_TRUE(run.dialog->m_bNewSetup);
    // The capacity is counted in sectors of 512 bytes, 2048 to a megabyte: 8172 MB is 16736256
    // sectors.
    EXPECT_EQ(run.dialog->m_ullCapacity, 8172u * 2048);
}

TEST_F(MainDialog, SystemMenuShowsTheAboutBoxAndTheCloseBoxCancels) {
    // The order matters: enter goes to the About box, which is on top and ends with IDOK, and only
    // then does close reach the main dialog and cancel it.
    const MainRun run = Run("sysmenu IDM_ABOUTBOX\ndump\nkey enter\nclose\n");
    // The About box opens and ends between the main dialog's own open and end lines, and the dump
    // taken meanwhile lists the controls of the About box alone.
    EXPECT_EQ(run.out, Ids("dialog open IDD_TAVIKAPP_DIALOG \"Main Settings\"\n"
                           "dialog open IDD_ABOUTBOX \"Version Information TavikApp\"\n"
                           "window IDD_ABOUTBOX \"Version Information TavikApp\"\n"
                           "-1 static enabled \"\"\n"  // the program's icon
                           "-1 static enabled \"TavikApp Version 1.0\"\n"
                           "-1 static enabled \"Copyright (C) Korvane\"\n"
                           "IDOK button enabled \"OK\"\n"
                           "dialog end IDD_ABOUTBOX IDOK\n"
                           "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
    EXPECT_EQ(run.result, IDCANCEL);
}

TEST_F(MainDialog, JapaneseTemplateAndTexts) {
    // Set before Run, so that the dialog opens with the Japanese template and texts in place of
    // the fixture's English.
    tavik::test::SetEnv("LANG", "ja_JP.UTF-8");
    // The period is given in seconds: 7 * 86400 = 604800, a whole number of days, which the dialog
    // shows as 7 with the days button checked.
    SetUpDrive({.secure = true, .eraseSeconds = 7 * 86400});
    const MainRun run = Run("click IDC_SHOW_REMAINING\ndump\nkey escape\n");
    // Only keeps the lines in the order of the dump, not of this list: IDOK is named last here but
    // comes first below. The free space is the total less the three areas, 8192 - (1000 + 2000 +
    // 20) = 5172 MB, and Disk1 alone appears as a secure area.
    EXPECT_EQ(
        Only(run.out, {IDC_TOTAL, IDC_FREE, IDC_AREAS, IDC_DAYS, IDC_ERASE_PERIOD, IDOK}),
        Ids("dialog open IDD_TAVIKAPP_DIALOG \"メイン設定\"\n"
            "window IDD_TAVIKAPP_DIALOG \"メイン設定\"\n"
            "IDOK button enabled \"OK\"\n"
            "IDC_TOTAL static enabled \"合計容量 8192MB\"\n"
            "IDC_FREE static enabled \"空き容量 5172MB\"\n"
            "IDC_AREAS list enabled rows=3 \"Disk1|保護領域|1000MB\" \"Disk2|通常領域|2000MB\" "
            "\"Disk3|通常領域|20MB\"\n"
            "IDC_ERASE_PERIOD edit enabled \"7\"\n"
            "IDC_DAYS radio enabled checked \"日\"\n"
            "dialog end IDD_TAVIKAPP_DIALOG IDCANCEL\n"));
}

#include <stdlib.h>

#include "MainDialogFixture.h"

using MainDialog = MainDialogTest;

TEST_F(MainDialog, NewDriveOpensForItsFirstSetup) {
    const MainRun run = Run("dump\nkey escape\n");
    EXPECT_EQ(run.out,
              "dialog open 102 \"Main Settings\"\n"
              "window 102 \"Main Settings\"\n"
              "1 button disabled \"OK\"\n"
              "2 button enabled \"Cancel\"\n"
              "-1 static enabled \"Tavik Drive\"\n"
              "1001 combo disabled sel=0 \"Device 0 (E:,)\"\n"
              "1012 static enabled \"TOTAL 8172MB\"\n"
              "1052 static enabled \"FREE 8172MB\"\n"
              "1007 button enabled \"ClearAll\"\n"
              "1011 list enabled rows=1 \"Disk1|Free area|All sectors\"\n"
              "1009 button disabled \"Password Settings\"\n"
              "-1 static enabled \"Password\"\n"
              "-1 static enabled \"Encryption Key\"\n"
              "-1 static enabled \"Auto clear Encryption Key\"\n"
              "-1 static enabled \"Auto log off for Tavik drive\"\n"
              "1018 radio disabled \"AUTO\"\n"
              "1019 radio disabled \"Manual\"\n"
              "1021 button disabled \"Encryption Key\"\n"
              "-1 static enabled \"If AUTO is selected, the Encryption Key can never be "
              "recovered once it is cleared.\\nManual Key Max. 64Hex keys\"\n"
              "1022 check disabled \"Enabled\"\n"
              "1024 check disabled \"Enabled\"\n"
              "1025 edit disabled \"\"\n"
              "1029 button enabled \"Area Settings\"\n"
              "-1 static enabled \"PC TIME\"\n"
              "-1 static enabled \"DEVICE TIME\"\n"
              "1044 static enabled \"\"\n"
              "1045 static enabled \"\"\n"
              "1046 button enabled \"Set Time\"\n"
              "-1 static enabled \"Minutes\"\n"
              "1047 edit disabled \"\"\n"
              "1049 radio disabled \"Days\"\n"
              "1050 radio disabled \"Minutes for test purpose\"\n"
              "-1 static enabled \"If the Tavik Drive is not accessed within the number of "
              "days or minutes above,\\n the Encryption Key will be automatically cleared.\"\n"
              "-1 static enabled \"Show remaining time to password dialog\"\n"
              "1058 check disabled \"Enabled\"\n"
              "1054 button disabled \"Erase Encryption key\"\n"
              "dialog end 102 2\n");
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_TRUE(run.dialog->m_bNewSetup);
    EXPECT_EQ(run.dialog->m_ullCapacity, 8172u * 2048);
}

TEST_F(MainDialog, SystemMenuShowsTheAboutBoxAndTheCloseBoxCancels) {
    const MainRun run = Run("sysmenu 16\ndump\nkey enter\nclose\n");
    EXPECT_EQ(run.out,
              "dialog open 102 \"Main Settings\"\n"
              "dialog open 100 \"Version Information TavikApp\"\n"
              "window 100 \"Version Information TavikApp\"\n"
              "-1 static enabled \"TavikApp Version 1.0\"\n"
              "-1 static enabled \"Copyright (C) Korvane\"\n"
              "1 button enabled \"OK\"\n"
              "dialog end 100 1\n"
              "dialog end 102 2\n");
    EXPECT_EQ(run.result, IDCANCEL);
}

TEST_F(MainDialog, JapaneseTemplateAndTexts) {
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    SetUpDrive({.secure = true, .eraseSeconds = 7 * 86400});
    const MainRun run = Run("click 1058\ndump\nkey escape\n");
    EXPECT_EQ(Only(run.out, {1012, 1052, 1011, 1049, 1047, 1}),
              "dialog open 102 \"メイン設定\"\n"
              "window 102 \"メイン設定\"\n"
              "1 button enabled \"OK\"\n"
              "1012 static enabled \"合計容量 8192MB\"\n"
              "1052 static enabled \"空き容量 5172MB\"\n"
              "1011 list enabled rows=3 \"Disk1|保護領域|1000MB\" \"Disk2|通常領域|2000MB\" "
              "\"Disk3|通常領域|20MB\"\n"
              "1047 edit enabled \"7\"\n"
              "1049 radio enabled checked \"日\"\n"
              "dialog end 102 2\n");
}

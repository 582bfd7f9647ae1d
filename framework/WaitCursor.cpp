/*
 * Raises and lowers the wait-cursor count on the user-interface thread, since that count has no
 * lock.
 */
#include "framework/WaitCursor.h"

#include "framework/Ui.h"

using tavik::framework::OnUiThread;
using tavik::framework::Ui;

CWaitCursor::CWaitCursor() {
    OnUiThread([] { Ui::Current().AddWaitCursor(1); });
}

CWaitCursor::~CWaitCursor() {
    OnUiThread([] { Ui::Current().AddWaitCursor(-1); });
}

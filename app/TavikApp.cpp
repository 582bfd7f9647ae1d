#include "app/TavikApp.h"

#include <string_view>

#include "app/SelectTavik.h"
#include "app/SingleInstance.h"
#include "app/StartUp.h"
#include "framework/MessageBox.h"
#include "messages/Messages.h"
#include "resources/StringTable.h"

namespace {

// "/admin" alone, in any case, and nothing else.
bool IsAdminCommandLine(std::u16string_view commandLine) {
    constexpr std::u16string_view kAdmin = u"/admin";
    // Equal length is what keeps the indexing below in range, and it also rejects "/admin " with a
    // trailing space.
    if (commandLine.size() != kAdmin.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kAdmin.size(); ++i) {
        char16_t c = commandLine[i];
        // Only A to Z are folded, so "/ADMIN" matches independently of the locale.
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
        if (c != kAdmin[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

CTavikAppApp::CTavikAppApp() = default;

CTavikAppApp::~CTavikAppApp() = default;

bool CTavikAppApp::InitInstance() {
    CWinApp::InitInstance();

    const bool admin = IsAdminCommandLine(m_lpCmdLine);
    // A second copy would fight the first over the same drive.
    if (!AcquireInstanceLock(admin)) {
        return false;
    }
    SetRegistryKey(u"Korvane");

    const std::uint32_t count = TAVIK_SearchDevices();
    // Zero drives also open the dialog, where the user can attach one and search again. With
    // exactly one, m_nSelectedDevice keeps its initial 0, the index of that drive.
    if (count != 1) {
        CSelectTavik select(admin, count);
        if (select.DoModal() != IDOK) {
            return false;
        }
        m_nSelectedDevice = static_cast<std::uint32_t>(select.m_nSelected);
    }

    StartUpRun run;
    run.hDevice = TAVIK_GetDeviceHandle(m_nSelectedDevice);
    // A drive can be gone by now, for instance if it was unplugged after it was chosen.
    if (run.hDevice == 0) {
        AfxMessageBox(IDS_NOT_FOUND, MB_ICONERROR | MB_OK);
        return false;
    }
    run.firstPrompt = tavik::resources::LoadString(IDS_ENTER_1ST_PASSWORD);
    run.secondPrompt = tavik::resources::LoadString(IDS_ENTER_2ND_PASSWORD);
    if (!TAVIK_GetDeviceStatus(run.hDevice, run.status.data(), run.status.size())) {
        ShowDeviceError(run.hDevice);
        return false;
    }
    DispatchDeviceState(run);
    return false;
}

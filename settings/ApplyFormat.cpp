/*
 * Formats the reserved area whose index the first setup returned. A failure is reported and gives
 * false, on which OnOK undoes the setup.
 */
#include "messages/Messages.h"
#include "settings/ApplyValues.h"
#include "settings/TavikAppDlg.h"

bool CTavikAppDlg::FormatReservedArea(std::uint8_t nReservedIndex) {
    const tavik::FormatParams params = tavik::FormatParams::Make(
        nReservedIndex, tavik::kReservedAreaSectors, tavik::kReservedAreaLabel);
    if (!TAVIK_FormatArea(m_hDevice, params.data())) {
        ShowDeviceError(m_hDevice);
        return false;
    }
    TAVIK_FormattingArea_Close(m_hDevice);
    return true;
}

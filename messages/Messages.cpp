/*
 * Puts a drive's error record before the user as a modal message box, its pattern chosen by
 * whether the record has an error code.
 */
#include "messages/Messages.h"

#include "framework/MessageBox.h"

void ShowErrorInfo(const tavik::ErrorInfo& errorInfo) {
    // The sense bytes go in as 32-bit values for the pattern's %02X conversions: 5, 36 and 0 read
    // SENSE: 05-24-00.
    const std::u16string text =
        errorInfo.Code() != 0
            ? FormatMessageId(IDS_SCSI_ERROR, errorInfo.Code())
            : FormatMessageId(IDS_SCSI_SENSE, std::uint32_t{errorInfo.SenseKey()},
                              std::uint32_t{errorInfo.Asc()}, std::uint32_t{errorInfo.Ascq()});
    AfxMessageBox(text, MB_ICONERROR | MB_OK);
}

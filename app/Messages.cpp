/*
 * Turns a drive's eight-byte error record into one error box. Bytes 0 to 3 form a little-endian
 * code; a nonzero code is shown as such, while zero means that bytes 4, 5 and 6 are shown instead.
 */
#include "app/Messages.h"

#include "framework/MessageBox.h"

void ShowErrorInfo(std::span<const std::uint8_t, 8> errorInfo) {
    // Each byte is widened before its shift so that a high top byte cannot reach a sign bit. Bytes
    // 05 01 00 00 give 0x105, or 261.
    const std::uint32_t code = static_cast<std::uint32_t>(errorInfo[0]) |
                               (static_cast<std::uint32_t>(errorInfo[1]) << 8) |
                               (static_cast<std::uint32_t>(errorInfo[2]) << 16) |
                               (static_cast<std::uint32_t>(errorInfo[3]) << 24);
    const std::u16string text =
        code != 0 ? FormatMessageId(IDS_SCSI_ERROR, code)
                  : FormatMessageId(IDS_SCSI_SENSE, std::uint32_t{errorInfo[4]},
                                    std::uint32_t{errorInfo[5]}, std::uint32_t{errorInfo[6]});
    AfxMessageBox(text, MB_ICONERROR | MB_OK);
}

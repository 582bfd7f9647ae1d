#include "messages/Messages.h"

#include "framework/MessageBox.h"

void ShowErrorInfo(const tavik::ErrorInfo& errorInfo) {
    const std::u16string text =
        errorInfo.Code() != 0
            ? FormatMessageId(306, errorInfo.Code())
            : FormatMessageId(307, std::uint32_t{errorInfo.SenseKey()},
                              std::uint32_t{errorInfo.Asc()}, std::uint32_t{errorInfo.Ascq()});
    AfxMessageBox(text, MB_ICONERROR | MB_OK);
}

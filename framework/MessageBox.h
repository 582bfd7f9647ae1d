#pragma once

#include <string_view>

#include "framework/Types.h"

// A modal message box with the program's name as caption; returns the button pressed
// (IDOK, IDCANCEL, IDYES, IDNO). type is one of MB_OK, MB_OKCANCEL, MB_YESNO or'ed with
// one of MB_ICONERROR, MB_ICONEXCLAMATION, MB_ICONINFORMATION or no icon; anything else
// throws std::logic_error. From a worker thread the box is shown by the user-interface
// thread while the worker waits.
int AfxMessageBox(std::u16string_view text, UINT type = MB_OK, UINT helpId = 0);
// The text of string id in the user's language.
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = 0);

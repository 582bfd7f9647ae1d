#pragma once

#include <string_view>

#include "framework/Types.h"

class CDialog;

// A dialog's system menu: the close command, and what the dialog appends.
class CMenu {
  public:
    explicit CMenu(CDialog& dialog) : dialog_(dialog) {}

    // MF_SEPARATOR, or MF_STRING with a command id and its text.
    bool AppendMenu(UINT flags, UINT_PTR id = 0, std::u16string_view text = {});
    // MF_BYCOMMAND: removes the item with that command id (SC_CLOSE removes the close box).
    bool DeleteMenu(UINT id, UINT flags = MF_BYCOMMAND);
    int GetMenuItemCount() const;

  private:
    CDialog& dialog_;
};

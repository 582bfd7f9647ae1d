#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/Types.h"

class CDialog;

// One row of a dialog's message map: a control's notification, or a message, and the
// member that handles it.
struct MessageEntry {
    UINT message = 0;
    int controlId = 0;  // WM_COMMAND only
    UINT code = 0;      // WM_COMMAND only: BN_CLICKED, EN_CHANGE, CBN_SELCHANGE
    std::function<LRESULT(CDialog&, WPARAM, LPARAM)> handler;
};

// The table a dialog binds its handlers with. A map may extend a base map: its own rows
// are looked at first.
class MessageMap {
  public:
    MessageMap() = default;
    MessageMap(std::vector<MessageEntry> entries, const MessageMap* base)
        : entries_(std::move(entries)), base_(base) {}

    const MessageEntry* Find(UINT message, WPARAM wParam) const;

  private:
    std::vector<MessageEntry> entries_;
    const MessageMap* base_ = nullptr;
};

// Builds the map of dialog class T:
//
//   const MessageMap& CAuthDlg::GetMessageMap() const {
//       static const MessageMap map = MessageMapBuilder<CAuthDlg>()
//           .OnClicked(IDOK, &CAuthDlg::OnBnClickedSubmit)
//           .OnChange(IDC_PASSWORD, &CAuthDlg::OnEnChangePassword)
//           .OnTimer(&CAuthDlg::OnTimer)
//           .Build();
//       return map;
//   }
template <class T>
class MessageMapBuilder {
  public:
    explicit MessageMapBuilder(const MessageMap* base = nullptr) : base_(base) {}

    template <class U>
    MessageMapBuilder& OnClicked(int id, void (U::*handler)()) {
        return OnNotify(id, BN_CLICKED, handler);
    }
    template <class U>
    MessageMapBuilder& OnChange(int id, void (U::*handler)()) {
        return OnNotify(id, EN_CHANGE, handler);
    }
    template <class U>
    MessageMapBuilder& OnSelChange(int id, void (U::*handler)()) {
        return OnNotify(id, CBN_SELCHANGE, handler);
    }
    template <class U>
    MessageMapBuilder& OnNotify(int id, UINT code, void (U::*handler)()) {
        static_assert(std::is_base_of_v<U, T>);
        entries_.push_back({WM_COMMAND, id, code, [handler](CDialog& dialog, WPARAM, LPARAM) {
                                (static_cast<T&>(dialog).*handler)();
                                return LRESULT{0};
                            }});
        return *this;
    }
    template <class U>
    MessageMapBuilder& OnTimer(void (U::*handler)(UINT_PTR)) {
        static_assert(std::is_base_of_v<U, T>);
        entries_.push_back({WM_TIMER, 0, 0, [handler](CDialog& dialog, WPARAM w, LPARAM) {
                                (static_cast<T&>(dialog).*handler)(static_cast<UINT_PTR>(w));
                                return LRESULT{0};
                            }});
        return *this;
    }
    template <class U>
    MessageMapBuilder& OnSysCommand(void (U::*handler)(UINT, LPARAM)) {
        static_assert(std::is_base_of_v<U, T>);
        entries_.push_back({WM_SYSCOMMAND, 0, 0, [handler](CDialog& dialog, WPARAM w, LPARAM l) {
                                (static_cast<T&>(dialog).*handler)(static_cast<UINT>(w), l);
                                return LRESULT{0};
                            }});
        return *this;
    }
    // A private message (WM_USER or WM_APP and up) posted or sent to the dialog.
    template <class U>
    MessageMapBuilder& OnMessage(UINT message, LRESULT (U::*handler)(WPARAM, LPARAM)) {
        static_assert(std::is_base_of_v<U, T>);
        entries_.push_back({message, 0, 0, [handler](CDialog& dialog, WPARAM w, LPARAM l) {
                                return (static_cast<T&>(dialog).*handler)(w, l);
                            }});
        return *this;
    }

    MessageMap Build() { return MessageMap(std::move(entries_), base_); }

  private:
    std::vector<MessageEntry> entries_;
    const MessageMap* base_;
};

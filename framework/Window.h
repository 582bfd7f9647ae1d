#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/Types.h"
#include "resources/DialogTemplate.h"

class CDialog;

namespace tavik::framework {

// A modal window on screen: a dialog or a message box. The framework keeps them in a stack;
// the backend shows them and runs their modal loops.
class Window {
  public:
    enum class Kind { Dialog, MessageBox };

    explicit Window(Kind kind);
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Kind GetKind() const { return kind_; }
    // Never reused, so a message posted to a window that has gone finds nobody.
    std::uint64_t Serial() const { return serial_; }

    bool Ended() const { return ended_; }
    int Result() const { return result_; }
    void End(int result);

    // The window has been shown: for a dialog, its initialisation has run.
    bool Shown() const { return shown_; }
    void MarkShown() { shown_ = true; }

  private:
    Kind kind_;
    std::uint64_t serial_;
    bool ended_ = false;
    bool shown_ = false;
    int result_ = 0;
};

enum class BoxIcon { None, Error, Exclamation, Information };
enum class BoxButtons { Ok, OkCancel, YesNo };

class MessageBoxWindow : public Window {
  public:
    MessageBoxWindow(std::u16string text, BoxIcon icon, BoxButtons buttons);

    const std::u16string& Text() const { return text_; }
    BoxIcon Icon() const { return icon_; }
    BoxButtons Buttons() const { return buttons_; }
    bool HasButton(int id) const;

  private:
    std::u16string text_;
    BoxIcon icon_;
    BoxButtons buttons_;
};

struct ComboItem {
    std::u16string text;
    DWORD_PTR data = 0;
    bool operator==(const ComboItem&) const = default;
};

struct ListColumn {
    std::u16string heading;
    int format = LVCFMT_LEFT;
    int width = -1;
    bool operator==(const ListColumn&) const = default;
};

// What a control shows and holds. Dialog code changes it through the control wrappers; a
// person through the user actions; the backend shows it.
struct ControlState {
    const resources::ControlTemplate* source = nullptr;
    int id = -1;
    resources::ControlKind kind = resources::ControlKind::Static;
    unsigned style = 0;
    std::u16string text;
    bool enabled = true;
    bool checked = false;
    bool shield = false;  // push button: the elevation shield
    int limit = 0;        // edit: 0 = no limit
    std::vector<ComboItem> items;
    int selection = CB_ERR;
    std::vector<ListColumn> columns;
    std::vector<std::vector<std::u16string>> rows;
    DWORD extendedStyle = 0;

    bool IsButtonLike() const;
};

struct MenuItem {
    UINT id = 0;
    std::u16string text;
    bool separator = false;
};

// The system menu's Close entry, which a dialog with a system menu starts with.
MenuItem CloseCommand(resources::Language language);

class DialogState : public Window {
  public:
    DialogState(CDialog& owner, const resources::DialogTemplate& source,
                resources::Language language);
    // An edit's text may be a password: overwritten before it is let go.
    ~DialogState() override;
    DialogState(const DialogState&) = delete;
    DialogState& operator=(const DialogState&) = delete;

    CDialog& Owner() const { return owner_; }
    const resources::DialogTemplate& Template() const { return source_; }
    int TemplateId() const { return source_.id; }
    resources::Language Language() const { return language_; }

    // Null when the dialog has no control with that id.
    ControlState* Find(int id);
    int IndexOf(int id) const;
    int IndexOf(const ControlState& control) const;
    bool HasCloseBox() const;
    // The control Tab goes to from control index: the next enabled tab stop in template
    // order, starting again at the top; -1 when there is none.
    int NextTabStop(int index) const;

    std::u16string caption;
    std::vector<ControlState> controls;  // template order; never resized
    std::map<UINT_PTR, UINT> timers;     // id -> interval in ms
    std::vector<MenuItem> systemMenu;    // empty when the dialog has no system menu
    int focus = -1;                      // index of the control with the focus, -1 = none
    HICON bigIcon = HICON::None;
    HICON smallIcon = HICON::None;

  private:
    CDialog& owner_;
    const resources::DialogTemplate& source_;
    resources::Language language_;
};

}  // namespace tavik::framework

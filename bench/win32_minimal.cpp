// The least a Win32 program does to show one dialog: a template built in memory and run by
// the system's modal loop, the baseline that TavikApp.exe's start-up is measured against
// (bench/win32-startup.sh). It closes the dialog once it has been painted, as the program
// under test does in the benchmark, and ends with 0 (3 when it could not). With --stay it
// waits for Enter or Escape instead and ends with the dialog's result (IDOK 1, IDCANCEL 2):
// the tests' probe practises on it. With --template PROGRAM ID it shows that program's dialog
// template ID instead (its English one), the same controls the program's own dialog has, as
// a like-for-like baseline.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr UINT kPainted = WM_APP + 1;
constexpr int kPasswordLabel = 1000;
constexpr int kPassword = 1001;

// A DLGTEMPLATE and its items, each part on the boundary the format asks for.
class TemplateWriter {
  public:
    void Words(std::initializer_list<WORD> words) {
        for (const WORD word : words) {
            Append(&word, sizeof word);
        }
    }
    void Text(std::wstring_view text) {
        for (const wchar_t c : text) {
            Words({static_cast<WORD>(c)});
        }
        Words({0});
    }
    void Align(std::size_t boundary) {
        while (bytes_.size() % boundary != 0) {
            bytes_.push_back(0);
        }
    }
    void Append(const void* data, std::size_t size) {
        const auto* begin = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), begin, begin + size);
    }
    void Item(DWORD style, short x, short y, short cx, short cy, int id, WORD atom,
              std::wstring_view text) {
        Align(4);
        const DLGITEMTEMPLATE item{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy,
                                   static_cast<WORD>(id)};
        Append(&item, sizeof item);
        Words({0xFFFF, atom});
        Text(text);
        Words({0});  // no creation data
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

  private:
    std::vector<std::uint8_t> bytes_;
};

constexpr WORD kButton = 0x0080;
constexpr WORD kEdit = 0x0081;
constexpr WORD kStatic = 0x0082;

TemplateWriter PasswordTemplate() {
    TemplateWriter writer;
    const DLGTEMPLATE dialog{
        DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 4, 0, 0, 197, 51};
    writer.Append(&dialog, sizeof dialog);
    writer.Words({0, 0});  // no menu, the dialog class
    writer.Text(L"TavikApp");
    writer.Words({8});
    writer.Text(L"MS Shell Dlg");
    writer.Item(SS_LEFT, 7, 9, 40, 8, kPasswordLabel, kStatic, L"Password:");
    writer.Item(ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 50, 7, 140, 14,
                kPassword, kEdit, L"");
    writer.Item(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 85, 30, 50, 14, IDOK, kButton, L"OK");
    writer.Item(BS_PUSHBUTTON | WS_TABSTOP, 140, 30, 50, 14, IDCANCEL, kButton, L"Cancel");
    return writer;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool stay = GetWindowLongPtrW(dialog, DWLP_USER) != 0;
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            return TRUE;
        case WM_PAINT:
            if (!stay) {
                PostMessageW(dialog, kPainted, 0, 0);
            }
            return FALSE;  // the system paints
        case kPainted:
            // The controls paint after the dialog; their turn comes before it closes.
            RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

// The English template of dialog `id` in the program's resources; null when it has none.
const DLGTEMPLATE* ProgramTemplate(const char* program, int id) {
    const HMODULE module =
        LoadLibraryExA(program, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) {
        return nullptr;
    }
    const HRSRC found = FindResourceExW(module, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(id),
                                        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    return loaded != nullptr ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const bool stay = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
    const TemplateWriter password = PasswordTemplate();
    const DLGTEMPLATE* dialog = password.Get();
    if (argc > 3 && std::strcmp(argv[1], "--template") == 0) {
        dialog = ProgramTemplate(argv[2], std::atoi(argv[3]));
        if (dialog == nullptr) {
            return 3;
        }
    }
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog, nullptr,
                                                   DialogProc, stay ? 1 : 0);
    if (stay) {
        return result < 0 ? 3 : static_cast<int>(result);
    }
    return result == IDCANCEL ? 0 : 3;
}

/*
 * Turns dialog templates and string tables into the binary layout that Windows keeps in a module,
 * and reads that layout back. DialogResource and StringBlocks build their bytes through Writer,
 * while StringInBlock and EditedTemplate::Take go through Reader, so the two classes must agree
 * field by field. ClassOf serves both directions: what it gives when a control is written is what
 * Take expects to find when it compares a resource with its template. A resource that is cut short
 * or does not match is refused as a whole, and the template then stays as it was.
 */
#include "resources/ResourceFormat.h"

#include "resources/ResourceIds.h"

#include <initializer_list>
#include <optional>
#include <variant>

namespace tavik::resources {
namespace {

// The system's values, as its headers define them.
constexpr std::uint32_t kWsPopup = 0x80000000;
constexpr std::uint32_t kWsChild = 0x40000000;
constexpr std::uint32_t kWsVisible = 0x10000000;
constexpr std::uint32_t kWsDisabled = 0x08000000;
constexpr std::uint32_t kWsCaption = 0x00C00000;
constexpr std::uint32_t kWsVScroll = 0x00200000;
constexpr std::uint32_t kWsSysMenu = 0x00080000;
constexpr std::uint32_t kWsGroup = 0x00020000;
// The same bit as kWsGroup: the system reads it as a group start on a control and as a minimize
// box on a dialog. The two therefore belong in separate StylesOf tables.
constexpr std::uint32_t kWsMinimizeBox = 0x00020000;
constexpr std::uint32_t kWsTabStop = 0x00010000;
constexpr std::uint32_t kDsModalFrame = 0x80;
constexpr std::uint32_t kDsSetFont = 0x40;
constexpr std::uint32_t kDsCenter = 0x0800;
constexpr std::uint32_t kWsExAppWindow = 0x00040000;
constexpr std::uint32_t kWsExClientEdge = 0x00000200;
constexpr std::uint32_t kWsExStaticEdge = 0x00020000;
constexpr std::uint32_t kBsPushButton = 0x0;
constexpr std::uint32_t kBsDefPushButton = 0x1;
constexpr std::uint32_t kBsAutoCheckBox = 0x3;
constexpr std::uint32_t kBsAutoRadioButton = 0x9;
constexpr std::uint32_t kEsPassword = 0x20;
constexpr std::uint32_t kEsAutoHScroll = 0x80;
constexpr std::uint32_t kEsReadOnly = 0x800;
constexpr std::uint32_t kEsNumber = 0x2000;
constexpr std::uint32_t kSsLeft = 0x0;
constexpr std::uint32_t kSsCenter = 0x1;
constexpr std::uint32_t kSsIcon = 0x3;
constexpr std::uint32_t kCbsDropDownList = 0x3;
constexpr std::uint32_t kLvsReport = 0x1;
constexpr std::uint32_t kLvsSingleSel = 0x4;
constexpr std::uint32_t kLvsShowSelAlways = 0x8;
constexpr unsigned kFwNormal = 400;
constexpr unsigned kDefaultCharset = 1;

// A control class: a predefined one by its ordinal, or one by name.
using ClassName = std::variant<std::uint16_t, std::u16string>;

// The four button kinds share one class, so comparing classes cannot tell a check box from a push
// button; that difference lies in the style bits.
ClassName ClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::DefaultButton:
        case ControlKind::Check:
        case ControlKind::Radio:
            return std::uint16_t{0x0080};
        case ControlKind::Edit:
            return std::uint16_t{0x0081};
        case ControlKind::Static:
            return std::uint16_t{0x0082};
        case ControlKind::Combo:
            return std::uint16_t{0x0085};
        case ControlKind::List:
            return std::u16string(u"SysListView32");
    }
    return std::uint16_t{0x0082};
}

// Gathers the system styles whose template bit is set; bits without a row in the table are
// dropped. With rows for both, kGroup and kDisabled together (0x41) give 0x00020000 | 0x08000000 =
// 0x08020000.
std::uint32_t StylesOf(unsigned bits,
                       std::initializer_list<std::pair<unsigned, std::uint32_t>> table) {
    std::uint32_t style = 0;
    for (const auto& [bit, systemStyle] : table) {
        if ((bits & bit) != 0) {
            style |= systemStyle;
        }
    }
    return style;
}

// kDsSetFont is set without condition because DialogResource writes the font fields for every
// dialog; without the bit a reader would take them for the first control. kAppWindow has no row
// here, as it belongs to the extended style.
std::uint32_t SystemDialogStyle(const DialogTemplate& source) {
    return kWsPopup | kWsCaption | kDsModalFrame | kDsSetFont | kDsCenter |
           StylesOf(
               source.style,
               {{kSystemMenu, kWsSysMenu}, {kMinimizeBox, kWsMinimizeBox}, {kVisible, kWsVisible}});
}

// Returns the style and hands the extended style back through exStyle. A default button with a tab
// stop and no other bits gives 0x40000000 | 0x10000000 | 0x00010000 | 0x1 = 0x50010001.
std::uint32_t SystemControlStyle(const ControlTemplate& control, std::uint32_t& exStyle) {
    const unsigned bits = control.style;
    const std::uint32_t style =
        kWsChild | kWsVisible | (control.HasTabStop() ? kWsTabStop : 0) |
        StylesOf(bits, {{kGroup, kWsGroup}, {kDisabled, kWsDisabled}, {kVScroll, kWsVScroll}});
    exStyle = 0;
    switch (control.kind) {
        case ControlKind::Button:
            return style | kBsPushButton;
        case ControlKind::DefaultButton:
            return style | kBsDefPushButton;
        case ControlKind::Check:
            return style | kBsAutoCheckBox;
        case ControlKind::Radio:
            return style | kBsAutoRadioButton;
        case ControlKind::Edit:
            exStyle = kWsExClientEdge;
            return style | StylesOf(bits, {{kPassword, kEsPassword},
                                           {kDigitsOnly, kEsNumber},
                                           {kReadOnly, kEsReadOnly},
                                           {kAutoHScroll, kEsAutoHScroll}});
        case ControlKind::Static:
            if ((bits & kBorder) != 0) {
                exStyle = kWsExStaticEdge;
            }
            // An icon wins over centring: the low bits of a static's style hold one type number,
            // not independent flags. The edge is chosen before this return, so an icon can have a
            // border too.
            if ((bits & kIcon) != 0) {
                return style | kSsIcon;
            }
            return style | ((bits & kCentred) != 0 ? kSsCenter : kSsLeft);
        case ControlKind::Combo:
            // The program keeps sorted rows in order itself; the box shows them as given.
            return style | kCbsDropDownList;
        case ControlKind::List:
            if ((bits & kBorder) != 0) {
                exStyle = kWsExClientEdge;
            }
            return style | kLvsReport | kLvsSingleSel | kLvsShowSelAlways;
    }
    return style;
}

// Appends little-endian fields to one buffer. Alignment is counted from the start of that buffer,
// so each resource needs a Writer of its own.
class Writer {
  public:
    // Keeps the low 16 bits, so a negative coordinate cast to unsigned survives as two's
    // complement: -2 is stored as FE FF, and Signed16 turns it back.
    void Word(unsigned value) {
        bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes_.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    }
    void Dword(std::uint32_t value) {
        Word(value & 0xFFFF);
        Word(value >> 16);
    }
    void Byte(unsigned value) { bytes_.push_back(static_cast<std::uint8_t>(value)); }
    // Ends with a zero word, so a text with a zero inside would read back shortened. An empty text
    // is a single zero word.
    void Text(std::u16string_view text) {
        for (const char16_t unit : text) {
            Word(unit);
        }
        Word(0);
    }
    // The form used in string blocks: a count of UTF-16 units, not bytes, and no terminator.
    void Counted(std::u16string_view text) {
        Word(static_cast<unsigned>(text.size()));
        for (const char16_t unit : text) {
            Word(unit);
        }
    }
    // 0xFFFF tells the reader that an ordinal follows instead of the first character of a name.
    void Class(const ClassName& name) {
        if (const auto* ordinal = std::get_if<std::uint16_t>(&name)) {
            Word(0xFFFF);
            Word(*ordinal);
        } else {
            Text(std::get<std::u16string>(name));
        }
    }
    void AlignDword() {
        while (bytes_.size() % 4 != 0) {
            bytes_.push_back(0);
        }
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Reads what Writer writes, refusing to read past the end.
class Reader {
  public:
    // Keeps a view, not a copy: the bytes must outlive the Reader.
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // Once false it stays false, and failed reads give zeros, so a caller may read a run of fields
    // and ask once at the end.
    bool Ok() const { return ok_; }
    unsigned Word() {
        if (at_ + 2 > bytes_.size()) {
            ok_ = false;
            // Moving to the end makes later reads of data fail as well; otherwise a single byte
            // left over could still be read as the next field.
            at_ = bytes_.size();
            return 0;
        }
        const unsigned value = bytes_[at_] | (bytes_[at_ + 1] << 8);
        at_ += 2;
        return value;
    }
    std::uint32_t Dword() {
        // The low word needs a statement of its own: the operands of | have no fixed order of
        // evaluation, and both calls move the position.
        const std::uint32_t low = Word();
        return low | (static_cast<std::uint32_t>(Word()) << 16);
    }
    unsigned Byte() {
        if (at_ >= bytes_.size()) {
            ok_ = false;
            return 0;
        }
        return bytes_[at_++];
    }
    std::u16string Text() {
        std::u16string text;
        while (ok_) {
            const unsigned unit = Word();
            // Running out of data also gives 0 and ends the text here; Ok() tells that apart from
            // a real terminator.
            if (unit == 0) {
                break;
            }
            text.push_back(static_cast<char16_t>(unit));
        }
        return text;
    }
    // A class, menu or title: an ordinal after 0xFFFF, else a text.
    ClassName NameOrOrdinal() {
        // Looks ahead without moving, because a word other than 0xFFFF is already the first
        // character of the text, or its terminator.
        if (at_ + 2 <= bytes_.size() && bytes_[at_] == 0xFF && bytes_[at_ + 1] == 0xFF) {
            Word();
            return static_cast<std::uint16_t>(Word());
        }
        return Text();
    }
    void Skip(std::size_t count) {
        if (at_ + count > bytes_.size()) {
            ok_ = false;
            at_ = bytes_.size();
            return;
        }
        at_ += count;
    }
    // The outer remainder makes an aligned position skip nothing: at 6 it skips 2, at 8 it skips
    // (4 - 0) % 4 = 0.
    void AlignDword() { Skip((4 - at_ % 4) % 4); }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

struct ReadControl {
    int id = 0;
    ClassName className;
    std::u16string title;
    DluRect rect;
};

// Owns its texts, so it does not depend on the resource bytes once reading is done.
struct ReadDialog {
    std::u16string caption;
    DluSize size;
    std::optional<Font> font;  // its face is in `face`
    std::u16string face;
    std::vector<ReadControl> controls;
};

// Undoes the wrap of a 16-bit field: 0xFFFE is 65534 - 65536 = -2.
int Signed16(unsigned value) {
    return value >= 0x8000 ? static_cast<int>(value) - 0x10000 : static_cast<int>(value);
}

// Fields have no tags, only an order, so those of no interest must still be read to reach the next
// one. Gives a complete dialog or nothing.
std::optional<ReadDialog> ReadDialogResource(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    ReadDialog dialog;
    if (in.Word() != 1 || in.Word() != 0xFFFF) {
        return std::nullopt;  // not DLGTEMPLATEEX
    }
    in.Dword();  // help context
    in.Dword();  // extended style
    const std::uint32_t style = in.Dword();
    const unsigned count = in.Word();
    in.Word();  // x
    in.Word();  // y
    // Braces evaluate their items from left to right, which keeps width before height.
    dialog.size = {Signed16(in.Word()), Signed16(in.Word())};
    in.NameOrOrdinal();  // menu
    in.NameOrOrdinal();  // class
    dialog.caption = in.Text();
    // These fields are present only with this style bit; reading them without it would eat into
    // the controls.
    if ((style & kDsSetFont) != 0) {
        const int points = static_cast<int>(in.Word());
        in.Word();  // weight
        in.Byte();  // italic
        in.Byte();  // character set
        dialog.face = in.Text();
        // The face stays empty here: a view of dialog.face could dangle when the dialog is moved,
        // since short strings keep their characters inside the object.
        dialog.font = Font{{}, points};
    }
    // The count comes from the resource itself, so the Ok() test ends the loop early when fewer
    // controls follow than it promises.
    for (unsigned i = 0; i < count && in.Ok(); ++i) {
        ReadControl control;
        in.AlignDword();
        in.Dword();  // help context
        in.Dword();  // extended style
        in.Dword();  // style
        control.rect.x = Signed16(in.Word());
        control.rect.y = Signed16(in.Word());
        control.rect.cx = Signed16(in.Word());
        control.rect.cy = Signed16(in.Word());
        // The id has 32 bits in this format, so 0xFFFFFFFF comes back as -1, a control without an
        // id.
        control.id = static_cast<std::int32_t>(in.Dword());
        control.className = in.NameOrOrdinal();
        const ClassName title = in.NameOrOrdinal();
        // A title given as an ordinal, as for an icon, leaves the text empty.
        if (const auto* text = std::get_if<std::u16string>(&title)) {
            control.title = *text;
        }
        in.Skip(in.Word());  // creation data
        dialog.controls.push_back(std::move(control));
    }
    if (!in.Ok()) {
        return std::nullopt;
    }
    return dialog;
}

// Titles of the other kinds are written empty by DialogResource and ignored by
// EditedTemplate::Take.
bool Captioned(ControlKind kind) {
    return kind != ControlKind::Combo && kind != ControlKind::List && kind != ControlKind::Edit;
}

}  // namespace

std::uint16_t LanguageId(Language language) {
    return language == Language::Japanese ? kJapaneseLanguageId : kEnglishLanguageId;
}

// Controls are written in template order, which Take relies on when it compares them by position.
std::vector<std::uint8_t> DialogResource(const DialogTemplate& source, Language language) {
    const DluSize size = source.Size(language);
    const Font font = source.FontFor(language);
    Writer out;
    out.Word(1);       // version
    out.Word(0xFFFF);  // extended
    out.Dword(0);      // help context
    out.Dword((source.style & kAppWindow) != 0 ? kWsExAppWindow : 0);
    out.Dword(SystemDialogStyle(source));
    out.Word(static_cast<unsigned>(source.controls.size()));
    // The position stays 0, 0 because kDsCenter has the system centre the dialog.
    out.Word(0);
    out.Word(0);
    out.Word(static_cast<unsigned>(size.cx));
    out.Word(static_cast<unsigned>(size.cy));
    out.Word(0);  // no menu
    out.Word(0);  // the dialog class
    out.Text(source.Caption(language));
    out.Word(static_cast<unsigned>(font.points));
    out.Word(kFwNormal);
    out.Byte(0);  // not italic
    out.Byte(kDefaultCharset);
    out.Text(font.face);
    for (const ControlTemplate& control : source.controls) {
        const DluRect place = control.Rect(language);
        std::uint32_t exStyle = 0;
        const std::uint32_t style = SystemControlStyle(control, exStyle);
        // Padding goes before a control, not after it, so the last one ends without any.
        out.AlignDword();
        out.Dword(0);  // help context
        out.Dword(exStyle);
        out.Dword(style);
        out.Word(static_cast<unsigned>(place.x));
        out.Word(static_cast<unsigned>(place.y));
        out.Word(static_cast<unsigned>(place.cx));
        out.Word(static_cast<unsigned>(place.cy));
        out.Dword(static_cast<std::uint32_t>(control.id));
        out.Class(ClassOf(control.kind));
        if ((control.style & kIcon) != 0) {
            // The icon by its resource number, which the system loads from the program.
            out.Class(std::uint16_t{IDR_MAINFRAME});
        } else {
            out.Text(Captioned(control.kind) ? control.Text(language) : std::u16string_view());
        }
        out.Word(0);  // no creation data
    }
    return out.Take();
}

// The table must be in ascending order of id without repeats: `at` moves on only at an exact
// match, so a misplaced or repeated entry would start a second block with the same number. Blocks
// that would hold no entry are not made.
std::vector<StringBlock> StringBlocks(std::span<const StringEntry> table, Language language) {
    std::vector<StringBlock> blocks;
    std::size_t at = 0;
    while (at < table.size()) {
        const std::uint16_t block = StringBlockId(table[at].id);
        Writer out;
        // Blocks are numbered from 1 and hold sixteen ids: block 7 covers 96 to 111. An id missing
        // from the table still takes a zero count, as a text is found by its place alone.
        for (StringId id = (block - 1u) * 16u; id < block * 16u; ++id) {
            if (at < table.size() && table[at].id == id) {
                out.Counted(table[at].In(language));
                ++at;
            } else {
                out.Word(0);
            }
        }
        blocks.push_back({block, out.Take()});
    }
    return blocks;
}

// Walks over the texts before the wanted one: for id 100 it skips 100 % 16 = 4. An absent text and
// a block cut short both give an empty string.
std::u16string StringInBlock(std::span<const std::uint8_t> block, StringId id) {
    Reader in(block);
    for (StringId index = 0; index < id % 16; ++index) {
        in.Skip(2 * std::size_t{in.Word()});
    }
    const unsigned length = in.Word();
    std::u16string text;
    for (unsigned i = 0; i < length && in.Ok(); ++i) {
        text.push_back(static_cast<char16_t>(in.Word()));
    }
    return in.Ok() ? text : std::u16string();
}

// Checks count, ids and classes before changing anything, so false leaves the template untouched.
// Styles are not compared, and only texts, places, size and font are taken over.
bool EditedTemplate::Take(std::span<const std::uint8_t> resource, Language language) {
    const std::optional<ReadDialog> read = ReadDialogResource(resource);
    if (!read || read->controls.size() != dialog_.controls.size()) {
        return false;
    }
    for (std::size_t i = 0; i < read->controls.size(); ++i) {
        const ControlTemplate& control = dialog_.controls[i];
        if (read->controls[i].id != control.id ||
            read->controls[i].className != ClassOf(control.kind)) {
            return false;
        }
    }
    const bool japanese = language == Language::Japanese;
    (japanese ? dialog_.captionJa : dialog_.caption) = Keep(read->caption);
    // A resource without a font of its own leaves the template's.
    std::optional<Font> font;
    if (read->font) {
        font = Font{Keep(read->face), read->font->points};
    }
    if (japanese) {
        dialog_.sizeJa = read->size;
        // When neither the resource nor the template has a Japanese font, this stays unset and
        // FontFor goes on giving the English one.
        dialog_.fontJa = font ? font : dialog_.fontJa;
    } else {
        dialog_.size = read->size;
        dialog_.font = font.value_or(dialog_.font);
    }
    for (std::size_t i = 0; i < read->controls.size(); ++i) {
        ControlTemplate& control = dialog_.controls[i];
        const ReadControl& from = read->controls[i];
        if (Captioned(control.kind)) {
            (japanese ? control.textJa : control.text) = Keep(from.title);
        }
        if (japanese) {
            // Set even when it equals the English place, so later changes to the English one no
            // longer reach the Japanese dialog.
            control.rectJa = from.rect;
        } else {
            control.rect = from.rect;
        }
    }
    return true;
}

// The template holds only views, so their texts must live here. Each string has its own
// allocation: growing the list moves the pointers, not the strings, and earlier views stay valid.
std::u16string_view EditedTemplate::Keep(std::u16string text) {
    texts_.push_back(std::make_unique<std::u16string>(std::move(text)));
    return *texts_.back();
}

}  // namespace tavik::resources

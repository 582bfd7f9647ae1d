#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <tuple>
#include <type_traits>

#include "device/emulator/Clock.h"
#include "device/emulator/Drive.h"
#include "device/emulator/DriveState.h"
#include "device/emulator/StateError.h"

namespace tavik {
namespace {

using nlohmann::json;

// ParseDriveState accepts this number only, so raising it makes it refuse the files written
// before.
constexpr int kFormat = 1;

// It does not return, so the code after a failed check may rely on what was checked, such as an
// iterator that is not at the end.
[[noreturn]] void Corrupt(const std::string& what) {
    throw StateError(kErrorFileCorrupt, "state file is corrupt: " + what);
}

// The high half of a byte comes first: 0x3A becomes "3a".
std::string Hex(const std::uint8_t* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        text[2 * i] = kDigits[data[i] >> 4];
        text[2 * i + 1] = kDigits[data[i] & 0x0F];
    }
    return text;
}

// Only the lowercase digits that Hex writes are taken; "A" gives -1 and so makes the file corrupt.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Fills exactly size bytes of out or throws. A throw in mid-text leaves the earlier bytes written,
// so out should belong to an object that is dropped on failure, as the state being parsed is.
void Unhex(const json& value, const char* what, std::uint8_t* out, std::size_t size) {
    if (!value.is_string()) {
        Corrupt(std::string(what) + " is not text");
    }
    const auto& text = value.get_ref<const std::string&>();
    // The length is settled before the loop indexes the text: a 16-byte salt needs 32 characters,
    // no more and no fewer.
    if (text.size() != size * 2) {
        Corrupt(std::string(what) + " has the wrong length");
    }
    for (std::size_t i = 0; i < size; ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            Corrupt(std::string(what) + " is not hexadecimal");
        }
        // The reverse of Hex: "3a" gives 3 * 16 + 10 = 58, which is 0x3A.
        out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
}

// A missing name is an error, but a null value is returned like any other, and callers with
// optional parts test for it. The reference points into object, which must outlive it.
const json& Field(const json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) {
        Corrupt(std::string("no ") + name);
    }
    return *it;
}

// Reads a number or flag strictly as type T. The json library's get would convert between number
// types and cut values to fit, so the kind and the range are checked before the cast to T.
template <class T>
T Scalar(const json& object, const char* name) {
    const json& value = Field(object, name);
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) {
            Corrupt(std::string(name) + " is not a flag");
        }
        return value.get<bool>();
    } else if constexpr (std::is_signed_v<T>) {
        if (!value.is_number_integer()) {
            Corrupt(std::string(name) + " is not a number");
        }
        const auto n = value.get<std::int64_t>();
        // The library keeps integers without a minus sign as unsigned. One above the int64 maximum
        // would turn negative in n and could pass the check below, so it is refused here first.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Corrupt(std::string(name) + " is out of range");
        }
        if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) {
            Corrupt(std::string(name) + " is out of range");
        }
        return static_cast<T>(n);
    } else {
        // Parsed text such as -1 or 1.0 is not held as unsigned, so both are refused.
        if (!value.is_number_unsigned()) {
            Corrupt(std::string(name) + " is not a count");
        }
        const auto n = value.get<std::uint64_t>();
        // For a std::uint8_t field 255 passes and 256 is refused, where a bare cast would make it
        // 0.
        if (n > std::numeric_limits<T>::max()) {
            Corrupt(std::string(name) + " is out of range");
        }
        return static_cast<T>(n);
    }
}

const json& Object(const json& object, const char* name) {
    const json& value = Field(object, name);
    if (!value.is_object()) {
        Corrupt(std::string(name) + " is not an object");
    }
    return value;
}

const json& Array(const json& object, const char* name) {
    const json& value = Field(object, name);
    if (!value.is_array()) {
        Corrupt(std::string(name) + " is not a list");
    }
    return value;
}

json VerifierJson(const Verifier& v) {
    return {{"salt", Hex(v.salt.data(), v.salt.size())},
            {"iterations", v.iterations},
            {"check", Hex(v.check.data(), v.check.size())}};
}

Verifier ParseVerifier(const json& j) {
    if (!j.is_object()) {
        Corrupt("verifier is not an object");
    }
    Verifier v;
    Unhex(Field(j, "salt"), "salt", v.salt.data(), v.salt.size());
    v.iterations = Scalar<std::uint32_t>(j, "iterations");
    if (v.iterations == 0 || v.iterations > kMaxVerifierIterations) {
        Corrupt("verifier iterations out of range");
    }
    Unhex(Field(j, "check"), "check", v.check.data(), v.check.size());
    return v;
}

json WrappedJson(const WrappedKey& w) {
    return {{"iv", Hex(w.iv.data(), w.iv.size())},
            {"data", Hex(w.data.data(), w.data.size())},
            {"tag", Hex(w.tag.data(), w.tag.size())}};
}

WrappedKey ParseWrapped(const json& j) {
    if (!j.is_object()) {
        Corrupt("wrapped key is not an object");
    }
    WrappedKey w;
    Unhex(Field(j, "iv"), "iv", w.iv.data(), w.iv.size());
    Unhex(Field(j, "data"), "data", w.data.data(), w.data.size());
    Unhex(Field(j, "tag"), "tag", w.tag.data(), w.tag.size());
    return w;
}

// An absent value is written as null and not left out, because the reader's Field demands that the
// name be there.
json Optional(const auto& value, auto toJson) {
    return value ? toJson(*value) : json(nullptr);
}

// A plain value of a record, written and read under its name. A time keeps to what the
// drive can hold; anything else would overflow its counts.
template <class Record, class T>
struct Named {
    // name is the key in the file, so changing it makes existing files unreadable. low and high
    // count only for std::int64_t members, since Bounded skips the other types.
    const char* name;
    T Record::*member;
    std::int64_t low = std::numeric_limits<std::int64_t>::min();
    std::int64_t high = std::numeric_limits<std::int64_t>::max();
};

// The plain values, one list for the writer and the reader.
constexpr std::tuple kAreaFields{
    Named<AreaState, std::uint8_t>{"type", &AreaState::type},
    Named<AreaState, std::uint8_t>{"flags", &AreaState::flags},
    Named<AreaState, std::uint64_t>{"start", &AreaState::start},
    Named<AreaState, std::uint64_t>{"size", &AreaState::size},
    Named<AreaState, bool>{"formatted", &AreaState::formatted},
};

// One entry here both writes and reads a member of DriveState. A new entry is required at once: a
// file without that name fails in Field.
constexpr std::tuple kStateFields{
    Named<DriveState, std::uint64_t>{"capacity", &DriveState::capacity},
    Named<DriveState, bool>{"attached", &DriveState::attached},
    Named<DriveState, std::uint64_t>{"generation", &DriveState::generation},
    Named<DriveState, std::int64_t>{"return_at_ms", &DriveState::returnAtMs, 0, kMaxDriveMs},
    Named<DriveState, std::uint8_t>{"hint", &DriveState::hint},
    Named<DriveState, std::uint32_t>{"trials", &DriveState::trials},
    Named<DriveState, std::uint32_t>{"failures", &DriveState::failures},
    Named<DriveState, bool>{"unlocked", &DriveState::unlocked},
    Named<DriveState, bool>{"first_stage_passed", &DriveState::firstStagePassed},
    Named<DriveState, bool>{"lost", &DriveState::lost},
    Named<DriveState, bool>{"expired", &DriveState::expired},
    Named<DriveState, std::uint32_t>{"erase_period", &DriveState::erasePeriod},
    Named<DriveState, std::uint32_t>{"idle_lock", &DriveState::idleLock},
    Named<DriveState, std::int64_t>{"locked_at_ms", &DriveState::lockedAtMs, 0, kMaxDriveMs},
    Named<DriveState, std::int64_t>{"last_access_ms", &DriveState::lastAccessMs, 0, kMaxDriveMs},
    Named<DriveState, std::int64_t>{"aged_ms", &DriveState::agedMs, 0, kMaxAgedMs},
    Named<DriveState, bool>{"clock_inaccurate", &DriveState::clockInaccurate},
    Named<DriveState, std::int64_t>{"clock_skew_s", &DriveState::clockSkewS, -kMaxClockSkewS,
                                    kMaxClockSkewS},
};

// The fold visits the tuple entry by entry and assigns each member under its name. j must be an
// object or null, or the library throws on the lookup by name.
template <class Record, class... Fields>
void WriteFields(json& j, const Record& record, const std::tuple<Fields...>& fields) {
    std::apply([&](const auto&... f) { ((j[f.name] = record.*(f.member)), ...); }, fields);
}

// The limits are inclusive: with low 0 and high kMaxDriveMs, both ends pass and -1 is corrupt.
template <class T, class Field>
T Bounded(T value, const Field& field) {
    if constexpr (std::is_same_v<T, std::int64_t>) {
        if (value < field.low || value > field.high) {
            Corrupt(std::string(field.name) + " is out of range");
        }
    }
    return value;
}

// The type asked of Scalar is taken from the member itself, so a table entry cannot read a value
// as another type than it is stored in. Fields read before a failing one keep their new values in
// record.
template <class Record, class... Fields>
void ReadFields(const json& j, Record& record, const std::tuple<Fields...>& fields) {
    std::apply(
        [&](const auto&... f) {
            ((record.*(f.member) =
                  Bounded(Scalar<std::remove_cvref_t<decltype(record.*(f.member))>>(j, f.name), f)),
             ...);
        },
        fields);
}

// Parts that no drive could have written side by side: such a drive would unlock where it
// must not, or show areas it does not have.
void CheckAgreement(const DriveState& s) {
    if (!s.areas.empty() && !AreaTableFits(s.areas, s.capacity)) {
        Corrupt("the areas overlap, lie past the capacity or have two secure ones");
    }
    if (s.trials > kMaxTrials || (s.pending && s.pending->trials > kMaxTrials)) {
        Corrupt("trials out of range");
    }
    // Failures that reach the trials destroy the key at once.
    if (s.trials != 0 && (s.failures > s.trials || (s.failures == s.trials && !s.lost))) {
        Corrupt("more failures than trials");
    }
    if (s.finalPassword && !s.lost && !s.key.wrapped) {
        Corrupt("passwords without the key they wrap");
    }
}

}  // namespace

std::string SerializeDriveState(const DriveState& s) {
    // It starts as an explicit array so that a drive without areas gives [] and not null, which
    // Array would refuse. The same holds for faults below.
    json areas = json::array();
    for (const AreaState& a : s.areas) {
        json area = {{"label", a.label}};
        WriteFields(area, a, kAreaFields);
        areas.push_back(area);
    }
    json faults = json::array();
    for (const Fault& f : s.faults) {
        // The function is stored by name, and the reader must find that name through
        // FunctionByName. The three sense bytes form a list in the order key, asc, ascq.
        faults.push_back({{"function", FunctionName(f.function)},
                          {"code", f.code},
                          {"sense", {f.sense.key, f.sense.asc, f.sense.ascq}},
                          {"times", f.times}});
    }
    // The plain key is written only when the state holds one. The reader refuses a file that has
    // both forms, or the plain one beside a final password, so a state must keep to those rules
    // before it is written.
    json key = {{"mode", KeyModeName(s.key.mode)},
                {"plain",
                 s.key.plain ? json(Hex(s.key.plain->data(), s.key.plain->size())) : json(nullptr)},
                {"wrapped", Optional(s.key.wrapped, WrappedJson)}};
    json pending = nullptr;
    if (s.pending) {
        pending = {{"final", VerifierJson(s.pending->finalPassword)},
                   {"wrapped", Optional(s.pending->wrapped, WrappedJson)},
                   {"trials", s.pending->trials}};
    }
    json j = {
        {"format", kFormat},
        {"identity", Hex(s.identity.data(), s.identity.size())},
        {"areas", areas},
        {"key", key},
        {"first_password", Optional(s.firstPassword, VerifierJson)},
        {"final_password", Optional(s.finalPassword, VerifierJson)},
        {"pending", pending},
        {"faults", faults},
    };
    // The plain values join the same top-level object, so no name in kStateFields may repeat one
    // used above, or it would replace that entry.
    WriteFields(j, s, kStateFields);
    return j.dump(1) + "\n";
}

DriveState ParseDriveState(std::string_view text) {
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Corrupt("not a JSON object");
    }
    if (Scalar<int>(j, "format") != kFormat) {
        Corrupt("unknown format");
    }
    DriveState s;
    Unhex(Field(j, "identity"), "identity", s.identity.data(), s.identity.size());
    ReadFields(j, s, kStateFields);

    const json& areas = Array(j, "areas");
    if (areas.size() > 25) {
        Corrupt("too many areas");
    }
    for (const json& a : areas) {
        if (!a.is_object()) {
            Corrupt("area is not an object");
        }
        AreaState area;
        ReadFields(a, area, kAreaFields);
        const json& label = Field(a, "label");
        if (!label.is_string() || label.get_ref<const std::string&>().size() > 10) {
            Corrupt("bad label");
        }
        area.label = label.get<std::string>();
        s.areas.push_back(area);
    }

    const json& key = Object(j, "key");
    const json& mode = Field(key, "mode");
    if (mode == "none") {
        s.key.mode = KeyMode::kNone;
    } else if (mode == "auto") {
        s.key.mode = KeyMode::kAuto;
    } else if (mode == "manual") {
        s.key.mode = KeyMode::kManual;
    } else {
        Corrupt("unknown key mode");
    }
    if (const json& plain = Field(key, "plain"); !plain.is_null()) {
        s.key.plain.emplace();
        Unhex(plain, "plain key", s.key.plain->data(), s.key.plain->size());
    }
    if (const json& wrapped = Field(key, "wrapped"); !wrapped.is_null()) {
        s.key.wrapped = ParseWrapped(wrapped);
    }
    if ((s.key.mode == KeyMode::kNone) != (!s.key.plain && !s.key.wrapped) ||
        (s.key.plain && s.key.wrapped)) {
        Corrupt("key mode and key disagree");
    }

    if (const json& v = Field(j, "first_password"); !v.is_null()) {
        s.firstPassword = ParseVerifier(v);
    }
    if (const json& v = Field(j, "final_password"); !v.is_null()) {
        s.finalPassword = ParseVerifier(v);
    }
    if (s.firstPassword && !s.finalPassword) {
        Corrupt("first password without a final one");
    }
    if (s.finalPassword && s.key.plain) {
        Corrupt("key in the clear on a drive with passwords");
    }
    if (const json& p = Field(j, "pending"); !p.is_null()) {
        if (!p.is_object()) {
            Corrupt("pending is not an object");
        }
        PendingChange change;
        change.finalPassword = ParseVerifier(Field(p, "final"));
        if (const json& w = Field(p, "wrapped"); !w.is_null()) {
            change.wrapped = ParseWrapped(w);
        }
        change.trials = Scalar<std::uint32_t>(p, "trials");
        s.pending = change;
    }

    for (const json& f : Array(j, "faults")) {
        if (!f.is_object()) {
            Corrupt("fault is not an object");
        }
        Fault fault;
        const json& name = Field(f, "function");
        const auto function =
            name.is_string() ? FunctionByName(name.get_ref<const std::string&>()) : std::nullopt;
        if (!function) {
            Corrupt("fault on an unknown function");
        }
        fault.function = *function;
        fault.code = Scalar<std::uint32_t>(f, "code");
        const json& sense = Array(f, "sense");
        if (sense.size() != 3) {
            Corrupt("sense is not three bytes");
        }
        for (const json& b : sense) {
            if (!b.is_number_unsigned() || b.get<std::uint64_t>() > 0xFF) {
                Corrupt("sense is not three bytes");
            }
        }
        fault.sense = {sense[0].get<std::uint8_t>(), sense[1].get<std::uint8_t>(),
                       sense[2].get<std::uint8_t>()};
        fault.times = Scalar<std::uint32_t>(f, "times");
        s.faults.push_back(fault);
    }
    CheckAgreement(s);
    return s;
}

}  // namespace tavik

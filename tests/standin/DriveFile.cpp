// The drive's file: one key=value line per field.

#include <windows.h>

#include <fstream>
#include <map>
#include <sstream>

#include "Drive.h"

namespace standin {
namespace {

std::optional<std::uint64_t> Number(const std::string& text) {
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != text.npos) {
        return std::nullopt;
    }
    return std::stoull(text);
}

}  // namespace

Bytes FreshAreas() {
    Bytes entry(kEntrySize, 0);
    entry[1] = 0x01;
    PutBig(&entry[12], 8, kRestOfDrive);
    return entry;
}

std::string DriveText(const DriveState& d) {
    std::ostringstream text;
    text << "identity=" << Hex(d.identity) << "\ncapacity=" << d.capacity << "\nstate=" << d.state
         << "\ntwo_passwords=" << d.twoPasswords << "\nkey=" << d.key << "\nfirst=" << Hex(d.first)
         << "\nfinal=" << Hex(d.final) << "\ntrials=" << d.trials << "\nfailures=" << d.failures
         << "\nerase_period=" << d.erasePeriod << "\nidle_lock=" << d.idleLock
         << "\nhint=" << unsigned{d.hint} << "\nareas=" << Hex(d.areas)
         << "\ntool_area=" << d.toolArea << "\ntool_label=" << d.toolLabel
         << "\nformatted_at=" << d.formattedAt << "\nattachment=" << d.attachment
         << "\nclock_inaccurate=" << d.clockInaccurate << "\nremovable=" << d.removable
         << "\nfixed=" << d.fixed << "\n";
    return text.str();
}

std::optional<DriveState> ReadDrive(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    std::map<std::string, std::string> fields;
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            fields[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    bool ok = true;
    const auto number = [&](const char* name, std::uint64_t max) -> std::uint64_t {
        const auto value = Number(fields[name]);
        ok = ok && value && *value <= max;
        return value ? *value : 0;
    };
    const auto bytes = [&](const char* name) {
        const auto value = FromHex(fields[name]);
        ok = ok && value;
        return value ? *value : Bytes{};
    };
    const auto letter = [&](const char* name) {
        const std::string& text = fields[name];
        ok = ok && text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z';
        return ok ? text[0] : 'A';
    };
    DriveState d;
    d.identity = bytes("identity");
    d.capacity = number("capacity", ~std::uint64_t{0});
    d.state = static_cast<int>(number("state", 7));
    d.twoPasswords = number("two_passwords", 1) != 0;
    d.key = fields["key"];
    d.first = bytes("first");
    d.final = bytes("final");
    d.trials = static_cast<std::uint32_t>(number("trials", 255));
    d.failures = static_cast<std::uint32_t>(number("failures", 0xFFFFFFFF));
    d.erasePeriod = static_cast<std::uint32_t>(number("erase_period", 0xFFFFFFFF));
    d.idleLock = static_cast<std::uint32_t>(number("idle_lock", 0xFFFF));
    d.hint = static_cast<std::uint8_t>(number("hint", 0xFF));
    d.areas = bytes("areas");
    d.toolArea = fields["tool_area"] == "-1" ? -1 : static_cast<int>(number("tool_area", 24));
    d.toolLabel = fields["tool_label"];
    d.formattedAt = static_cast<std::uint32_t>(number("formatted_at", 0xFFFFFFFF));
    d.attachment = static_cast<std::uint32_t>(number("attachment", 0xFFFFFF));
    d.clockInaccurate = number("clock_inaccurate", 1) != 0;
    d.removable = letter("removable");
    d.fixed = letter("fixed");
    const bool keyKnown = d.key == "none" || d.key == "auto" || d.key == "manual";
    const bool digests =
        (d.first.empty() || d.first.size() == 32) && (d.final.empty() || d.final.size() == 32);
    if (!ok || !keyKnown || !digests || d.identity.size() != 16 || d.areas.empty() ||
        d.areas.size() % kEntrySize != 0 || d.attachment == 0) {
        return std::nullopt;
    }
    return d;
}

bool WriteDrive(const std::filesystem::path& file, const DriveState& drive) {
    std::filesystem::path fresh = file;
    fresh += L".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << DriveText(drive);
        out.flush();
        if (!out) {
            return false;
        }
    }
    return ::MoveFileExW(fresh.c_str(), file.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace standin

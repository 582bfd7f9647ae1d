/*
 * Carries out the tool's commands on the drives of a bay and reports in plain text lines. Commands
 * that report drives or volumes call PublishBay or PublishVolumes and print what these return, so
 * output and published table come from the same reading. Commands that alter an existing drive
 * hand a small function to Change, which settles the drive to the present before applying it.
 * Arguments that can be judged without the drive's state are checked before Change is called, so a
 * bad one is refused with the drive untouched.
 */
#include "tools/tavik-bay/Commands.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "device/emulator/Clock.h"
#include "device/emulator/Drive.h"
#include "device/emulator/StateError.h"
#include "device/emulator/VolumeTable.h"

namespace tavik {
namespace {

constexpr std::uint64_t kSectorsPerMb = 2048;

// Joins the letters of one drive's volumes with commas, in table order: volumes E and F give
// "E:,F:". A drive without volumes gives an empty text, which callers print in their own way.
std::string Letters(const std::vector<Volume>& volumes, unsigned number) {
    std::string text;
    for (const Volume& v : volumes) {
        if (v.drive == number) {
            if (!text.empty()) {
                text += ',';
            }
            text += v.letter;
            text += ':';
        }
    }
    return text;
}

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

// Keeps the low eight bits only and pads to two digits: 0x1f gives "1f", 5 gives "05".
std::string Hex2(unsigned value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    return {kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

// Returns a reference into views, so the caller must keep that vector alive. The result has a
// readable state: a drive that was found but could not be read is refused with its own error, and
// callers may dereference state unchecked.
const DriveView& Find(const std::vector<DriveView>& views, unsigned number) {
    const auto it = std::find_if(views.begin(), views.end(),
                                 [&](const DriveView& v) { return v.number == number; });
    if (it == views.end()) {
        throw ToolError("no drive " + std::to_string(number));
    }
    if (!it->state) {
        throw ToolError("drive " + std::to_string(number) + ": " + it->error);
    }
    return *it;
}

// The one way by which commands here alter a drive that exists. A ToolError thrown by change
// passes through as it is, since the handler below takes only StateError and adds the drive number
// to it.
void Change(const Bay& bay, unsigned number, const std::function<void(Drive&)>& change) {
    if (!bay.Store(number).Exists()) {
        throw ToolError("no drive " + std::to_string(number));
    }
    try {
        const std::int64_t now = WallMillis();
        bay.Store(number).Update([&](DriveState& state) {
            Drive drive(state, now);
            // Settling comes first, so that change works on a state brought up to now and not on
            // the one last stored.
            drive.Settle();
            change(drive);
        });
    } catch (const StateError& e) {
        throw ToolError("drive " + std::to_string(number) + ": " + e.what());
    }
}

Sense ParseSense(const std::string& text) {
    Sense sense;
    std::uint8_t* parts[] = {&sense.key, &sense.asc, &sense.ascq};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        // The window is at most two characters, so "05-20-00" is read as 05, 20 and 00. In
        // "5-20-00" the first window is "5-": parsing stops at the dash, short of the window's
        // end, and the text is refused. A window cut short by the end of the text is refused by
        // its length.
        const char* stop = p + std::min<std::ptrdiff_t>(2, end - p);
        const auto [next, ec] = std::from_chars(p, stop, *parts[i], 16);
        if (ec != std::errc() || next != stop || stop - p != 2) {
            throw ToolError("sense must be KK-AA-QQ in hexadecimal: " + text);
        }
        p = next;
        if (i < 2) {
            if (p == end || *p != '-') {
                throw ToolError("sense must be KK-AA-QQ in hexadecimal: " + text);
            }
            ++p;
        }
    }
    // Text left over after the third byte is an error too.
    if (p != end) {
        throw ToolError("sense must be KK-AA-QQ in hexadecimal: " + text);
    }
    return sense;
}

}  // namespace

void NewDrive(const Bay& bay, std::uint32_t capacityMb, std::ostream& out) {
    // Room for the 20 MiB tool area and at least 1 MB besides.
    if (capacityMb < 21) {
        throw ToolError("capacity must be at least 21 MB");
    }
    // The 64-bit constant makes the product 64-bit, so no capacity overflows it: 21 MB gives 43008
    // sectors.
    out << bay.NewDrive(capacityMb * kSectorsPerMb) << '\n';
}

void ListDrives(const Bay& bay, std::ostream& out) {
    // The letters the system's table gives: the drives as read to publish it.
    const auto [views, volumes] = PublishBay(bay);
    std::string errors;
    for (const DriveView& view : views) {
        if (!view.state) {
            // An unreadable drive does not stop the listing; its error is kept until the readable
            // ones are printed.
            errors += "drive " + std::to_string(view.number) + ": " + view.error + "\n";
            continue;
        }
        // Drive works on a state it is given by reference, so it gets a copy and the view stays as
        // it was read.
        DriveState state = *view.state;
        const Drive drive(state, 0);
        const std::string letters = Letters(volumes, view.number);
        out << view.number << ' ' << (state.attached ? "attached" : "detached") << ' '
            << int{drive.DeviceState()} << ' ' << (letters.empty() ? "-" : letters) << '\n';
    }
    if (!errors.empty()) {
        // The listing goes out before the errors are reported. The command still fails, with one
        // line per unreadable drive and the last newline cut off.
        out.flush();
        throw ToolError(errors.substr(0, errors.size() - 1));
    }
}

void ShowDrive(const Bay& bay, unsigned number, std::ostream& out) {
    const auto [views, volumes] = PublishBay(bay);
    const std::int64_t now = WallMillis();
    const DriveView& view = Find(views, number);
    DriveState s = *view.state;
    const Drive drive(s, now);
    std::string areas;
    AreaInfos table;
    drive.FillAreaInfos(table);
    for (std::uint32_t i = 0; i < table.CountByte(); ++i) {
        const AreaEntry e = table.GetEntry(i);
        // One entry reads type:flags:start:size, the first two in hexadecimal. Type 0x0a, flags
        // 0x01, start 2048 and an open-ended size give "0a:01:2048:rest".
        areas += (i != 0 ? " " : "") + Hex2(e.Type()) + ":" + Hex2(e.Flags()) + ":" +
                 std::to_string(e.Start()) + ":" +
                 (e.Size() == kAreaSizeRest ? std::string("rest") : std::to_string(e.Size()));
    }
    std::string formatted;
    // The index is the place among all areas, formatted or not, so numbers may skip: areas 0 and 2
    // give "0:A,2:B".
    for (std::size_t i = 0; i < s.areas.size(); ++i) {
        if (s.areas[i].formatted) {
            formatted +=
                (formatted.empty() ? "" : ",") + std::to_string(i) + ":" + s.areas[i].label;
        }
    }
    std::string identity;
    for (std::uint8_t b : s.identity) {
        identity += Hex2(b);
    }
    // Zero trials means no limit. The min keeps the difference from going below zero: 5 trials and
    // 7 failures leave 0.
    const std::string trialsLeft =
        s.trials == 0 ? "unlimited" : std::to_string(s.trials - std::min(s.failures, s.trials));
    out << "state=" << int{drive.DeviceState()} << '\n'
        << "attached=" << YesNo(s.attached) << '\n'
        << "letters=" << Letters(volumes, number) << '\n'
        << "identity=" << identity << '\n'
        << "capacity_mb=" << s.capacity / kSectorsPerMb << '\n'
        << "two_passwords=" << YesNo(s.firstPassword.has_value()) << '\n'
        << "trials_left=" << trialsLeft << '\n'
        << "key=" << KeyModeName(s.key.mode) << '\n'
        << "erase_period=" << s.erasePeriod << '\n'
        << "idle_lock=" << s.idleLock << '\n'
        << "elapsed=" << drive.ElapsedSeconds() << '\n'
        << "expired=" << YesNo(s.expired) << '\n'
        << "clock_inaccurate=" << YesNo(s.clockInaccurate) << '\n'
        << "clock_skew=" << s.clockSkewS << '\n'
        << "hint=" << int{s.hint} << '\n'
        << "areas=" << areas << '\n'
        << "formatted=" << formatted << '\n';
}

void ListVolumes(const Bay& bay, std::ostream& out) {
    for (const Volume& v : PublishVolumes(bay)) {
        out << v.letter << ": " << v.drive << ' ' << (v.fixed ? "fixed" : "removable") << " \""
            << v.label << "\" " << v.folder.string() << '\n';
    }
}

void PlugDrive(const Bay& bay, unsigned number, bool attach) {
    Change(bay, number, [attach](Drive& drive) {
        if (attach) {
            drive.Plug();
        } else {
            drive.Unplug();
        }
    });
}

void AgeDrive(const Bay& bay, unsigned number, std::int64_t seconds) {
    if (seconds < 0) {
        throw ToolError("a drive cannot grow younger");
    }
    Change(bay, number, [seconds](Drive& drive) {
        // Checked here because agedMs is known only once the drive is loaded. Dividing the
        // remaining room, rather than multiplying seconds by 1000, avoids overflow for huge input.
        // With 2500 ms left the quotient is 2, so 2 seconds pass and 3 are refused.
        if (seconds > (kMaxAgedMs - drive.State().agedMs) / 1000) {
            throw ToolError("a drive cannot be aged more than " +
                            std::to_string(kMaxAgedMs / 1000) + " seconds in all");
        }
        drive.Age(seconds);
    });
}

void SetClock(const Bay& bay, unsigned number, std::optional<std::int64_t> skew) {
    // A skew of 0 is a real value and is checked like any other; only an absent skew marks the
    // clock inaccurate.
    if (skew && !DriveClock(WallMillis() / 1000, *skew)) {
        throw ToolError("the drive's clock keeps the years 1 to 9999; --skew " +
                        std::to_string(*skew) + " leaves them");
    }
    Change(bay, number, [skew](Drive& drive) {
        if (skew) {
            drive.SetClockSkew(*skew);
        } else {
            drive.MarkClockInaccurate();
        }
    });
}

void SetFault(const Bay& bay, unsigned number, const FaultRequest& request) {
    const auto function = FunctionByName(request.function);
    if (!function) {
        throw ToolError("no library function " + request.function);
    }
    Fault fault;
    fault.function = *function;
    fault.times = request.times;
    // Sense bytes take precedence over an error code; with neither, the fault reports access
    // denied.
    if (request.sense) {
        fault.sense = ParseSense(*request.sense);
    } else {
        fault.code = request.error.value_or(kErrorAccessDenied);
    }
    Change(bay, number, [&fault](Drive& drive) { drive.SetFault(fault); });
}

}  // namespace tavik

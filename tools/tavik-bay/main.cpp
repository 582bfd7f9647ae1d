// tavik-bay: creates, plugs, unplugs, ages and breaks the emulated drives of a bay.
#include <CLI/CLI.hpp>

#include <iostream>

#include "device/emulator/VolumeTable.h"
#include "tools/tavik-bay/Commands.h"

using namespace tavik;

// Declares the command line, parses it, then runs the chosen command. Returns 0 on success, 1 when
// a command fails and 2 when the command line itself is wrong.
int main(int argc, char** argv) {
    CLI::App app{"Creates, plugs, ages and breaks the emulated Tavik drives of a bay."};
    app.name("tavik-bay");
    // Exactly one subcommand must be given, so the chain of tests below runs one branch.
    app.require_subcommand(1);
    std::string bayFolder;
    app.add_option("--bay", bayFolder, "the bay folder (default: TAVIK_BAY, else the user's)");

    std::uint32_t capacityMb = 8192;
    auto* cmdNew =
        app.add_subcommand("new", "a new, never set up drive, attached; prints its number");
    cmdNew->add_option("--capacity-mb", capacityMb, "capacity in MB");

    auto* cmdList =
        app.add_subcommand("list", "one line per drive: number, attachment, state, letters");
    auto* cmdVolumes = app.add_subcommand("volumes", "one line per volume of the attached drives");

    // Shared by the subcommands that take a drive number. This works because only one of them is
    // parsed in a run.
    unsigned number = 0;
    auto* cmdShow = app.add_subcommand("show", "key=value lines of one drive");
    cmdShow->add_option("N", number, "drive number")->required();
    auto* cmdPlug = app.add_subcommand("plug", "attach a drive");
    cmdPlug->add_option("N", number, "drive number")->required();
    auto* cmdUnplug = app.add_subcommand("unplug", "detach a drive");
    cmdUnplug->add_option("N", number, "drive number")->required();

    std::int64_t seconds = 0;
    auto* cmdAge = app.add_subcommand("age", "let seconds pass for the erase and idle counters");
    cmdAge->add_option("N", number, "drive number")->required();
    cmdAge->add_option("SECONDS", seconds, "seconds")->required();

    std::int64_t skew = 0;
    auto* cmdClock =
        app.add_subcommand("clock", "set the drive's clock off the PC's, or mark it inaccurate");
    cmdClock->add_option("N", number, "drive number")->required();
    auto* optSkew =
        cmdClock->add_option("--skew", skew, "seconds ahead of the PC (negative: behind)");
    bool inaccurate = false;
    auto* optInaccurate =
        cmdClock->add_flag("--inaccurate", inaccurate, "mark the clock inaccurate");
    // Giving both is a parse error. Giving neither gets past the parser and is caught when the
    // command runs.
    optSkew->excludes(optInaccurate);

    FaultRequest fault;
    std::uint32_t errorCode = 0;
    std::string sense;
    auto* cmdFail = app.add_subcommand("fail", "make the next calls of a library function fail");
    cmdFail->add_option("N", number, "drive number")->required();
    cmdFail->add_option("FUNCTION", fault.function, "e.g. GetTimeStatus or TAVIK_GetTimeStatus")
        ->required();
    auto* optError = cmdFail->add_option("--error", errorCode, "error code (default 5)");
    auto* optSense = cmdFail->add_option("--sense", sense, "sense bytes KK-AA-QQ in hexadecimal");
    optError->excludes(optSense);
    cmdFail->add_option("--times", fault.times, "how many calls fail (default 1; 0 clears)");

    try {
        // The options hold references to the locals above and fill them here; those not given keep
        // their defaults, such as 8192 for the capacity.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // A request for help arrives as an exception derived from ParseError, so it must be caught
        // first. Otherwise asking for help would end as a usage error with code 2.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "tavik-bay: " << e.what() << '\n';
        return 2;
    }

    try {
        // Opened only after parsing succeeded, so help and usage errors never get as far as the
        // bay. It stands inside the try, so a failure to find or open the folder is reported like
        // a failed command.
        const Bay bay(bayFolder.empty() ? DefaultBayRoot() : std::filesystem::path(bayFolder));
        if (*cmdNew) {
            NewDrive(bay, capacityMb, std::cout);
        } else if (*cmdList) {
            ListDrives(bay, std::cout);
        } else if (*cmdVolumes) {
            ListVolumes(bay, std::cout);
        } else if (*cmdShow) {
            ShowDrive(bay, number, std::cout);
        } else if (*cmdPlug || *cmdUnplug) {
            // One branch serves both commands: true attaches, and false can only mean unplug here.
            PlugDrive(bay, number, static_cast<bool>(*cmdPlug));
        } else if (*cmdAge) {
            AgeDrive(bay, number, seconds);
        } else if (*cmdClock) {
            // Testing the option asks whether it was given, not what it holds, so "--skew 0"
            // counts as a skew and sets the clock level with the PC's.
            if (!*optSkew && !inaccurate) {
                throw ToolError("clock needs --skew SECONDS or --inaccurate");
            }
            SetClock(bay, number, *optSkew ? std::optional(skew) : std::nullopt);
        } else if (*cmdFail) {
            // Copied only when given, so that SetFault can tell an explicit code, even 0, from
            // none and choose its default. The same holds for the sense bytes.
            if (*optError) {
                fault.error = errorCode;
            }
            if (*optSense) {
                fault.sense = sense;
            }
            SetFault(bay, number, fault);
        }
        // Every command may have moved a volume; the system's table follows.
        PublishVolumes(bay);
    } catch (const ToolError& e) {
        std::cerr << "tavik-bay: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "tavik-bay: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

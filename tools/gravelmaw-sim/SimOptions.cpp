/*
 * Reads the command line of the batch tool into a SimOptions value and holds its usage text. Parse
 * walks the arguments in pairs of option and value, checks numbers through Number and Seeds, and
 * stops at the first problem, which it leaves as text in error instead of throwing. Options about
 * the match itself are gathered unchecked for the game's own command line.
 */
#include "tools/gravelmaw-sim/SimOptions.h"

#include <charconv>

namespace {
// Succeeds only if the whole string is a number: "12x" is refused although out already holds 12,
// so out counts only after true. Empty text, a leading space or a plus sign fails too.
template <class T>
bool Number(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// "A-B" or a single seed.
bool Seeds(const std::string& s, unsigned& first, unsigned& last) {
    auto dash = s.find('-');
    // The comma expression copies first into last and yields true, so "7" becomes 7 to 7.
    if (dash == std::string::npos) return Number(s, first) && (last = first, true);
    // Splits at the first dash: "5-9" gives 5 to 9, "9-5" fails the order test, and "-5" fails on
    // its empty first half.
    return Number(s.substr(0, dash), first) && Number(s.substr(dash + 1), last) && first <= last;
}
}  // namespace

// The limits quoted here are plain text and Parse enforces its own, so change both together.
const char* SimOptions::Usage() {
    return "usage: gravelmaw-sim [--mode M] [--arena N | --level N | --scene NAME] [--truck N] [--upgrades K] [--seeds A-B]\n"
           "                     [--jobs J] [--json FILE] [--save FILE] [--work DIR] [--timeout S] [--game PATH]\n"
           "  Plays one seeded headless match per seed (gravelmaw --headless --seed N) on J worker processes,\n"
           "  each in a data directory of its own, and prints the balance table.\n"
           "  --mode M       as the game takes it (default single-race); --arena N, --level N, --scene NAME and\n"
           "                 --server H:P too\n"
           "  --truck N      the garage truck the player drives (the save selects it and has it unlocked)\n"
           "  --upgrades K   upgrades bought for it, 0-5 (5: fully upgraded)\n"
           "  --seeds A-B    the seeds to play (default 1-100)\n"
           "  --jobs J       worker processes (default: the machine's cores)\n"
           "  --json FILE    every match's record, the failed runs and the summary as JSON\n"
           "  --save FILE    start every run from this save instead of a new player's\n"
           "  --work DIR     keep the runs' data directories here (default: a temporary folder)\n"
           "  --timeout S    seconds a run may take before it counts as failed (default 120)\n"
           "  --game PATH    the game executable (default: the one built beside this tool)\n";
}

SimOptions SimOptions::Parse(const std::vector<std::string>& args, const std::string& defaultGame, int defaultJobs) {
    SimOptions o;
    o.game = defaultGame;
    o.jobs = defaultJobs > 0 ? defaultJobs : 1;
    for (size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        // Handled before the value check because it takes no value. Parsing goes on, so a later
        // mistake still sets error.
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            o.error = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument " + a;
            break;
        }
        // Steps over the value; the loop's own increment then lands on the next option.
        const std::string& v = args[++i];
        if (a == "--mode" || a == "--arena" || a == "--level" || a == "--scene" || a == "--server") {
            // Kept in the order given, repeats included, as separate arguments.
            o.matchArgs.insert(o.matchArgs.end(), {a, v});
        } else if (a == "--truck") {
            int n = 0;
            if (!Number(v, n) || n < 1) o.error = "--truck takes a garage number from 1";
            // Stored even when the check failed, so error has to be looked at before the other
            // members.
            o.truck = n;
        } else if (a == "--upgrades") {
            if (!Number(v, o.upgrades) || o.upgrades < 0 || o.upgrades > 5) o.error = "--upgrades takes 0 to 5";
        } else if (a == "--seeds") {
            if (!Seeds(v, o.firstSeed, o.lastSeed)) o.error = "--seeds takes A-B (A <= B) or one seed";
        } else if (a == "--jobs") {
            if (!Number(v, o.jobs) || o.jobs < 1) o.error = "--jobs takes a whole number from 1";
        } else if (a == "--timeout") {
            // Parsed as an int, so "1.5" is refused.
            int s = 0;
            if (!Number(v, s) || s < 1) o.error = "--timeout takes whole seconds from 1";
            o.timeout = s;
        } else if (a == "--json") {
            o.json = v;
        } else if (a == "--save") {
            o.save = v;
        } else if (a == "--work") {
            o.work = v;
        } else if (a == "--game") {
            o.game = v;
        } else {
            o.error = "unknown option " + a;
        }
    }
    return o;
}

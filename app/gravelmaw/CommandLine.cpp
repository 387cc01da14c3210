/*
 * Turns the game's arguments into a CommandLine value and holds the usage text and the tests for
 * mode names. Parse walks the arguments once, left to right, and stops at the first one it cannot
 * accept, leaving a message in error. It neither prints nor exits, so the caller has to look at
 * error before relying on the other fields, which may be only partly filled. A repeated option
 * overwrites its earlier value, except --server, whose pairs are collected in order.
 */
#include "app/gravelmaw/CommandLine.h"

#include <charconv>

namespace {
template <class T>
bool parseNumber(const std::string& s, T& out) {
    // from_chars skips no leading spaces and takes no plus sign, and the end test refuses
    // leftovers such as the "x" in "12x". An overflowing number returns an error and leaves out as
    // it was.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

bool CommandLine::IsMode(const std::string& mode) {
    // HeadlessDirector::ParseMode accepts the same six names, and the usage and the --mode error
    // list them too; a new mode has to be added in all these places.
    for (const char* m : {"single-race", "time-trial", "levels", "multiplayer-race", "last-man", "demolition"})
        if (mode == m) return true;
    return false;
}

bool CommandLine::IsOnlineMode(const std::string& mode) {
    return mode == "multiplayer-race" || mode == "last-man" || mode == "demolition";
}

const char* CommandLine::Usage() {
    return "usage: gravelmaw [--headless] [--frames N] [--data-dir DIR] [--seed N]\n"
           "                 [--mode single-race|time-trial|levels|multiplayer-race|last-man|demolition]\n"
           "                 [--arena N] [--level N] [--name NAME] [--test-unlock] [--server HOST:PORT]\n"
           "                 [--screenshot FILE] [--scene NAME] [--record FILE]\n"
           "  --headless      play without a window (text output): the menus are walked as a\n"
           "                  player would, a step a line; a gate of the menus (rank, a locked\n"
           "                  arena or level, no connection) stops with its reason, status 2\n"
           "  --frames N      run N frames, then quit\n"
           "  --data-dir DIR  keep the save file and settings in DIR\n"
           "  --seed N        seed the random source, so a run can be repeated\n"
           "  --mode M        the match to play: single-race (default), time-trial, levels, or online:\n"
           "                  multiplayer-race, last-man or demolition (a room on the room server)\n"
           "  --arena N       arena 1-4 for single race and time trial (default 1)\n"
           "  --level N       level 1-15 for the levels mode (default 1)\n"
           "  --name NAME     the player's name, as typed into the name panel (kept in the save)\n"
           "  --test-unlock   tap the menu's hidden test spot 51 times first: rank 10, 50000 gold\n"
           "                  and 50000 cash, so every mode and arena opens\n"
           "  --server H:P    the room server for online play (default: the setting\n"
           "                  GRAVELMAW_SERVER, else 127.0.0.1:5055)\n"
           "  --screenshot F  write what the window shows at the end as a PNG\n"
           "  --scene NAME    play the race track of that scene (single race and time trial), also\n"
           "                  the tracks that have no arena number: Race_Track_01, Race_Track_03_Final\n"
           "  --record FILE   write the match's record (every truck's place, times, kills, deaths,\n"
           "                  damage, pickups and time stuck) as JSON at the end\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, even one starting with dashes, and moves
        // the loop's own index past it. When there is none it sets error and returns false, and
        // the caller's break leaves the for loop.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                cl.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--frames") {
            if (!value(v)) break;
            // Negative counts are refused because -1 is the field's mark for no limit; 0 is
            // accepted.
            if (!parseNumber(v, cl.frames) || cl.frames < 0) cl.error = "--frames takes a whole number >= 0";
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) break;
        } else if (a == "--seed") {
            if (!value(v)) break;
            // Parsed into a local first, so the optional stays empty on failure and --seed 0
            // remains distinct from no seed at all.
            unsigned s = 0;
            if (!parseNumber(v, s))
                cl.error = "--seed takes a whole number";
            else
                cl.seed = s;
        } else if (a == "--mode") {
            if (!value(cl.mode)) break;
            // An absent --mode leaves the string empty, meaning single race, but an empty value
            // typed after --mode matches no name and is refused.
            if (!IsMode(cl.mode))
                cl.error = "--mode takes single-race, time-trial, levels, multiplayer-race, last-man or demolition";
        } else if (a == "--arena" || a == "--level") {
            if (!value(v)) break;
            int n = 0;
            if (!parseNumber(v, n) || n < 1) cl.error = a + " takes a whole number from 1";
            (a == "--arena" ? cl.arena : cl.level) = n;
        } else if (a == "--name") {
            if (!value(cl.name)) break;
            if (cl.name.empty()) cl.error = "--name takes a name";
        } else if (a == "--test-unlock") {
            cl.testUnlock = true;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) break;
        } else if (a == "--record") {
            if (!value(cl.record)) break;
        } else if (a == "--scene") {
            if (!value(cl.scene)) break;
            if (cl.scene.empty()) cl.error = "--scene takes a scene name";
        } else if (a == "--server") {
            if (!value(v)) break;
            // Option and value go in as two neighbouring entries, in the form they were typed. The
            // address itself is not parsed here.
            cl.passThrough.push_back(a);
            cl.passThrough.push_back(v);
        } else {
            cl.error = "unknown option " + a;
        }
        // Stops at once so that a later argument cannot replace the first message. Note that
        // --help does not end the loop, so help and error can both be set.
        if (!cl.error.empty()) break;
    }
    return cl;
}

#include "app/gravelmaw/CommandLine.h"

#include <charconv>

namespace {
template <class T>
bool parseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

const char* CommandLine::Usage() {
    return "usage: gravelmaw [--headless] [--frames N] [--data-dir DIR] [--seed N]\n"
           "  --headless      play without a window (text output)\n"
           "  --frames N      run N frames, then quit\n"
           "  --data-dir DIR  keep the save file and settings in DIR\n"
           "  --seed N        seed the random source, so a run can be repeated\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            if (!parseNumber(v, cl.frames) || cl.frames < 0) cl.error = "--frames takes a whole number >= 0";
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) break;
        } else if (a == "--seed") {
            if (!value(v)) break;
            unsigned s = 0;
            if (!parseNumber(v, s))
                cl.error = "--seed takes a whole number";
            else
                cl.seed = s;
        } else {
            cl.error = "unknown option " + a;
        }
        if (!cl.error.empty()) break;
    }
    return cl;
}

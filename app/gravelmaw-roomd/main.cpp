// gravelmaw-roomd: the room server for online matches. Runs in the foreground, logs one line
// per room event and a summary every few seconds, and stops cleanly on SIGINT or SIGTERM.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "kits/rooms/Endpoint.h"
#include "kits/rooms/RedisDirectory.h"
#include "kits/rooms/RoomServer.h"

namespace {

// The only state the signal handler shares with main. A handler may portably write a volatile
// sig_atomic_t but may not call printf, so it just sets the flag, and the stopping line and the
// shutdown are left to main.
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

void PrintLine(const std::string& line) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    std::printf("%s %s\n", stamp, line.c_str());
    // Stdout is block buffered when it goes to a pipe or a file; without the flush a log reader
    // would see lines late and in bursts.
    std::fflush(stdout);
}

// Returns the exit status so that main can return the call itself: 2 stands for a bad command
// line, 1 for a server that did not start.
int Usage(const char* self) {
    std::fprintf(stderr,
                 "usage: %s [--listen HOST:PORT] [--summary SECONDS] [--quiet] [--max-connections N]\n"
                 "          [--max-per-address N] [--idle-expiry SECONDS] [--peer-timeout SECONDS]\n"
                 "          [--redis HOST:PORT --node-name NAME [--public HOST:PORT]]\n"
                 "  --listen           address to serve on (default 127.0.0.1:5055; port 0: any free one)\n"
                 "  --summary          seconds between summary lines (default 10)\n"
                 "  --quiet            no line per room event, only summaries\n"
                 "  --max-connections  connections at once, at most 4095 (default 4000)\n"
                 "  --max-per-address  connections one address may hold, 0 for no bound (default 32)\n"
                 "  --idle-expiry      seconds a connection may sit in no room (default 60)\n"
                 "  --peer-timeout     seconds without an answer before a client counts as gone (default 5)\n"
                 "  --redis            join the cluster of servers that share this Redis (default: alone)\n"
                 "  --node-name        this server's name in the cluster (unique)\n"
                 "  --public           where clients reach this server (default: the listen address)\n",
                 self);
    return 2;
}

// HOST:PORT as everywhere, and port 0 for any free one (its number is in the first line).
std::optional<rooms::Endpoint> ParseListenAddress(const std::string& text) {
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ":0") == 0) {
        auto parsed = rooms::Endpoint::Parse(text.substr(0, text.size() - 2));
        if (parsed) parsed->port = 0;
        return parsed;
    }
    return rooms::Endpoint::Parse(text);
}

// A number option's value; false when it is not a number in [low, high].
bool ParseNumber(const char* text, double low, double high, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    // An empty text fails on end == text and "10s" on the leftover "s". NaN fails both
    // comparisons, so it is refused too. The parsed value is written to out even on failure, so it
    // counts only after a true result.
    return end != text && *end == '\0' && out >= low && out <= high;
}

}  // namespace

int main(int argc, char** argv) {
    rooms::Endpoint listen;
    double summaryEvery = 10.0;
    bool quiet = false;
    rooms::RoomServerConfig config;
    std::optional<rooms::Endpoint> redis;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Guards each argv[++i] below. The index moves inside the conditions, so a number that is
        // refused has already been consumed; arg then matches no later branch and the chain ends
        // in Usage.
        const bool hasValue = i + 1 < argc;
        double number = 0;
        if (arg == "--listen" && hasValue) {
            auto parsed = ParseListenAddress(argv[++i]);
            if (!parsed) {
                std::fprintf(stderr, "bad --listen address: %s\n", argv[i]);
                return 2;
            }
            listen = *parsed;
        } else if (arg == "--summary" && hasValue && ParseNumber(argv[++i], 0.01, 1e6, number)) {
            summaryEvery = number;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--max-connections" && hasValue && ParseNumber(argv[++i], 1, 4095, number)) {
            // The cast drops a fraction, so 100.9 becomes 100; the lower bound of 1 keeps the
            // result from reaching zero.
            config.maxPeers = static_cast<std::size_t>(number);
        } else if (arg == "--max-per-address" && hasValue && ParseNumber(argv[++i], 0, 4095, number)) {
            config.maxConnectionsPerAddress = static_cast<std::size_t>(number);
        } else if (arg == "--idle-expiry" && hasValue && ParseNumber(argv[++i], 1, 1e6, number)) {
            config.idleSeconds = number;
        } else if (arg == "--peer-timeout" && hasValue && ParseNumber(argv[++i], 0.5, 60, number)) {
            config.peerTimeoutSeconds = number;
        } else if ((arg == "--redis" || arg == "--public") && hasValue) {
            // Both options take an address of the same form, so one branch parses it, and the
            // conditional below picks which of the two optionals receives it. After ++i, argv[i]
            // is the value, which is what the error message quotes.
            auto parsed = rooms::Endpoint::Parse(argv[++i]);
            if (!parsed) {
                std::fprintf(stderr, "bad %s address: %s\n", arg.c_str(), argv[i]);
                return 2;
            }
            (arg == "--redis" ? redis : config.publicAddress) = *parsed;
        } else if (arg == "--node-name" && hasValue) {
            config.nodeName = argv[++i];
        } else {
            return Usage(argv[0]);
        }
    }
    // Keeps the reserve to at most a twentieth of all connections: 4000 allow 200, 100 allow 5,
    // and fewer than 20 allow none. It has to follow the loop, since --max-connections may come
    // anywhere on the command line.
    config.reservedSlots = std::min(config.reservedSlots, config.maxPeers / 20);
    // Comparing the two booleans with != refuses one option without the other. An empty node name
    // counts as not given.
    if (redis.has_value() != !config.nodeName.empty()) {
        std::fprintf(stderr, "--redis and --node-name go together\n");
        return 2;
    }
    // A wildcard address says where to listen, not where to connect, so it cannot stand in for the
    // public address that clients are told in a cluster.
    if (redis && !config.publicAddress && (listen.host == "0.0.0.0" || listen.host == "::")) {
        std::fprintf(stderr, "--public HOST:PORT is needed in a cluster when listening on %s\n", listen.host.c_str());
        return 2;
    }
    if (redis) {
        rooms::RedisDirectory::Settings settings;
        settings.host = redis->host;
        settings.port = redis->port;
        config.directory = std::make_shared<rooms::RedisDirectory>(settings);
    }

    config.host = listen.host;
    config.port = listen.port;
    // Quiet drops the line per room event (they start with the room's or the player's name),
    // not what concerns the server itself (abuse, slots, the cluster).
    config.log = [quiet](const std::string& line) {
        // rfind with position 0 can match only at the very start, so this is a prefix test. With
        // --quiet, a line starting with room "Alpha" is dropped, while one that merely mentions a
        // room further on is printed.
        if (!quiet || (line.rfind("room \"", 0) != 0 && line.rfind("\"", 0) != 0)) PrintLine(line);
    };
    rooms::RoomServer server(config);
    if (!server.Start()) {
        PrintLine("gravelmaw-roomd: cannot start on " + listen.ToString());
        return 1;
    }

    // Installed only once the server has started; until then both signals keep their default
    // action and end the process. The braces zero the flags, so SA_RESTART is off and a blocking
    // system call may return early on a signal.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    // Prints the server's own port rather than listen.port, which is 0 when any free port was
    // asked for.
    PrintLine("gravelmaw-roomd listening on " + listen.host + ":" + std::to_string(server.port()));
    double nextSummary = server.Now() + summaryEvery;
    std::uint64_t lastMessages = 0;
    double lastSummary = server.Now();
    // The flag is looked at between calls of Service, so a stop takes effect once the current call
    // has returned.
    while (!g_stop) {
        server.Service(5);
        double now = server.Now();
        if (now < nextSummary) continue;
        rooms::RoomServerStats s = server.stats();
        // Divides by the time that really passed, not by summaryEvery, because a summary can run
        // late: 1500 new messages over 12 seconds give 125 a second, not 150.
        double rate = static_cast<double>(s.messagesIn - lastMessages) / (now - lastSummary);
        // uint64_t is unsigned long on some platforms, while %llu requires unsigned long long; a
        // variadic call does not convert it.
        auto n = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
        char line[512];
        std::snprintf(line, sizeof line,
                      "summary: %llu rooms, %llu players, %llu connections, %llu free slots, %.0f messages/s in, "
                      "%llu malformed, %llu throttled, %llu refused, %llu disconnected for abuse, "
                      "%llu attempts from refused addresses, %llu expired, %llu let go for newcomers, "
                      "%llu send failures",
                      n(s.rooms), n(s.players), n(s.connections), n(s.freeSlots), rate, n(s.malformed),
                      n(s.throttled), n(s.refused), n(s.disconnectedForAbuse), n(s.refusedAddresses), n(s.expired),
                      n(s.madeRoom), n(s.sendFailures));
        PrintLine(line);
        lastMessages = s.messagesIn;
        lastSummary = now;
        // Counted from now, not from the missed due time, so a delay causes no run of catch-up
        // lines: with 10 seconds between them, a summary due at 20 but printed at 23 is followed
        // by one at 33.
        nextSummary = now + summaryEvery;
    }
    PrintLine("gravelmaw-roomd stopping");
    server.Stop();
    return 0;
}

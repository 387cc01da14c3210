// gravelmaw-roomd: the room server for online matches. Runs in the foreground, logs one line
// per room event and a summary every few seconds, and stops cleanly on SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "kits/rooms/Endpoint.h"
#include "kits/rooms/RoomServer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

void PrintLine(const std::string& line) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    std::printf("%s %s\n", stamp, line.c_str());
    std::fflush(stdout);
}

int Usage(const char* self) {
    std::fprintf(stderr,
                 "usage: %s [--listen HOST:PORT] [--summary SECONDS] [--quiet]\n"
                 "  --listen   address to serve on (default 127.0.0.1:5055)\n"
                 "  --summary  seconds between summary lines (default 10)\n"
                 "  --quiet    no line per room event, only summaries\n",
                 self);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    rooms::Endpoint listen;
    double summaryEvery = 10.0;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--listen" && i + 1 < argc) {
            auto parsed = rooms::Endpoint::Parse(argv[++i]);
            if (!parsed) {
                std::fprintf(stderr, "bad --listen address: %s\n", argv[i]);
                return 2;
            }
            listen = *parsed;
        } else if (arg == "--summary" && i + 1 < argc) {
            summaryEvery = std::atof(argv[++i]);
            if (summaryEvery <= 0) return Usage(argv[0]);
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            return Usage(argv[0]);
        }
    }

    rooms::RoomServerConfig config;
    config.host = listen.host;
    config.port = listen.port;
    config.log = [quiet](const std::string& line) {
        if (!quiet) PrintLine(line);
    };
    rooms::RoomServer server(config);
    if (!server.Start()) {
        PrintLine("gravelmaw-roomd: cannot listen on " + listen.ToString());
        return 1;
    }

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    PrintLine("gravelmaw-roomd listening on " + listen.host + ":" + std::to_string(server.port()));
    double nextSummary = server.Now() + summaryEvery;
    std::uint64_t lastMessages = 0;
    double lastSummary = server.Now();
    while (!g_stop) {
        server.Service(5);
        double now = server.Now();
        if (now < nextSummary) continue;
        rooms::RoomServerStats s = server.stats();
        double rate = static_cast<double>(s.messagesIn - lastMessages) / (now - lastSummary);
        char line[256];
        std::snprintf(line, sizeof line,
                      "summary: %llu rooms, %llu players, %llu connections, %.0f messages/s in, "
                      "%llu malformed, %llu throttled, %llu refused, %llu disconnected for abuse",
                      static_cast<unsigned long long>(s.rooms), static_cast<unsigned long long>(s.players),
                      static_cast<unsigned long long>(s.connections), rate,
                      static_cast<unsigned long long>(s.malformed), static_cast<unsigned long long>(s.throttled),
                      static_cast<unsigned long long>(s.refused),
                      static_cast<unsigned long long>(s.disconnectedForAbuse));
        PrintLine(line);
        lastMessages = s.messagesIn;
        lastSummary = now;
        nextSummary = now + summaryEvery;
    }
    PrintLine("gravelmaw-roomd stopping");
    server.Stop();
    return 0;
}

// Join-random among thousands of open rooms of three modes: the index looks only at rooms of
// the expected mode and size, so the cost stays flat however many rooms the server holds.
// Against it, the walk over every room in age order that the index replaced.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "kits/rooms/MatchmakingIndex.h"
#include "kits/rooms/ServerRoom.h"

using namespace rooms;

namespace {

// `count` rooms, one player each; modes 1-3 in turn, except that the newest hundredth are
// the only ones of mode 4, so a request for mode 4 must pass all the others in age order.
struct ManyRooms {
    std::vector<std::unique_ptr<ServerRoom>> rooms;
    MatchmakingIndex index;

    explicit ManyRooms(int count) {
        for (int i = 0; i < count; ++i) {
            const int mode = i >= count - count / 100 ? 4 : 1 + i % 3;
            msg::CreateRoom options{"Room " + std::to_string(i), 4, true, true, {{"gameType", Value(mode)}}, {"gameType"}};
            rooms.push_back(std::make_unique<ServerRoom>(options, static_cast<std::uint64_t>(i + 1)));
            rooms.back()->AddMember(static_cast<std::uint32_t>(i + 1), "Host");
            index.Update(*rooms.back());
        }
    }
};

const PropertyTable kExpected{{"gameType", Value(4)}};

void JoinRandomIndexed(benchmark::State& state) {
    ManyRooms many(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(many.index.FindRandom(kExpected, 4));
}
BENCHMARK(JoinRandomIndexed)->Arg(100)->Arg(3900);

void JoinRandomWalkingEveryRoom(benchmark::State& state) {
    ManyRooms many(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ServerRoom* found = nullptr;
        for (auto& room : many.rooms)
            if (room->MatchesRandomJoin(kExpected, 4)) {
                found = room.get();
                break;
            }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(JoinRandomWalkingEveryRoom)->Arg(100)->Arg(3900);

}  // namespace

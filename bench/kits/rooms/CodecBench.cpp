// Cost of the protocol's hot path: a truck-state message encoded and decoded.
#include <benchmark/benchmark.h>

#include "kits/rooms/MessageCodec.h"

using namespace rooms;

namespace {

msg::ViewStateEvent TruckState() {
    return {100001, 1, 12.5,
            {Value(Vec3{1, 0.5f, 2}), Value(Quat{0, 0.38f, 0, 0.92f}), Value(Vec3{12, 0, 3}), Value(123456)}};
}

void EncodeTruckState(benchmark::State& state) {
    Message m = TruckState();
    // The message and the buffer are set up before the timed loop, so each iteration reuses one
    // vector and building the message is not measured.
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        MessageCodec::EncodeInto(m, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(EncodeTruckState);

void DecodeTruckState(benchmark::State& state) {
    auto bytes = MessageCodec::Encode(TruckState());
    for (auto _ : state) {
        auto r = MessageCodec::Decode(bytes);
        // Handing the result to DoNotOptimize keeps the compiler from discarding a decode whose
        // output nothing else reads.
        benchmark::DoNotOptimize(r.message);
    }
}
BENCHMARK(DecodeTruckState);

}  // namespace

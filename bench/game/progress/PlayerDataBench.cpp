// Save and load of a typical record (5 vehicles, 4 arenas), beside the platform's own
// serialiser under mono doing the same work in the same run. Both sides time the
// in-memory part (record to bytes, bytes to record); the disk write is timed apart.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "game/progress/PlayerDataSerializer.h"
#include "game/progress/SaveFile.h"
#include "tools/nrbf-mono-checker/MonoChecker.h"

namespace {

PlayerDataSerializeable typicalRecord() {
  PlayerDataSerializeable r;
  r.PlayerGold = 1234;
  r.PlayerCash = 56789;
  for (int i = 1; i <= 5; ++i)
    r.CarsList.push_back({i, i * 250, 1000 + i, i % 4, 0.1f * static_cast<float>(i), 1.0f / 3.0f, 0.75f, 0.0f, i % 2 == 0, i == 3});
  for (int i = 1; i <= 4; ++i) r.envioronmentList.push_back({i, 5000 * (i - 1), i > 2});
  r.BestTime = {61.25f, 1500.0f, 98.765f, 1500.0f};
  r.playerName = "Zo\xc3\xab the Crusher";
  r.countryCode = "DE";
  return r;
}

void BM_Save(benchmark::State& state) {
  const PlayerDataSerializeable record = typicalRecord();
  for (auto _ : state) benchmark::DoNotOptimize(PlayerDataSerializer::Serialize(record));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = PlayerDataSerializer::Serialize(typicalRecord());
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(PlayerDataSerializer::Deserialize(bytes, error));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

// The whole crash-safe save to disk, fsync included: what a player's tap actually costs.
void BM_SaveToDisk(benchmark::State& state) {
  const PlayerDataSerializeable record = typicalRecord();
  const std::string path = GM_BENCH_WORK_DIR "/GameState.Gd";
  std::string error;
  for (auto _ : state) {
    if (!SaveFile::WriteAtomically(path, PlayerDataSerializer::Serialize(record), error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_SaveToDisk)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The reference: the C# checker loads and saves the same record 20,000 times after a
// warm-up, and reports microseconds per operation.
void BM_ReferenceUnderMono(benchmark::State& state) {
  nrbf_checker::MonoChecker checker(GM_BENCH_WORK_DIR "/mono");
  if (!checker.prepare()) {
    state.SkipWithError(checker.error().c_str());
    return;
  }
  const std::string file = GM_BENCH_WORK_DIR "/typical.bin";
  const std::vector<std::uint8_t> bytes = PlayerDataSerializer::Serialize(typicalRecord());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  double load = 0, save = 0;
  for (auto _ : state) {
    const auto run = checker.run({"bench", "20000", file});
    if (run.exitCode != 0) {
      state.SkipWithError(run.err.c_str());
      return;
    }
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("load_us=", 0) == 0) load = std::stod(line.substr(8));
      if (line.rfind("save_us=", 0) == 0) save = std::stod(line.substr(8));
    }
  }
  state.counters["mono_load_us"] = load;
  state.counters["mono_save_us"] = save;
}
BENCHMARK(BM_ReferenceUnderMono)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// Host hot paths: handing out built-in content and the key/value store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "host/content_table.h"
#include "platform/store/sqlite_store.h"

// Decompress every entry of the table once per iteration.
static void BM_ContentLookupAll(benchmark::State& state) {
  const auto paths = host::ContentTable::paths();
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& p : paths) {
      auto e = host::ContentTable::lookup(p);
      bytes += e ? e->bytes.size() : 0;
      benchmark::DoNotOptimize(e);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["entries"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_ContentLookupAll)->Unit(benchmark::kMillisecond);

// One durable write of a save-sized value and one read back, as saving a race result does.
static void BM_StoreSetGet(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("skidlark-bench-store-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    platform::SqliteStore store(dir / "store.sqlite3");
    const std::string value(600, 'x');
    int i = 0;
    for (auto _ : state) {
      store.set("skidlark.save.v1", value + std::to_string(i++));
      benchmark::DoNotOptimize(store.get("skidlark.save.v1"));
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreSetGet)->Unit(benchmark::kMicrosecond);

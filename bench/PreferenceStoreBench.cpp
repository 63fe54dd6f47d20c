// Durable preference writes (each its own committed, flushed transaction) and reads from the
// statement cache. Per-write latency percentiles come from timing each call.
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/TempDir.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

// Also the fixed iteration count of every benchmark here, so the latency buffer is reserved to the
// exact size and the read loop visits each filled key once per run.
constexpr int kOperations = 10000;

std::string Key(int i)
{
    return "key-" + std::to_string(i);
}

// Null means the benchmark is already marked as skipped with the store's error, so callers need
// only return.
std::unique_ptr<engine::PreferenceStore> OpenOrSkip(benchmark::State& state, const std::string& path)
{
    auto opened = engine::PreferenceStore::Open(path);
    if (!opened)
    {
        state.SkipWithError(opened.Error().c_str());
        return nullptr;
    }
    return std::move(opened).Value();
}

// Sorts the caller's samples in place and picks percentiles by truncated index, without
// interpolation: with 10000 samples, p99 is index 0.99 * 9999 = 9899.01, so 9899.
void ReportLatencies(benchmark::State& state, std::vector<double>& micros)
{
    // On an empty vector, size() - 1 would wrap around and back() would be undefined.
    if (micros.empty())
    {
        return;
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double fraction) { return micros[static_cast<size_t>(fraction * (micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

template <class Write> void DurableWrites(benchmark::State& state, Write write)
{
    // Declared before the store so that it is destroyed after it: the store goes first, then the
    // folder holding its file.
    engine::testing::TempDir dir;
    auto store = OpenOrSkip(state, dir.File("preferences.db"));
    if (!store)
    {
        return;
    }
    std::vector<double> micros;
    micros.reserve(kOperations);
    int i = 0;
    for (auto _ : state)
    {
        // 500 keys over 10000 writes: the first 500 writes create keys, and the other 9500
        // overwrite them, 19 times each. The key is built before the clock starts.
        const std::string key = Key(i % 500);
        auto begin = std::chrono::steady_clock::now();
        engine::Status written = write(*store, key, i);
        auto end = std::chrono::steady_clock::now();
        // The loop must be left by hand after SkipWithError. The failed write adds no sample.
        if (!written)
        {
            state.SkipWithError(written.Error().c_str());
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
        ++i;
    }
    ReportLatencies(state, micros);
}

void BM_SetIntDurable(benchmark::State& state)
{
    DurableWrites(state, [](engine::PreferenceStore& store, const std::string& key, int i) {
        return store.SetInt(key, i);
    });
}
BENCHMARK(BM_SetIntDurable)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

void BM_SetTextDurable(benchmark::State& state)
{
    // The value's text is built inside the timed call, so its cost is part of each latency.
    DurableWrites(state, [](engine::PreferenceStore& store, const std::string& key, int i) {
        return store.SetText(key, "{\"name\":\"Profile " + std::to_string(i) + "\",\"lesson\":3}");
    });
}
BENCHMARK(BM_SetTextDurable)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

template <class Read> void Reads(benchmark::State& state, Read read)
{
    engine::testing::TempDir dir;
    auto store = OpenOrSkip(state, dir.File("preferences.db"));
    if (!store)
    {
        return;
    }
    for (int i = 0; i < kOperations; ++i)
    {
        // Even keys hold integers and odd keys text, so half the reads in BM_GetInt and BM_GetText
        // name a key written as the other type.
        if (!(i % 2 == 0 ? store->SetInt(Key(i), i) : store->SetText(Key(i), "text " + std::to_string(i))))
        {
            state.SkipWithError("cannot fill the store");
            return;
        }
    }
    // Built ahead so that the measured loop makes no key strings.
    std::vector<std::string> keys;
    for (int i = 0; i < kOperations; ++i)
    {
        keys.push_back(Key(i));
    }
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(read(*store, keys[next]));
        next = (next + 1) % keys.size();
    }
}

void BM_GetInt(benchmark::State& state)
{
    Reads(state, [](engine::PreferenceStore& store, const std::string& key) { return store.GetInt(key, 0); });
}
BENCHMARK(BM_GetInt)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

void BM_GetText(benchmark::State& state)
{
    Reads(state,
          [](engine::PreferenceStore& store, const std::string& key) { return store.GetText(key, ""); });
}
BENCHMARK(BM_GetText)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

void BM_HasKeyMissing(benchmark::State& state)
{
    // No stored key contains "?", so "key-7?" is sure to miss. Joining the string is measured with
    // the lookup.
    Reads(state,
          [](engine::PreferenceStore& store, const std::string& key) { return store.HasKey(key + "?"); });
}
BENCHMARK(BM_HasKeyMissing)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// Bundle lookups and cache loads. Ratios against a plain file read are printed by the pairs of runs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_cache.h"
#include "engine/bundle/bundle_writer.h"

using namespace engine::bundle;
namespace fs = std::filesystem;

namespace {

// The writer and the lookups both build their paths from this prefix, so the two stay in step only
// while they share it.
const std::string kPREFIX = "Assets/Editor Default Resources/BundleResources/Sounds/SFX/";

// Creates the scratch directory on the first call and returns the same path afterwards. The random
// suffix keeps runs at the same time out of each other's files; main removes the directory at the
// end.
fs::path benchDir() {
    static fs::path dir = [] {
        fs::path d =
            fs::temp_directory_path() / ("story-bundle-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

fs::path manyEntries() {
    static fs::path file = [] {
        std::vector<BundleEntry> entries;
        for (int i = 0; i < 2000; ++i) {
            entries.push_back(
                {kPREFIX + "EFFECT_" + std::to_string(i) + ".wav", std::vector<std::uint8_t>(64, 1), true});
        }
        fs::path f = benchDir() / "sfx";
        writeBundle(f, entries);
        return f;
    }();
    return file;
}

// A 50 MB pack of 50 one-megabyte entries, written once into a cache and once as raw files.
struct BigPack {
    fs::path m_RawDir;
    Hash128 m_Hash;
    std::unique_ptr<BundleCache> m_Cache;
};

BigPack& bigPack() {
    static BigPack pack = [] {
        BigPack p;
        p.m_RawDir = benchDir() / "raw";
        fs::create_directories(p.m_RawDir);
        std::mt19937 rng(7);
        std::vector<BundleEntry> entries;
        for (int i = 0; i < 50; ++i) {
            std::vector<std::uint8_t> bytes(1 << 20);
            for (auto& b : bytes)
                b = static_cast<std::uint8_t>(rng());
            // The raw copy has to be written before the entry takes the buffer by move below. The
            // temporary stream closes at the end of the statement, so the file is complete by
            // then.
            std::ofstream(p.m_RawDir / std::to_string(i), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            entries.push_back({"Textures/BG/p" + std::to_string(i) + ".png", std::move(bytes), false});
        }
        fs::path file = benchDir() / "bg";
        writeBundle(file, entries);
        // The hash covers the finished bundle file, so it must follow writeBundle. Storing and
        // loading both name the pack by "bg" and this hash.
        p.m_Hash = *hashFile(file);
        p.m_Cache = std::make_unique<BundleCache>(benchDir() / "data");
        p.m_Cache->storeFile("bg", p.m_Hash, file);
        return p;
    }();
    return pack;
}

void BM_LoadByStemFrom2000Entries(benchmark::State& state) {
    auto bundle = Bundle::openFile(manyEntries(), "sfx");
    int i = 0;
    for (auto _ : state) {
        // The path leaves out the extension: it asks for EFFECT_5 where the bundle holds
        // EFFECT_5.wav. The counter wraps at 2000, so lookups walk through the entries in turn
        // instead of repeating one.
        auto text = bundle->readBytes(kPREFIX + "EFFECT_" + std::to_string(i++ % 2000));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_LoadByStemFrom2000Entries);

void BM_Open2000EntryBundle(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Bundle::openFile(manyEntries(), "sfx"));
}
BENCHMARK(BM_Open2000EntryBundle);

void BM_VerifyAndLoad50MBFromCache(benchmark::State& state) {
    // Built before the loop, so generating, hashing and storing the pack are not timed.
    BigPack& p = bigPack();
    for (auto _ : state) {
        auto bundle = p.m_Cache->load("bg", p.m_Hash);
        std::size_t total = 0;
        for (const auto& path : bundle->paths())
            total += bundle->readBytes(path)->size();
        benchmark::DoNotOptimize(total);
    }
    // 50 << 20 is 52,428,800, the payload of 50 entries of 1 << 20 bytes. The raw read below
    // reports the same amount, which makes the two throughput figures comparable.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (50 << 20));
}
BENCHMARK(BM_VerifyAndLoad50MBFromCache)->Unit(benchmark::kMillisecond);

void BM_Read50MBRawFiles(benchmark::State& state) {
    BigPack& p = bigPack();
    for (auto _ : state) {
        std::size_t total = 0;
        for (int i = 0; i < 50; ++i) {
            fs::path file = p.m_RawDir / std::to_string(i);
            std::vector<char> bytes(fs::file_size(file));
            std::ifstream(file, std::ios::binary)
                .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (50 << 20));
}
BENCHMARK(BM_Read50MBRawFiles)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out instead of using BENCHMARK_MAIN so that the scratch directory can be removed after
// the last run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing, so cleanup
    // cannot change the exit code.
    fs::remove_all(benchDir(), ec);
    return 0;
}

// Save-file store: opening and saving a record in the encrypted form against the plain form,
// and the pieces of the encrypted path (key derivation, which the store caches, and the cipher).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/DataFolder.h"
#include "game/Tamsel/File/AudioData.h"
#include "game/Tamsel/File/Cryptography.h"
#include "game/Tamsel/File/File.h"
#include "game/Tamsel/PrefsType/PrefStore.h"

namespace fs = std::filesystem;

namespace {

/// A headless engine with a temporary data folder and Device settings of the given form.
class StoreFixture {
public:
    // Prepares everything the engine may read before creating it: first the folders and
    // Device.json, then the global folder settings, and the engine last. The encrypt flag is the
    // only setting that differs between the two forms, so their timings can be compared directly.
    explicit StoreFixture(bool encrypt) {
        // mkdtemp replaces the X characters in place, so the template must be a writable string
        // and not a constant.
        std::string tmpl = (fs::temp_directory_path() / "wobbet-bench-save-XXXXXX").string();
        root_ = ::mkdtemp(tmpl.data());
        fs::create_directories(root_ / "data");
        fs::create_directories(root_ / "resources");
        // The temporary stream closes at the end of the statement, so the settings are fully
        // written before the engine is built.
        std::ofstream(root_ / "resources" / "Device.json")
            << R"({"logType":0,"saveEvent":0,"fileType":".ea","passwordHash":"bench-password-20chr",)"
            << R"("saltKey":"bench-salt-18chars","viKey":"bench-iv-16chars","encrypt":)" << (encrypt ? "true" : "false")
            << "}";
        engine::Resources::SetFolder(root_ / "resources");
        engine::DataFolder::Set(root_ / "data");
        engine::Debug::SetConsole(false);
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::SimulatedClock>(60), engine::EngineSettings{});
    }
    ~StoreFixture() {
        // The engine goes first, while its folders still exist and are still set. The global
        // settings are reset next, so the following benchmark does not inherit them, and the files
        // are removed last.
        engine_.reset();
        engine::Resources::SetFolder({});
        engine::DataFolder::Clear();
        std::error_code ec;
        // The form with an error code does not throw when removal fails, which matters inside a
        // destructor.
        fs::remove_all(root_, ec);
    }

private:
    fs::path root_;
    std::unique_ptr<engine::Engine> engine_;
};

/// A preference record of some size: `entries` keys in the int, float and string tables.
void FillPrefs(Tamsel::PrefStore& p, int entries) {
    // The same key is used in all three tables, so 1000 entries make 3000 stored values.
    for (int i = 0; i < entries; ++i) {
        const std::string k = "key" + std::to_string(i);
        p.Int.InitKey(k, i);
        p.Float.InitKey(k, static_cast<float>(i) * 0.25f);
        p.String.InitKey(k, "value number " + std::to_string(i));
    }
}

// Saves a record once so that the timed loop opens an existing file of known content. The entries
// count has an effect only for PrefStore; the AudioData benchmarks pass 0.
template <class T>
void BM_Open(benchmark::State& state, bool encrypt, int entries) {
    StoreFixture fixture(encrypt);
    {
        auto seed = Tamsel::File::Open<T>();
        // The branch must be decided at compile time, because FillPrefs does not accept another
        // record type.
        if constexpr (std::is_same_v<T, Tamsel::PrefStore>) FillPrefs(*seed, entries);
        Tamsel::File::Save(*seed);
    }
    // The opened record is dropped within the iteration, so releasing it is timed along with
    // opening it.
    for (auto _ : state) benchmark::DoNotOptimize(Tamsel::File::Open<T>());
    state.counters["bytes"] = static_cast<double>(fs::file_size(Tamsel::File::Open<T>()->path()));
}

// Opening and filling happen before the loop. The same unchanged record is then saved again and
// again, so the figure covers saving alone.
template <class T>
void BM_Save(benchmark::State& state, bool encrypt, int entries) {
    StoreFixture fixture(encrypt);
    auto record = Tamsel::File::Open<T>();
    if constexpr (std::is_same_v<T, Tamsel::PrefStore>) FillPrefs(*record, entries);
    for (auto _ : state) Tamsel::File::Save(*record);
    state.counters["bytes"] = static_cast<double>(fs::file_size(record->path()));
}

// Gives each case a fixed name without arguments. bench_report looks up these eight names
// literally, so renaming one turns its figure in the summary into null.
void BM_OpenAudioPlain(benchmark::State& s) { BM_Open<Tamsel::AudioData>(s, false, 0); }
void BM_OpenAudioEncrypted(benchmark::State& s) { BM_Open<Tamsel::AudioData>(s, true, 0); }
void BM_SaveAudioPlain(benchmark::State& s) { BM_Save<Tamsel::AudioData>(s, false, 0); }
void BM_SaveAudioEncrypted(benchmark::State& s) { BM_Save<Tamsel::AudioData>(s, true, 0); }
void BM_OpenPrefs1000Plain(benchmark::State& s) { BM_Open<Tamsel::PrefStore>(s, false, 1000); }
void BM_OpenPrefs1000Encrypted(benchmark::State& s) { BM_Open<Tamsel::PrefStore>(s, true, 1000); }
void BM_SavePrefs1000Plain(benchmark::State& s) { BM_Save<Tamsel::PrefStore>(s, false, 1000); }
void BM_SavePrefs1000Encrypted(benchmark::State& s) { BM_Save<Tamsel::PrefStore>(s, true, 1000); }
BENCHMARK(BM_OpenAudioPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenAudioEncrypted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveAudioPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveAudioEncrypted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenPrefs1000Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenPrefs1000Encrypted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SavePrefs1000Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SavePrefs1000Encrypted)->Unit(benchmark::kMicrosecond);

/// What every encrypted operation would pay without the store's key cache.
void BM_KeyDerivation(benchmark::State& state) {
    // The same password and salt as in the fixture's settings. No fixture is needed, since the
    // derivation is called directly and touches no file.
    const std::string pw = "bench-password-20chr", salt = "bench-salt-18chars";
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Pbkdf2HmacSha1({reinterpret_cast<const std::uint8_t*>(pw.data()), pw.size()},
                                                        {reinterpret_cast<const std::uint8_t*>(salt.data()), salt.size()},
                                                        1000, 32));
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMicrosecond);

/// The cipher and Base64 round trip of a small record's JSON, key cached.
void BM_EncryptDecryptSmallRecord(benchmark::State& state) {
    // Built once outside the loop, so iterations time only the two calls. Decrypt takes the output
    // of Encrypt directly, and the figure is the cost of both together.
    const Tamsel::Cryptography::Keys keys{"bench-password-20chr", "bench-salt-18chars", "bench-iv-16chars"};
    const std::string json = R"({"enableMusic":true,"enableSound":true})";
    for (auto _ : state)
        benchmark::DoNotOptimize(Tamsel::Cryptography::Decrypt(Tamsel::Cryptography::Encrypt(json, keys), keys));
}
BENCHMARK(BM_EncryptDecryptSmallRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

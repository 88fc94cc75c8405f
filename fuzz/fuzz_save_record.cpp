// libFuzzer target: the whole read path of a save file into every record type, in the form the
// file looks like: plain JSON (UTF-8 check, JSON parse, record mapping) or the encrypted stream
// (record stream, Base64, AES-256-CBC, UTF-8, JSON, mapping). Whatever maps must write back out
// and map again to the same JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/Tamsel/File/AudioData.h"
#include "game/Tamsel/File/FileStore.h"
#include "game/Tamsel/File/GameData.h"
#include "game/Tamsel/File/LoaderData.h"
#include "game/Tamsel/File/UICoinData.h"
#include "game/Tamsel/PrefsType/PrefStore.h"

namespace {

Tamsel::FileStore::Settings FuzzSettings() {
    Tamsel::FileStore::Settings s;
    s.keys = Tamsel::Cryptography::Keys{"fuzzing-password-20c", "fuzzing-salt-18chr", "fuzzing-iv-16chr"};
    return s;
}

template <class T>
void MapInto(const std::string& json) {
    T record;
    try {
        engine::FromJsonText(json, record, "fuzz");
    } catch (const engine::DataError&) {
        return;
    }
    const std::string written = engine::ToJsonText(record);
    T again;
    engine::FromJsonText(written, again, "fuzz");
    if (engine::ToJsonText(again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Tamsel::FileStore::Settings settings = FuzzSettings();
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string json;
    try {
        json = Tamsel::FileStore::Decode(bytes, Tamsel::FileStore::Sniff(bytes), settings);
    } catch (const std::exception&) {
        return 0;
    }
    MapInto<LoaderData>(json);
    MapInto<Tamsel::AudioData>(json);
    MapInto<Whirlo::UICoinData>(json);
    MapInto<GameData>(json);
    MapInto<Tamsel::PrefStore>(json);
    return 0;
}

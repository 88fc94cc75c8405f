// libFuzzer target: the settings-asset reader, as the resources folder runs it for every asset
// type the app loads (JSON text into the asset's fields, then its own checks). Whatever the text,
// reading either succeeds or throws DataError naming the file and field; an asset that reads must
// write back out and read again to the same JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/services/AdNetworks.h"
#include "game/Tamsel/Ads/AdUnitAds.h"
#include "game/Tamsel/Ads/Monetization.h"
#include "game/Tamsel/Ads/VideoAds.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Tamsel/File/Device.h"
#include "game/Tamsel/Pool/Pool.h"
#include "game/Wobbet/GameConfig.h"

namespace {

template <class T>
void Read(const std::string& text, const std::string& name) {
    const std::string file = name + ".json";
    auto asset = std::make_unique<T>();
    asset->name = name;
    try {
        engine::FromJsonText(text, *asset, file);
        asset->OnLoaded();
    } catch (const engine::DataError&) {
        return;
    }
    const std::string written = engine::ToJsonText(*asset);
    auto again = std::make_unique<T>();
    again->name = name;
    engine::FromJsonText(written, *again, file);
    again->OnLoaded();
    if (engine::ToJsonText(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Debug::SetConsole(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Handles (clips, mixer groups) live in an engine, as they do when the app reads its assets.
    engine::Engine eng(std::make_unique<engine::SimulatedClock>(60.0));
    Read<Tamsel::Audio>(text, "Audio");
    Read<Tamsel::Device>(text, "Device");
    Read<Wobbet::GameConfig>(text, "GameConfig");
    Read<Tamsel::Pool>(text, "Pool");
    Read<Tamsel::Monetization>(text, "Monetization");
    Read<Tamsel::AdUnitAds>(text, "AdUnitAds");
    Read<Tamsel::VideoAds>(text, "VideoAds");
    Read<engine::AdNetworks>(text, "AdNetworks");
    return 0;
}

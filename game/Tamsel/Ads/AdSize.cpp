/*
 * Converts banner sizes to and from their setting names, with kNames as the single table for both
 * directions.
 */
#include "game/Tamsel/Ads/AdSize.h"

#include <array>

namespace Tamsel {

namespace {
// The order must match the enum values, because both directions use the index as the value.
constexpr std::array<const char*, 5> kNames{"BANNER", "SMART_BANNER", "IAB_BANNER", "LEADERBOARD", "MEDIUM_RECTANGLE"};
}

std::string ToString(AdSize size) {
    const int i = static_cast<int>(size);
    return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(i)] : std::to_string(i);
}

}  // namespace Tamsel

void engine::JsonCodec<Tamsel::AdSize>::Read(const Json& j, Tamsel::AdSize& v, const JsonContext& c) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (size_t i = 0; i < Tamsel::kNames.size(); ++i)
            if (s == Tamsel::kNames[i]) {
                v = static_cast<Tamsel::AdSize>(i);
                return;
            }
        c.fail("unknown banner size '" + s + "' (BANNER, SMART_BANNER, IAB_BANNER, LEADERBOARD or MEDIUM_RECTANGLE)");
    }
    int n = 0;
    JsonCodec<int>::Read(j, n, c);
    // The number is not range-checked here; AdUnitAds::OnLoaded limits both banner sizes to 0 to
    // 4.
    v = static_cast<Tamsel::AdSize>(n);
}

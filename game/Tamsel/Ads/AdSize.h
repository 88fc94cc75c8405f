#pragma once
#include <string>

#include "engine/core/Json.h"

namespace Tamsel {

/// Banner sizes as the settings name them; `AdUnitAds::GetAdSize` maps them to the network's.
enum class AdSize : int { BANNER = 0, SMART_BANNER = 1, IAB_BANNER = 2, LEADERBOARD = 3, MEDIUM_RECTANGLE = 4 };

/// The value's name ("SMART_BANNER"), or its number for a value outside the list.
std::string ToString(AdSize size);

}  // namespace Tamsel

/// Settings write the name; they may give the name or the number.
template <>
struct engine::JsonCodec<Tamsel::AdSize> {
    static Json Write(Tamsel::AdSize v) { return Tamsel::ToString(v); }
    static void Read(const Json& j, Tamsel::AdSize& v, const JsonContext& c);
};

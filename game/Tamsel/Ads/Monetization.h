#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "game/Tamsel/Ads/AdType.h"
#include "game/Tamsel/Core/ScriptableSingleton.h"

namespace Tamsel {

/// Settings asset `Monetization`: the order in which the facade tries the two networks, and the
/// switch of the framework's ad log lines. Read through `instance()` only (never initialised).
class Monetization : public ScriptableSingleton<Monetization> {
public:
    enum class AdNetwork : int { Video = 0, AdUnit = 1 };

    /// Enables every framework ad log line that is gated (default false).
    bool showTamselLog = false;
    /// For the ad-unit network's placeholder client, which this build never creates (stored only).
    bool showDummyClient = false;
    /// Order in which Show, Hide and ShowVideo try the networks.
    std::vector<AdNetwork> networks{AdNetwork::Video, AdNetwork::AdUnit};
    /// Order in which ShowRewardVideo tries the networks.
    std::vector<AdNetwork> rewardedNetWorks{AdNetwork::Video, AdNetwork::AdUnit};

    template <class V>
    void VisitFields(V& v) {
        v.Field("showTamselLog", showTamselLog)
            .Field("showDummyClient", showDummyClient)
            .Field("networks", networks)
            .Field("rewardedNetWorks", rewardedNetWorks);
    }

    /// `networks` holds AdUnit and the interstitial exists and reports loaded.
    static bool isInterstitialAvaiable();
    /// `rewardedNetWorks` holds AdUnit and the rewarded video exists and reports loaded.
    static bool isRewardVideoAvaiable();

    /// Walks `networks` until one shows an advert of `types` (Video: the video stub once, when
    /// INTERSTITIAL is asked for; AdUnit: the adverts, else the rewarded video).
    static bool Show(const std::vector<AdType>& types);
    /// Walks `networks` until one hides a banner of `types` (only AdUnit hides).
    static void Hide(const std::vector<AdType>& types);
    /// Walks `networks`: Video's stub, then AdUnit's interstitial.
    static bool ShowVideo();
    /// Walks `rewardedNetWorks` until one shows a rewarded video (only AdUnit does).
    static bool ShowRewardVideo(std::function<void()> onCompleted, std::function<void()> onSkipped,
                                std::function<void()> onCancelled);

    /// The value's name, as log lines print it ("Video", "AdUnit").
    static std::string NameOf(AdNetwork n);

    /// A framework ad log line: written only when `showTamselLog` is set. Throws
    /// std::runtime_error when the asset is missing (every gated line needs it).
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
};

}  // namespace Tamsel

/// Settings name the networks ("Video", "AdUnit"); numbers are accepted too.
template <>
struct engine::JsonCodec<Tamsel::Monetization::AdNetwork> {
    static Json Write(Tamsel::Monetization::AdNetwork v) { return Tamsel::Monetization::NameOf(v); }
    static void Read(const Json& j, Tamsel::Monetization::AdNetwork& v, const JsonContext& c);
};

#pragma once
#include <functional>

#include "game/Tamsel/Core/ScriptableSingleton.h"

namespace Tamsel {

/// Settings asset `VideoAds`: the video network's placement names. Its own show operations are
/// stubs; the pacing and the ad screens call the video network directly.
class VideoAds : public ScriptableSingleton<VideoAds> {
public:
    static constexpr const char* videoPlacementId = "video";
    static constexpr const char* rewardPlacementId = "rewardedVideo";

    template <class V>
    void VisitFields(V&) {}

    /// Always false.
    static bool isVideoAvaiable() { return false; }
    static bool isRewardVideoAvaiable() { return false; }
    /// Logs "VIDEO is not avaiable!" in cyan (always) and returns false.
    static bool ShowVideo();
    /// Returns false; nothing else.
    static bool ShowRewardVideo(std::function<void()> onFinished, std::function<void()> onFailed,
                                std::function<void()> onSkipped);

    /// The base's "Initialized" line only.
    void OnInitialized() override;
    /// Nothing to do.
    static void OnAdInitialize() {}
};

}  // namespace Tamsel

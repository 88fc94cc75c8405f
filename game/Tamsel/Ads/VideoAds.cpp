/*
 * Stands in for the video network: both show calls return false without playing anything, and
 * ShowVideo also writes a coloured log line.
 */
#include "game/Tamsel/Ads/VideoAds.h"

#include "engine/core/Debug.h"
#include "game/Tamsel/Core/String.h"

namespace Tamsel {

bool VideoAds::ShowVideo() {
    engine::Debug::Log(String::color("VIDEO is not avaiable!", "00FFFF"));
    return false;
}

bool VideoAds::ShowRewardVideo(std::function<void()>, std::function<void()>, std::function<void()>) { return false; }

void VideoAds::OnInitialized() { ScriptableSingleton<VideoAds>::OnInitialized(); }

}  // namespace Tamsel

/*
 * Sends an activation on waking and on each resume, through one helper that activates at once or
 * hands the activation to the SDK's initialisation as its callback.
 */
#include "game/App/Ads/SocialManager.h"

#include "engine/services/SocialSdk.h"

void SocialManager::ActivateWhenReady(const std::function<void()>& onInit) {
    if (engine::SocialSdk::IsInitialized()) engine::SocialSdk::ActivateApp();
    else engine::SocialSdk::Initialize(onInit);
}

void SocialManager::Awake() {
    ManagerSingleton::Awake();
    initCallback_ = [] { engine::SocialSdk::ActivateApp(); };
    ActivateWhenReady(initCallback_);
}

void SocialManager::OnApplicationPause(bool paused) {
    // Going into the background reports nothing.
    if (paused) return;
    resumeCallback_ = [] { engine::SocialSdk::ActivateApp(); };
    ActivateWhenReady(resumeCallback_);
}

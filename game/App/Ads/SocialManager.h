#pragma once
#include <functional>

#include "game/Tamsel/Core/ManagerSingleton.h"

/// Reports each start and each return to the foreground to the social SDK as an app-activation
/// event, initialising the SDK first when needed. A persistent singleton; a duplicate in a later
/// scene is destroyed, but its creation hook still reports one activation, so it lives in the
/// launch scene only.
class SocialManager : public Tamsel::ManagerSingleton<SocialManager> {
protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    static void ActivateWhenReady(const std::function<void()>& onInit);

    std::function<void()> initCallback_;
    std::function<void()> resumeCallback_;
};

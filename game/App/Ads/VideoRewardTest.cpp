#include "game/App/Ads/VideoRewardTest.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/Tamsel/Ads/Monetization.h"

void VideoRewardTest::Update() {
    if (engine::Input::touchCount() != 3) return;
    // The reward may come after this object is gone: it holds a handle, not a pointer.
    engine::Ref<engine::GameObject> self(gameObject());
    Tamsel::Monetization::ShowRewardVideo(
        [self] {
            if (self) self->transform()->SetPosition(self->transform()->position() + engine::Vector3(0, 1, 0));
        },
        nullptr, nullptr);
}

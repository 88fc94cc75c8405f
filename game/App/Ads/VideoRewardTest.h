#pragma once
#include "engine/core/Behaviour.h"

/// A test aid: with exactly three fingers on the screen it asks for a rewarded video, every
/// frame; each reward moves its object up by one unit.
class VideoRewardTest : public engine::Behaviour {
protected:
    void Update() override;
};

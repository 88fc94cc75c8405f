#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

/// Puts the stored settings to work in every scene (the services object carries it): the sound
/// and music volumes, and the frame-rate label in the top left corner while `showFps` is on.
class SettingsApplier : public engine::Behaviour {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Apply();
    engine::Event<>::Token token_ = 0;
    engine::Ref<engine::GameObject> fps_;
};

/// The frame-rate label: frames per second of real time, averaged over half a second.
class FpsLabel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;

protected:
    void Update() override;

private:
    double since_ = -1;
    int frames_ = 0;
};

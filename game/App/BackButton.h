#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

/// Back to the home screen from any mode: on a click of the button on its object it plays the
/// button sound and loads "Home". It asks for no advert (going back is not an advert moment).
class BackButton : public engine::Behaviour {
public:
    /// The scene it goes back to.
    static constexpr const char* kHomeScene = "Home";

    /// Places the shell's round back button, named "BackButton", at the top-left corner of a
    /// screen-space canvas (the reference screen's units), with this component on it.
    static engine::Button* Create(engine::Transform* canvas);

    /// What a click does.
    void GoHome();

protected:
    void Awake() override;
};

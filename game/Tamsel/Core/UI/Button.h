#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace Tamsel::UI {

/// A button that reports press, release and hold: `onPointerDown` on press, `onPointerUp` on
/// release, and `onPointerHover` once per frame while held. Listeners are attached in the scene.
class Button : public engine::Behaviour {
public:
    /// True between press and release.
    bool isPointerDown = false;
    engine::Event<> onPointerDown;
    engine::Event<> onPointerUp;
    /// The hold event: raised every frame while the pointer is down.
    engine::Event<> onPointerHover;

    /// Press: sets `isPointerDown`, raises `onPointerDown`, then the toolkit's own handling.
    virtual void OnPointerDown();
    /// Release: clears `isPointerDown`, raises `onPointerUp`, then the toolkit's own handling.
    virtual void OnPointerUp();

protected:
    void Update() override;
};

}  // namespace Tamsel::UI

#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Button.h"

namespace Tamsel::UI {

/// A button that reports press, release and hold: `onPointerDown` on press, `onPointerUp` on
/// release, and `onPointerHover` once per frame while held. Listeners are attached in the scene.
/// It is a toolkit button, so its click event works as usual.
class Button : public engine::Button {
public:
    /// True between press and release.
    bool isPointerDown = false;
    engine::Event<> onPointerDown;
    engine::Event<> onPointerUp;
    /// The hold event: raised every frame while the pointer is down.
    engine::Event<> onPointerHover;

    /// Press: sets `isPointerDown`, raises `onPointerDown`, then the toolkit's own handling.
    void OnPointerDown() override;
    /// Release: clears `isPointerDown`, raises `onPointerUp`, then the toolkit's own handling.
    void OnPointerUp() override;

protected:
    void Update() override;
};

}  // namespace Tamsel::UI

#pragma once

namespace engine {

/// Receives pointer events from the EventSystem. A component implementing it gets the events of
/// touches that go down on a graphic of its object or of a child (the nearest handler up the
/// tree takes them). Every down is followed by one up for the same touch; a click follows the
/// up when the touch is released over the same handler.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
};

}  // namespace engine

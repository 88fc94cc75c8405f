#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace Tamsel {

/// Reference and emptiness tests, and the pointer-over-UI test.
class Bool {
public:
    /// True for a null pointer. A plain reference test, not the engine's destroyed-object test.
    template <class T>
    static bool nullPtr(const T* value) {
        return value == nullptr;
    }
    /// True for a handle that was never set (a handle to a destroyed object is not null here).
    template <class T>
    static bool nullPtr(const engine::Ref<T>& value) {
        return !value.assigned();
    }
    /// True when the list is missing or has no elements.
    template <class T>
    static bool nullPtr(const std::vector<T>* value) {
        return value == nullptr || value->empty();
    }
    /// True when the list has no elements.
    template <class T>
    static bool nullPtr(const std::vector<T>& value) {
        return value.empty();
    }

    /// True when a UI ray cast at the current pointer position hits at least one UI element.
    /// `EventSystemT` is the UI toolkit's event system; it must offer `pointerPosition()` (screen
    /// pixels, origin bottom-left) and `RaycastAll(engine::Vector2)` returning the hits (any
    /// container with `empty()`). No event system means nothing is over the UI.
    template <class EventSystemT>
    static bool IsPointerOverUIObject(EventSystemT* eventSystem) {
        if (!eventSystem) return false;
        return !eventSystem->RaycastAll(static_cast<engine::Vector2>(eventSystem->pointerPosition())).empty();
    }
};

}  // namespace Tamsel

#pragma once
#include <iterator>
#include <type_traits>
#include <utility>

#include "engine/math/Vector2.h"

namespace Tamsel {

/// Enumeration with callbacks, and the pointer-over-UI test at a given screen position.
class Array {
public:
    /// Calls `callback(item)` for each item in enumeration order, or `callback(item, index)`
    /// (index from 0) when the callback takes two arguments. An exception from a callback ends
    /// the walk and passes on to the caller; the iterators are released on the way out.
    template <class Items, class Callback>
    static void forEach(Items&& items, Callback&& callback) {
        using Item = decltype(*std::begin(items));
        if constexpr (std::is_invocable_v<Callback&, Item>) {
            for (auto&& item : items) callback(std::forward<decltype(item)>(item));
        } else {
            static_assert(std::is_invocable_v<Callback&, Item, int>,
                          "forEach takes a callback of (item) or (item, index)");
            int index = 0;
            for (auto&& item : items) callback(std::forward<decltype(item)>(item), index++);
        }
    }

    /// True when a UI ray cast at the screen `position` (pixels, origin bottom-left) hits at least
    /// one UI element. `EventSystemT` must offer `RaycastAll(engine::Vector2)` returning the hits
    /// (any container with `empty()`). No event system means nothing is over the UI.
    template <class EventSystemT>
    static bool IsPointerOverUIObject(EventSystemT* eventSystem, engine::Vector2 position) {
        if (!eventSystem) return false;
        return !eventSystem->RaycastAll(position).empty();
    }
};

}  // namespace Tamsel

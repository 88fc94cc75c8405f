#pragma once
#include "engine/core/Object.h"
#include "game/PartyTools/TouchItem.h"

/// A finger bound to its circle: the finger id of the touch that created the circle, and the
/// circle (reads null once its object is destroyed).
struct TouchPair {
    int touchId = 0;
    engine::Ref<TouchItem> touchItem;

    TouchPair() = default;
    TouchPair(int id, TouchItem* item) : touchId(id), touchItem(item) {}
};

#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

/// Clips the graphics of its object and everything below it to its rect (drawing and ray casts).
class RectMask2D : public Behaviour {
protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace engine

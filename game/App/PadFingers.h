#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

/// Makes each game controller's held A a finger on the screen (the finger chooser with a table
/// of people holding pads): while A is held the pad has a touch at a free spot of the table
/// area, the spot farthest from every other finger; it lifts when A comes up, the pad goes
/// away, or this is disabled.
class PadFingers : public engine::Behaviour {
public:
    /// The table area, in fractions of the screen (left, bottom, right, top).
    float left = 0.15f, bottom = 0.32f, right = 0.85f, top = 0.72f;

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Held {
        int pad;
        long touch;
        engine::Vector2 at;
    };
    engine::Vector2 FreeSpot() const;
    std::vector<Held> held_;
};

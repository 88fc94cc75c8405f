#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

/// An outline behind the Image or Text on the same object: for an image, four copies shifted by
/// ±`effectDistance`; for a text, a ring of `effectColor` around the glyphs. Switch it with
/// SetEnabled (the leaderboard outlines the user's row this way).
class Outline : public Behaviour {
public:
    /// Default half-transparent black.
    Color effectColor{0, 0, 0, 0.5f};
    /// Shift in canvas units (default 1, -1); the larger component is a text outline's width.
    Vector2 effectDistance{1, -1};
    /// Multiply the effect alpha by the graphic's alpha (default true).
    bool useGraphicAlpha = true;

    /// The four shifts in screen pixels for `scale` screen pixels per canvas unit.
    std::array<Vector2, 4> Offsets(float scale) const;
    /// The effect colour for a graphic drawn with alpha `graphicAlpha`.
    Color DrawColor(float graphicAlpha) const;

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace engine

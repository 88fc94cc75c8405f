#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A picture on a canvas: a sprite (or a plain rectangle without one) tinted by `color`.
class Image : public Graphic {
public:
    enum class Type : std::uint8_t {
        /// The sprite stretched over the rect.
        Simple,
        /// Nine-sliced by the sprite's border (Simple when it has none).
        Sliced,
        /// Only the part given by `fillAmount` and `fillMethod` is drawn (bars, radial timers).
        Filled,
    };
    enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
    /// Where a fill starts. Horizontal: Left or Right. Vertical: Bottom or Top.
    /// Radial360: Bottom, Right, Top or Left (the values share numbers, as 0..3).
    enum class FillOrigin : std::uint8_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    /// The picture; null draws a plain rectangle of `color`.
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Horizontal fills start at Left or Right, vertical at Bottom or Top (default Bottom; a
    /// horizontal fill reads Bottom as Left).
    FillOrigin fillOrigin = FillOrigin::Bottom;
    /// Fraction drawn, 0..1 (default 1; values outside are clamped when drawn).
    float fillAmount = 1.0f;
    /// Radial fills sweep clockwise (default true).
    bool fillClockwise = true;
    /// Keep the sprite's aspect ratio, fitted and centred in the rect (default false).
    bool preserveAspect = false;

    /// Sets the rect's size to the sprite's texel size (no-op without a sprite).
    void SetNativeSize();

    void Draw(UIDrawContext& ctx) override;
};

}  // namespace engine

#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

/// Scales a screen-space canvas on the same object, so that a layout made for the reference
/// resolution fits the actual screen.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode : std::uint8_t {
        /// `scaleFactor` screen pixels per canvas unit.
        ConstantPixelSize,
        /// Fit the reference resolution, matching the width, the height or a blend (default).
        ScaleWithScreenSize,
    };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// How ScaleWithScreenSize meets a screen of another shape than the reference.
    enum class ScreenMatchMode : std::uint8_t {
        /// Match the width, the height or a blend (`matchWidthOrHeight`; default).
        MatchWidthOrHeight,
        /// Match whichever side keeps the whole reference layout on screen (the width on screens
        /// narrower than the reference, the height on wider ones): the layout keeps its size
        /// and the extra room goes to the margins, so anchors carry it between portrait and
        /// landscape. Follows the screen as it changes (a resized window).
        Expand,
        /// Match whichever side fills the screen (the reference layout overflows the other).
        Shrink,
    };
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// The screen size the layout is made for, pixels (default 1080 x 1920).
    Vector2 referenceResolution{1080, 1920};
    /// 0 matches the width, 1 the height, in between blends them logarithmically (default 0).
    float matchWidthOrHeight = 0.0f;
    /// Factor for ConstantPixelSize (default 1).
    float scaleFactor = 1.0f;

    /// Screen pixels per canvas unit for a screen of `screen` pixels (never 0 or negative).
    float ScaleFor(Vector2 screen) const;

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace engine

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Sprite;
}

namespace content {

/// The party tools' pictures, drawn in code: the finger circles' parts, the spinner's wheel
/// (sectors, labels, rim) and marker, the coin's two faces and the screens' backdrops. Shared
/// sprites are made once per process; the wheel is drawn for its labels and colours.
class PartyArt {
public:
    // Finger circles (white, tinted by the circle's colour).
    /// A soft halo: full at the centre, fading out towards the rim.
    static std::shared_ptr<engine::Sprite> Glow();
    /// A soft glow around a clear middle (the winner's aura, which leaves its disc's colour alone).
    static std::shared_ptr<engine::Sprite> Aura();
    static std::shared_ptr<engine::Sprite> Disc();
    /// A ring about a tenth of its diameter thick.
    static std::shared_ptr<engine::Sprite> Ring();
    /// A thin ring (the waiting pulse).
    static std::shared_ptr<engine::Sprite> ThinRing();
    /// A loser's disc: darkened, with a cross.
    static std::shared_ptr<engine::Sprite> OutDisc();
    /// A five-pointed star.
    static std::shared_ptr<engine::Sprite> Star();

    /// A portrait backdrop: `bottom` to `top` with faint bubbles (`bubbles` scales their strength).
    static std::shared_ptr<engine::Sprite> Backdrop(engine::Color bottom, engine::Color top, const std::string& name,
                                                    float bubbles = 1.0f);

    // The spinner.
    /// Sectors of the wheel picture.
    static constexpr int kWheelSectors = 12;
    /// Radius of the coloured sectors as a fraction of the picture's size (the rim lies outside).
    static constexpr float kSectorRadius = 462.0f / 1024.0f;
    /// The wheel picture: sector k (30 degrees wide, centred k x 30 degrees clockwise from the
    /// top) in colour k with label k written across it, upright when that sector is at the top.
    /// Sectors past the label list repeat sector 0 (where the result falls back to it). Turned
    /// counter-clockwise by k x 30 degrees, the picture shows sector k at the top, under the
    /// marker. `size` texels square.
    ///
    /// With `sectors` other than 12 the sectors are 360 / `sectors` degrees wide; past 12 the
    /// labels run along the radius (read from the hub out) so that 24 stay legible. `numbered`
    /// writes each sector's number (1 up) near the rim, for telling sectors apart without colour.
    static std::shared_ptr<engine::Sprite> Wheel(const std::vector<std::string>& labels,
                                                 const std::vector<engine::Color>& colors, int size = 1024,
                                                 int sectors = kWheelSectors, bool numbered = false);
    /// The sector of the wheel picture under a point given in picture fractions (0..1, y up),
    /// -1 outside the sectors (rim, hub).
    static int WheelSectorAt(engine::Vector2 uv, int sectors = kWheelSectors);
    /// Sector colours for a wheel of `n` sectors: `base` itself for 12, otherwise hues spread
    /// round the circle with neighbours in alternating lightness.
    static std::vector<engine::Color> WheelColors(const std::vector<engine::Color>& base, int n);
    /// The pointer at the top of the wheel, pointing down.
    static std::shared_ptr<engine::Sprite> Marker();

    // The coin.
    /// Face 0 (a silver moon) and face 1 (a golden sun).
    static std::shared_ptr<engine::Sprite> CoinFace(int face);
    /// A soft dark ellipse for under the coin.
    static std::shared_ptr<engine::Sprite> Shadow();
};

}  // namespace content

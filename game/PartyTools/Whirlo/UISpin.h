#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "game/Tamsel/Core/Singleton.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Image;
class Rigidbody2D;
class Text;
}  // namespace engine

namespace Whirlo {

/// The spinner's screen (a scene singleton): a wheel of fortune of `sectorCount` sectors (12 of
/// 30 degrees unless the scene sets another count).
///
/// The spin button gives the wheel one random torque in a random direction; the wheel runs free
/// under 2D physics for `fastDur` seconds of real time (angular drag 0.1), is then braked (the
/// drag ramps to 1.0 over one second of game time), and in the first frame after the free run in
/// which it turns at 30 degrees per second or less, it is snapped in 0.5 s (eased by `endEase`)
/// onto the nearest sector boundary in its direction of travel. That sector is the result: its
/// label and colour fill the result panel, which opens with the `GameOver1` sound and a `spin`
/// trace event {index, label}. The spin sound follows the wheel's speed in pitch.
///
/// The wheel's angle is the z Euler angle of its local rotation; at rotation k x 360 / n degrees
/// the artwork shows sector k at the marker. One spin per scene load; Restart reloads the scene.
class UISpin : public Tamsel::Singleton<UISpin> {
public:
    /// Label of each sector; index = sector number (at least one).
    std::vector<std::string> spinResults;
    /// Colour of each sector, same indexing (at least as many as `spinResults`).
    std::vector<engine::Color> resultColors;
    /// Seconds of real time after the spin during which the wheel runs free (default 5).
    float fastDur = 5.0f;
    /// Range of the torque magnitude (an angular impulse, kg·unit²·rad/s, on the wheel's body:
    /// with the scene's inertia of 1, the start speed in radians per second).
    float minForce = 0.0f, maxForce = 0.0f;
    /// Shows the result's colour.
    engine::Ref<engine::Image> resultColor;
    /// The spin button; its click is wired to Spin at start.
    engine::Ref<engine::Button> spinBtn;
    /// Shows the result's label.
    engine::Ref<engine::Text> spinResultText;
    /// The spin noise, played directly and restarted whenever it has ended while the wheel turns.
    engine::Ref<engine::AudioSource> spinSound;
    /// Easing of the final snap over 0..1.
    engine::AnimationCurve endEase;
    /// Maps the normalised speed (|degrees per second| / 1000) to 0..1 between the pitch limits.
    engine::AnimationCurve pitchEase;
    /// The wheel; its transform's local rotation about z is the wheel angle.
    engine::Ref<engine::Rigidbody2D> spinBody;
    /// The result panel.
    engine::Ref<engine::GameObject> spinResult;
    /// Sectors on the wheel, each 360 / sectorCount degrees wide (default 12: 30 degrees).
    int sectorCount = 12;
    /// Called when the result panel opens, with the result's index and label.
    std::function<void(int index, const std::string& label)> onResult;
    /// Called at the spin, before the torque is drawn (a pick may re-seed the dice here).
    std::function<void()> onSpin;
    /// Set by Spin; never cleared (one spin per scene load).
    bool isSpinning = false;
    /// Set when the result routine starts; never cleared.
    bool isCalculatingResult = false;

    static constexpr float minAngular = 0.1f;
    static constexpr float maxAngular = 1.0f;
    /// Degrees per second that map to the pitch curve's input 1.
    static constexpr float matchPitchVelocity = 1000.0f;
    static constexpr float minPitch = 0.05f;
    static constexpr float maxPitch = 3.0f;
    /// Width of one sector in degrees on the standard 12-sector wheel.
    static constexpr float kSectorAngle = 30.0f;
    /// Width of one sector of this wheel in degrees.
    float sectorAngle() const { return 360.0f / static_cast<float>(sectorCount); }
    /// Angular speed (degrees per second) at or below which the result is taken.
    static constexpr float kStopSpeed = 30.0f;
    /// Length of the final snap, seconds of scaled game time.
    static constexpr float kSnapDuration = 0.5f;
    /// Angular speed (degrees per second) below which the spin sound stops.
    static constexpr float kSoundSpeed = 0.01f;

    /// The spin button's action: a torque of random size in [minForce, maxForce] and random sign.
    void Spin();
    /// Bound to the restart button: button sound, ad pacing, reload of the active scene.
    void Restart();
    /// Starts the result routine once.
    void CalculateResult();

    /// Where a wheel of `sectors` sectors at `z` degrees (0 <= z < 360) moving clockwise (angle
    /// falling) or not comes to rest, and the sector it shows: clockwise it snaps back to the
    /// boundary at or below, otherwise forward to the next boundary above (a full sector on when
    /// exactly on one). The index is the target over the sector width (360 / sectors) rounded;
    /// one at or past `labelCount` reads as 0.
    static int ResultIndex(float z, bool clockWise, int labelCount, float* targetAngle = nullptr, int sectors = 12);

    /// Throws std::invalid_argument naming the field when the settings cannot work: no labels,
    /// fewer colours than labels, a sector count outside 1..360, or a torque range that is empty
    /// or negative.
    void Validate() const;

    /// Real time since start-up at the spin (before the torque), and right after it.
    float startSpinTime() const { return startSpinTime_; }
    float spinTime() const { return spinTime_; }
    bool clockWise() const { return clockWise_; }

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateSpinVelc();
    void UpdateSpinSound();
    engine::Routine CalculateSpinResult();

    float startSpinTime_ = 0;
    float t_ = 0;
    bool clockWise_ = false;
    float spinTime_ = 0;
};

}  // namespace Whirlo

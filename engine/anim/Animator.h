#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

/// Which clock an animator counts.
enum class AnimatorUpdateMode {
    /// Scaled frame time: stops while the time scale is 0.
    Normal,
    /// Real frame time: runs on while the time scale is 0.
    UnscaledTime,
};

/// What an animator plays at the moment.
struct AnimatorStateInfo {
    std::string name;
    /// Seconds played divided by the clip's length; counts on past 1 (a looping state's second
    /// loop runs 1..2; a one-shot that has ended keeps growing). 1 for a state without length.
    float normalizedTime = 0.0f;
    /// The clip's length in seconds (0 without a clip).
    float length = 0.0f;
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

/// Plays an AnimatorController on its object: holds the parameter values, runs the state graph and
/// writes the clips' poses to the named child transforms once a frame, in the animation phase
/// (after timed routines, before navigation agents and tweens). Clip events fire there too: each
/// calls the operation exposed under its name by the components of this object (AnimationEvents).
///
/// - The animator does nothing while disabled or while its object is inactive. Disabling it keeps
///   its state and parameters (values set meanwhile are kept too); deactivating its object resets
///   it to the default state and parameters, unless `keepStateOnDisable` is set.
/// - Every property any state of the controller animates is written every frame: from the current
///   state's clip when it animates it, else the value the transform had when the animator bound it
///   (its bind pose). A cross-fade blends the two states' poses (rotations spherically).
/// - An event fires once when playback crosses its time, also when one frame skips past it or past
///   several (in time order); a looping clip fires its events again in every loop. During a
///   cross-fade the events of both states fire. An event that disables or rebinds its own
///   animator stops the rest of that frame's events; after a disable they fire once re-enabled.
/// - Transitions are checked once a frame before playback moves on: transitions from any state
///   first, then the current state's, in the order added; the first that holds is taken.
/// - Parameters unknown to the controller are ignored with one warning per name.
class Animator : public Behaviour {
public:
    /// Sets the controller; the animator starts over in its default state with default parameters.
    /// Throws std::invalid_argument when the controller does not validate.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    /// Playback speed multiplier (default 1; negative values count as 0).
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    /// Keep state and parameters when the object is deactivated (default false: start over).
    bool keepStateOnDisable = false;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    /// Sets a trigger; it stays set until a transition that tests it is taken or ResetTrigger.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    /// Whether a trigger is set (waiting to be consumed).
    bool GetTrigger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    /// Back to the default state at its start and to the default parameters; the child transforms
    /// are looked up again on the next update. Writes no pose by itself.
    void Rebind();
    /// Jumps to a state (no cross-fade) at `normalizedTime`; events from that time on fire.
    /// An unknown state name is ignored with a warning.
    void Play(const std::string& stateName, float normalizedTime = 0.0f);
    /// Cross-fades to a state over `seconds` of animator time, starting it from its beginning.
    void CrossFade(const std::string& stateName, float seconds);

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    bool IsInTransition() const { return blending_; }

    /// Advances playback by `seconds` of animator time (before `speed`), fires the events crossed
    /// and writes the pose. The animation system calls it once a frame for every live animator.
    void Advance(float seconds);

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnActiveChanged(bool activeAndEnabled) override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Playback {
        int state = -1;
        double time = 0.0;
        bool fresh = true;  // events at exactly `time` have not fired yet
    };
    struct Pose {
        Vector3 v;
        Quaternion q;
    };
    struct Binding {
        Ref<Transform> target;
        AnimatedProperty property = AnimatedProperty::LocalPosition;
        Vector3 bindValue;         // position, Euler angles or scale as bound
        Quaternion bindRotation;   // for Euler bindings
    };
    struct BindDefaults {
        Vector3 position, euler, scale;
        Quaternion rotation;
    };

    void ResetState();
    void Bind();
    int Param(const std::string& name, AnimatorParameterType type) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool TryTransitions();
    void Enter(int state, float fade);
    /// The state called `stateName`, or -1 after warning (once per name) that there is none.
    int StateOrWarn(const std::string& stateName) const;
    void AdvancePlayback(Playback& p, double step);
    float NormalizedTime(const Playback& p) const;
    Pose Sample(const Playback& p, size_t binding) const;
    void ApplyPose();
    void Warn(const std::string& key, const std::string& text) const;
    bool Interrupted(std::uint64_t generation) const;

    std::shared_ptr<const AnimatorController> controller_;
    float speed_ = 1.0f;
    std::vector<Value> values_;
    Playback current_, previous_;
    bool blending_ = false;
    double blendDuration_ = 0.0, blendElapsed_ = 0.0;
    std::uint64_t generation_ = 0;

    bool bound_ = false;
    std::vector<Binding> bindings_;
    // Per state: for each binding, the index of the clip curve that drives it, or -1.
    std::vector<std::vector<int>> stateCurves_;
    // Bind poses by transform instance id, kept across rebinds so that a rebind taken mid-swing
    // does not adopt the swung pose as the rest pose.
    std::unordered_map<std::uint64_t, BindDefaults> bindPoses_;
    mutable std::set<std::string> warned_;
};

}  // namespace engine

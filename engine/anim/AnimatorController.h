#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A named parameter of a controller with its default value (the value after Rebind).
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// How a condition tests its parameter:
/// If / IfNot for bools (true / false) and triggers (If only: set);
/// Equals / NotEqual for ints; Greater / Less for ints and floats (strict, against `threshold`).
enum class AnimatorConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

/// A move from one state to another, taken when all its conditions hold (and, with an exit time,
/// once the source state's normalised time has reached `exitTime`). Triggers among the conditions
/// are consumed when the transition is taken. `duration` > 0 cross-fades the poses over that many
/// seconds of animator time; no other transition interrupts a cross-fade.
struct AnimatorTransition {
    int destination = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// Normalised time of the source state (1 = the end of its first play; 2 = the second loop's end).
    float exitTime = 1.0f;
    /// Cross-fade length in seconds (0 = cut).
    float duration = 0.0f;
    /// For transitions from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = true;

    /// Adds a condition; returns this transition for chaining.
    AnimatorTransition& When(std::string parameter, AnimatorConditionMode mode, float threshold = 0.0f) {
        conditions.push_back({mode, std::move(parameter), threshold});
        return *this;
    }
    AnimatorTransition& ExitTime(float normalized) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
    AnimatorTransition& Duration(float seconds) {
        duration = seconds;
        return *this;
    }
};

/// One node of the state graph: a clip played at `speed` (1 = as authored; 0 holds the pose).
struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: the state poses nothing of its own
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
};

/// Parameters and a small state graph of clips, shared by every Animator that plays it. Built by
/// content code; the first state added is the default one. References returned by the Add
/// functions stay valid until the next Add call on the same controller.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = "") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddInt(std::string name, int defaultValue = 0);
    AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
    AnimatorController& AddTrigger(std::string name);

    /// Adds a state; throws std::invalid_argument on a duplicate name.
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    /// Throws std::invalid_argument for an unknown state.
    void SetDefaultState(const std::string& name);
    /// A transition out of `from`; checked in the order added. Throws for unknown states.
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
    /// A transition out of whichever state plays; checked before the current state's own.
    AnimatorTransition& AddAnyStateTransition(const std::string& to);

    /// Throws std::invalid_argument naming the transition (and parameter) of the first transition
    /// with neither a condition nor an exit time, or with a condition that names an unknown
    /// parameter or tests it in a way its type does not allow.
    void Validate() const;

    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
    int defaultState() const { return defaultState_; }

private:
    AnimatorController& AddParameter(AnimatorParameter p);
    int RequireState(const std::string& name) const;
    void ValidateTransition(const std::string& where, const AnimatorTransition& t) const;

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> anyState_;
    int defaultState_ = -1;
};

}  // namespace engine

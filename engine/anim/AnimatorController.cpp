/*
 * Builds a state graph by name and checks it before it is played. Each Add call that meets a
 * duplicate or an unknown state throws before it changes a list, so a failed call leaves the
 * controller as it was. State names become indices into the state list as a transition is added,
 * so both its states must exist by then. Condition parameters stay names until Validate looks them
 * up, so a parameter may be added after the conditions that use it.
 */
#include "engine/anim/AnimatorController.h"

#include <stdexcept>

namespace engine {

AnimatorController& AnimatorController::AddParameter(AnimatorParameter p) {
    if (FindParameter(p.name) >= 0)
        throw std::invalid_argument("animator controller '" + name_ + "': parameter '" + p.name + "' added twice");
    parameters_.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
    p.defaultBool = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
    p.defaultInt = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
    p.defaultFloat = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter({std::move(name), AnimatorParameterType::Trigger});
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    if (FindState(name) >= 0)
        throw std::invalid_argument("animator controller '" + name_ + "': state '" + name + "' added twice");
    states_.push_back({std::move(name), std::move(clip), speed, {}});
    // Index 0 is the state just pushed, the first one. Later states leave the default alone, and
    // -1 means there are no states yet.
    if (defaultState_ < 0) defaultState_ = 0;
    return states_.back();
}

// The lookup throws before the assignment, so an unknown name keeps the former default.
void AnimatorController::SetDefaultState(const std::string& name) { defaultState_ = RequireState(name); }

AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
    const int f = RequireState(from);
    AnimatorTransition t;
    // An index stays right when states_ grows and moves its elements, where a pointer would not.
    t.destination = RequireState(to);
    auto& list = states_[static_cast<size_t>(f)].transitions;
    list.push_back(std::move(t));
    return list.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(const std::string& to) {
    AnimatorTransition t;
    t.destination = RequireState(to);
    anyState_.push_back(std::move(t));
    return anyState_.back();
}

int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::RequireState(const std::string& name) const {
    const int i = FindState(name);
    if (i < 0) throw std::invalid_argument("animator controller '" + name_ + "': no state '" + name + "'");
    return i;
}

void AnimatorController::ValidateTransition(const std::string& where, const AnimatorTransition& t) const {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    // Either an exit time or a single condition is enough. With neither, nothing would hold the
    // transition back.
    if (t.conditions.empty() && !t.hasExitTime)
        throw std::invalid_argument("animator controller '" + name_ + "', transition " + where +
                                    ": needs a condition or an exit time");
    for (const auto& c : t.conditions) {
        const int p = FindParameter(c.parameter);
        const std::string ctx = "animator controller '" + name_ + "', transition " + where + ": parameter '" +
                                c.parameter + "'";
        if (p < 0) throw std::invalid_argument(ctx + " does not exist");
        const T type = parameters_[static_cast<size_t>(p)].type;
        // Stays false for a pairing the switch does not accept, such as IfNot on a trigger or
        // Equals on a float. Greater on a Bool, for example, finds neither Int nor Float, leaves
        // this false and throws below.
        bool ok = false;
        switch (c.mode) {
            case M::If: ok = type == T::Bool || type == T::Trigger; break;
            case M::IfNot: ok = type == T::Bool; break;
            case M::Equals:
            case M::NotEqual: ok = type == T::Int; break;
            case M::Greater:
            case M::Less: ok = type == T::Int || type == T::Float; break;
        }
        if (!ok) throw std::invalid_argument(ctx + " cannot be tested that way for its type");
    }
}

// Walks the states in the order added, then the transitions from any state; the first bad one ends
// the check by throwing. Destinations index states_ directly, relying on the value the Add
// functions stored.
void AnimatorController::Validate() const {
    for (const auto& s : states_)
        for (const auto& t : s.transitions)
            ValidateTransition("'" + s.name + "' -> '" + states_[static_cast<size_t>(t.destination)].name + "'", t);
    for (const auto& t : anyState_)
        ValidateTransition("any state -> '" + states_[static_cast<size_t>(t.destination)].name + "'", t);
}

}  // namespace engine

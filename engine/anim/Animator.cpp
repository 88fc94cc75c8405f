/*
 * Plays the states of a controller on the transforms below its object. Advance drives one step: it
 * binds if needed, tries transitions, moves one or two playbacks forward while firing their
 * events, then writes the mixed pose. Parameters set by game code live in values_, indexed like
 * the controller's parameter list, and steer the transitions. Events run game code in the middle
 * of a step, so a reset, Play or CrossFade raises generation_, and the step stops when it sees the
 * number changed. A new controller must be bound before a pose is sampled, which Advance ensures
 * through bound_.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// A frame that skips more loops of a looping clip than this fires the events of the last ones only.
constexpr long kMaxLoopsPerStep = 64;

// Exact comparison without tolerance: it serves to skip writes that change nothing, so even the
// smallest movement still reaches the transform.
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Turns the unwrapped playback time into a time inside the clip. With length 2, time 5 reads 1
// when looping and 2 otherwise; a looping clip at exactly 2 reads 0 again.
double SampleTime(const AnimationClip& clip, double time) {
    const double len = clip.length();
    if (len <= 0.0) return 0.0;
    if (clip.loop()) return std::fmod(std::max(0.0, time), len);
    return std::min(std::max(0.0, time), len);
}

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

// ---------------------------------------------------------------- set-up

void Animator::OnAttached() { AnimatorSystem::Get().Register(this); }

// Copes with a missing engine or animator system, since there is then nothing to unregister from.
void Animator::OnDetached() {
    if (auto* e = Engine::currentOrNull())
        if (auto* s = e->GetSystem<AnimatorSystem>()) s->Unregister(this);
}

void Animator::OnActiveChanged(bool activeAndEnabled) {
    // Only a deactivated object starts over; a disabled component keeps where it was.
    if (!activeAndEnabled && !keepStateOnDisable && !gameObject()->activeInHierarchy()) ResetState();
}

// Validate runs first, so if it throws, the old controller stays in use. Binding indices belong to
// one controller and are dropped here, while bindPoses_ is kept for the next Bind.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller) controller->Validate();
    controller_ = std::move(controller);
    bound_ = false;
    bindings_.clear();
    stateCurves_.clear();
    ResetState();
}

// Raising generation_ makes an Advance in progress stop at its next check. values_ is rebuilt in
// the order of the controller's parameters, so one index serves both; a trigger starts unset
// whatever its default.
void Animator::ResetState() {
    ++generation_;
    blending_ = false;
    blendDuration_ = blendElapsed_ = 0.0;
    previous_ = {};
    current_ = {};
    values_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters()) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.type == AnimatorParameterType::Bool ? p.defaultBool : false;
        values_.push_back(v);
    }
    current_.state = controller_->defaultState();
}

// Leaves the rebuild to the next Advance. The remembered bind poses stay, so transforms already
// seen keep their first captured rest values.
void Animator::Rebind() {
    ResetState();
    bound_ = false;
}

// Gives each pair of path and property one binding shared by the states, and records per state
// which curve drives it. If state 0 animates only the hips and state 1 the hips and then an arm,
// the rows of stateCurves_ are {0, -1} and {0, 1}.
void Animator::Bind() {
    bound_ = true;
    bindings_.clear();
    stateCurves_.clear();
    if (!controller_) return;
    const auto& states = controller_->states();
    std::map<std::pair<std::string, AnimatedProperty>, int> index;
    // The width of a stateCurves_ row is known only after the last clip, so the pairs wait here.
    std::vector<std::vector<std::pair<int, int>>> found(states.size());  // (binding, curve) per state
    for (size_t s = 0; s < states.size(); ++s) {
        const auto& clip = states[s].clip;
        if (!clip) continue;
        const auto& curves = clip->curves();
        for (size_t c = 0; c < curves.size(); ++c) {
            const auto key = std::make_pair(curves[c].path, curves[c].property);
            auto it = index.find(key);
            if (it == index.end()) {
                Transform* t = curves[c].path.empty() ? transform() : transform()->Find(curves[c].path);
                int b = -1;
                if (!t) {
                    Warn("path:" + curves[c].path, "Animator on '" + name() + "': clip '" + clip->name() +
                                                      "' animates '" + curves[c].path + "', which is not below it");
                } else {
                    // Captured only the first time a transform is seen: at a later Bind it may
                    // already hold an animated pose, which must not become its rest value.
                    auto [pose, added] = bindPoses_.try_emplace(t->GetInstanceID());
                    if (added) {
                        pose->second.position = t->localPosition();
                        pose->second.euler = t->localEulerAngles();
                        pose->second.scale = t->localScale();
                        pose->second.rotation = t->localRotation();
                    }
                    Binding bd;
                    bd.target = t;
                    bd.property = key.second;
                    bd.bindRotation = pose->second.rotation;
                    switch (key.second) {
                        case AnimatedProperty::LocalPosition: bd.bindValue = pose->second.position; break;
                        case AnimatedProperty::LocalEulerAngles: bd.bindValue = pose->second.euler; break;
                        case AnimatedProperty::LocalScale: bd.bindValue = pose->second.scale; break;
                    }
                    b = static_cast<int>(bindings_.size());
                    bindings_.push_back(std::move(bd));
                }
                // A missing transform is stored as -1 too, so later clips with the same path and
                // property skip the lookup.
                it = index.emplace(key, b).first;
            }
            if (it->second >= 0) found[s].push_back({it->second, static_cast<int>(c)});
        }
    }
    stateCurves_.assign(states.size(), std::vector<int>(bindings_.size(), -1));
    for (size_t s = 0; s < states.size(); ++s)
        for (auto [b, c] : found[s]) stateCurves_[s][static_cast<size_t>(b)] = c;
}

// ---------------------------------------------------------------- parameters

void Animator::Warn(const std::string& key, const std::string& text) const {
    // The key's prefix keeps the kinds of warning apart. insert succeeds once per key, so a
    // mistake repeated every frame is logged once.
    if (warned_.insert(key).second) Debug::LogWarning(text);
}

// Shared gate of the setters and getters: a missing controller, an unknown name or the wrong type
// gives -1, on which setters do nothing and getters return false or 0.
int Animator::Param(const std::string& n, AnimatorParameterType type) const {
    if (!controller_) {
        Warn("nocontroller", "Animator on '" + name() + "' has no controller");
        return -1;
    }
    const int i = controller_->FindParameter(n);
    if (i < 0) {
        Warn("param:" + n, "Animator on '" + name() + "': parameter '" + n + "' does not exist");
        return -1;
    }
    const auto actual = controller_->parameters()[static_cast<size_t>(i)].type;
    if (actual != type) {
        Warn("type:" + n, "Animator on '" + name() + "': parameter '" + n + "' is a " + TypeName(actual) +
                              ", not a " + TypeName(type));
        return -1;
    }
    // values_ is filled by ResetState; an index past its end has no value to read or write.
    return static_cast<size_t>(i) < values_.size() ? i : -1;
}

bool Animator::HasParameter(const std::string& n) const { return controller_ && controller_->FindParameter(n) >= 0; }

void Animator::SetBool(const std::string& n, bool value) {
    if (int i = Param(n, AnimatorParameterType::Bool); i >= 0) values_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(const std::string& n) const {
    const int i = Param(n, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}
void Animator::SetInteger(const std::string& n, int value) {
    if (int i = Param(n, AnimatorParameterType::Int); i >= 0) values_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(const std::string& n) const {
    const int i = Param(n, AnimatorParameterType::Int);
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
void Animator::SetFloat(const std::string& n, float value) {
    if (int i = Param(n, AnimatorParameterType::Float); i >= 0) values_[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(const std::string& n) const {
    const int i = Param(n, AnimatorParameterType::Float);
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetTrigger(const std::string& n) {
    if (int i = Param(n, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(const std::string& n) {
    if (int i = Param(n, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)].b = false;
}
bool Animator::GetTrigger(const std::string& n) const {
    const int i = Param(n, AnimatorParameterType::Trigger);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

// ---------------------------------------------------------------- state graph

float Animator::NormalizedTime(const Playback& p) const {
    if (!controller_ || p.state < 0) return 0.0f;
    const auto& clip = controller_->states()[static_cast<size_t>(p.state)].clip;
    const double len = clip ? clip->length() : 0.0;
    // A state without a clip, or with a clip of length 0, counts as finished, so exit times up to
    // 1 are met at once.
    if (len <= 0.0) return 1.0f;
    // Not wrapped for loops: time 3 in a clip of length 2 gives 1.5, so an exit time once passed
    // stays passed.
    return static_cast<float>(p.time / len);
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    using M = AnimatorConditionMode;
    // An empty list holds at once, leaving only the exit time to delay the transition. A parameter
    // that is not found fails the whole transition.
    for (const auto& c : t.conditions) {
        const int i = controller_->FindParameter(c.parameter);
        if (i < 0 || static_cast<size_t>(i) >= values_.size()) return false;
        const Value& v = values_[static_cast<size_t>(i)];
        const bool isInt = controller_->parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Int;
        // Threshold comparisons run in float, with an Int converted; Bool and Trigger share the
        // field b that If and IfNot read.
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case M::If: ok = v.b; break;
            case M::IfNot: ok = !v.b; break;
            case M::Equals: ok = number == c.threshold; break;
            case M::NotEqual: ok = number != c.threshold; break;
            case M::Greater: ok = number > c.threshold; break;
            case M::Less: ok = number < c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Transitions from any state are tried before those of the current state, each list in its own
// order, and the first match wins.
bool Animator::TryTransitions() {
    const AnimatorTransition* taken = nullptr;
    for (const auto& t : controller_->anyStateTransitions()) {
        // Without this, a condition that stays true would keep restarting the state it has already
        // reached.
        if (!t.canTransitionToSelf && t.destination == current_.state) continue;
        if (t.hasExitTime && NormalizedTime(current_) < t.exitTime) continue;
        if (ConditionsHold(t)) {
            taken = &t;
            break;
        }
    }
    if (!taken) {
        for (const auto& t : controller_->states()[static_cast<size_t>(current_.state)].transitions) {
            if (t.hasExitTime && NormalizedTime(current_) < t.exitTime) continue;
            if (ConditionsHold(t)) {
                taken = &t;
                break;
            }
        }
    }
    if (!taken) return false;
    // Only the triggers of the transition taken are used up; others stay set for later steps.
    for (const auto& c : taken->conditions) {
        const int i = controller_->FindParameter(c.parameter);
        if (controller_->parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger)
            values_[static_cast<size_t>(i)].b = false;
    }
    Enter(taken->destination, taken->duration);
    return true;
}

// The outgoing playback is copied with its time, so it goes on from where it was during the fade.
// generation_ is left alone: Advance gets here through TryTransitions and must not take its own
// transition for an interruption.
void Animator::Enter(int state, float fade) {
    if (fade > 0.0f && current_.state >= 0) {
        previous_ = current_;
        blending_ = true;
        blendDuration_ = fade;
        blendElapsed_ = 0.0;
    } else {
        blending_ = false;
    }
    current_ = {state, 0.0, true};
}

int Animator::StateOrWarn(const std::string& stateName) const {
    const int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s < 0) Warn("state:" + stateName, "Animator on '" + name() + "': no state '" + stateName + "'");
    return s;
}

// Cuts to the state without a fade; transforms are not touched until the next Advance. A
// normalizedTime of 0.5 in a 2 second clip starts at 1, and a negative one at 0. An event exactly
// at the start time can still fire, earlier ones are passed over.
void Animator::Play(const std::string& stateName, float normalizedTime) {
    const int s = StateOrWarn(stateName);
    if (s < 0) return;
    ++generation_;
    blending_ = false;
    const auto& clip = controller_->states()[static_cast<size_t>(s)].clip;
    const double len = clip ? clip->length() : 0.0;
    current_ = {s, std::max(0.0, static_cast<double>(normalizedTime) * len), true};
}

// Raises generation_ before entering, so a call made from an animation event ends the step that
// fired it. A time of 0 or less cuts at once.
void Animator::CrossFade(const std::string& stateName, float seconds) {
    const int s = StateOrWarn(stateName);
    if (s < 0) return;
    ++generation_;
    Enter(s, seconds);
}

// During a fade this describes the state being entered, as current_ already refers to it.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    if (!controller_ || current_.state < 0) return info;
    const auto& st = controller_->states()[static_cast<size_t>(current_.state)];
    info.name = st.name;
    info.normalizedTime = NormalizedTime(current_);
    info.length = st.clip ? st.clip->length() : 0.0f;
    info.loop = st.clip && st.clip->loop();
    return info;
}

// ---------------------------------------------------------------- playback

bool Animator::Interrupted(std::uint64_t generation) const {
    // The caller notes the number before events run; a different one now means a reset, Play or
    // CrossFade has replaced the playback it was working on.
    return generation_ != generation || !alive() || !isActiveAndEnabled();
}

// Moves the time first, then fires the events between the old and the new time. p is a member that
// an event may replace, so it is written again only while the generation still matches.
void Animator::AdvancePlayback(Playback& p, double step) {
    const auto& st = controller_->states()[static_cast<size_t>(p.state)];
    const double from = p.time;
    const double to = from + step * std::max(0.0f, st.speed);
    const bool fresh = p.fresh;
    p.time = to;
    p.fresh = false;
    const std::shared_ptr<const AnimationClip> clip = st.clip;  // events may swap the controller
    if (!clip || clip->events().empty()) return;

    const double len = clip->length();
    const std::uint64_t gen = generation_;
    const std::string objectName = name();
    // Returns false when the event stopped this animator (disabled, rebound, replayed).
    auto fire = [&](const AnimationEvent& e, double at) {
        // The old time is excluded because the step before has already covered it, except in a
        // fresh playback, where an event at time 0 would otherwise be lost.
        if (at < from || (at == from && !fresh) || at > to) return true;
        if (AnimatorSystem::Get().Dispatch(gameObject(), e.functionName) == 0)
            Warn("event:" + e.functionName,
                 "Animation event '" + e.functionName + "' of '" + objectName + "' has no receiver");
        if (!Interrupted(gen)) return true;
        // Disabled by its own event: resume after it when enabled again.
        if (generation_ == gen && alive()) p.time = at;
        return false;
    };
    auto clamped = [len](const AnimationEvent& e) { return std::clamp(static_cast<double>(e.time), 0.0, std::max(0.0, len)); };

    if (!clip->loop() || len <= 0.0) {
        for (const auto& e : clip->events())
            if (!fire(e, clamped(e))) return;
        return;
    }
    // k counts whole loops. With length 1, going from 0.9 to 2.1 visits loops 0 to 2, so an event
    // at 0.5 is tested at 0.5, 1.5 and 2.5, and only 1.5 fires.
    long k0 = static_cast<long>(std::floor(from / len));
    const long k1 = static_cast<long>(std::floor(to / len));
    k0 = std::max(k0, k1 - kMaxLoopsPerStep);
    for (long k = k0; k <= k1; ++k)
        for (const auto& e : clip->events())
            if (!fire(e, static_cast<double>(k) * len + clamped(e))) return;
}

Animator::Pose Animator::Sample(const Playback& p, size_t b) const {
    const Binding& bd = bindings_[b];
    // A state without a curve for this binding yields the bind value, so a transform moved by
    // another state returns to rest instead of keeping its last pose.
    Pose out{bd.bindValue, bd.bindRotation};
    if (p.state < 0) return out;
    const int c = stateCurves_[static_cast<size_t>(p.state)][b];
    if (c < 0) return out;
    const auto& clip = controller_->states()[static_cast<size_t>(p.state)].clip;
    const float t = static_cast<float>(SampleTime(*clip, p.time));
    out.v = clip->curves()[static_cast<size_t>(c)].Evaluate(t, bd.bindValue);
    // Angles are interpolated per axis inside a curve but mixed between states as rotations, hence
    // the quaternion.
    if (bd.property == AnimatedProperty::LocalEulerAngles) out.q = Quaternion::Euler(out.v);
    return out;
}

void Animator::ApplyPose() {
    // The weight of the state being entered: 0.1 into a fade of 0.4 gives 0.25. Without a fade the
    // current state counts fully.
    const float w = blending_ && blendDuration_ > 0.0 ? static_cast<float>(blendElapsed_ / blendDuration_) : 1.0f;
    for (size_t b = 0; b < bindings_.size(); ++b) {
        Transform* t = bindings_[b].target.get();
        if (!t) continue;
        Pose pose = Sample(current_, b);
        if (blending_) {
            const Pose from = Sample(previous_, b);
            pose.v = Vector3::Lerp(from.v, pose.v, w);
            pose.q = Quaternion::Slerp(from.q, pose.q, w);
        }
        // Unchanged values are not written, so a held pose does not look like a move to physics.
        switch (bindings_[b].property) {
            case AnimatedProperty::LocalPosition:
                if (!Same(t->localPosition(), pose.v)) t->SetLocalPosition(pose.v);
                break;
            case AnimatedProperty::LocalEulerAngles:
                if (!Same(t->localRotation(), pose.q)) t->SetLocalRotation(pose.q);
                break;
            case AnimatedProperty::LocalScale:
                if (!Same(t->localScale(), pose.v)) t->SetLocalScale(pose.v);
                break;
        }
    }
}

// Transitions come before time moves, so a parameter set before the call acts in this step, and a
// state just entered already moves by the same step.
void Animator::Advance(float seconds) {
    if (!controller_ || controller_->states().empty()) return;
    const std::shared_ptr<const AnimatorController> keep = controller_;  // events may replace it
    if (!bound_) Bind();
    if (current_.state < 0) current_.state = controller_->defaultState();
    const double step = std::max(0.0, static_cast<double>(seconds) * std::max(0.0f, speed_));
    const std::uint64_t gen = generation_;

    // No transition is tried during a fade; triggers set meanwhile wait until it ends.
    if (!blending_) TryTransitions();
    if (blending_) {
        AdvancePlayback(previous_, step);
        // Going on could mix a replaced playback or a swapped controller with old bindings, so the
        // step ends without writing a pose.
        if (Interrupted(gen)) return;
    }
    AdvancePlayback(current_, step);
    if (Interrupted(gen)) return;
    if (blending_) {
        // The fade runs on the animator's scaled time: at speed_ 2, a fade of 0.5 lasts 0.25
        // seconds. The speed of a state does not affect it.
        blendElapsed_ += step;
        if (blendElapsed_ >= blendDuration_) blending_ = false;
    }
    ApplyPose();
}

}  // namespace engine

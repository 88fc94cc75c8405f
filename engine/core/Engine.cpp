/*
 * Drives a game from start to shutdown: steps systems and behaviours frame by frame, takes
 * behaviours through Awake, OnEnable, Start and OnDisable, resumes coroutines and swaps scenes. A
 * new behaviour goes from OnComponentAdded to RefreshBehaviour, which acts at once or, under
 * construction, when the outermost scope ends; once switched on, it waits in pendingStart_ for
 * RunStarts. Frame() updates the clocks, runs the phases in a fixed order and ends in EndFrame(),
 * where a requested scene load happens after the phases are over. Hooks can call back into the
 * engine, so several loops work on indices, snapshots or lists moved aside.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {

namespace {
// Slack in seconds for comparing summed times, so that rounding does not put off a fixed step or a
// wait by a whole frame.
constexpr double kTimeEpsilon = 1e-9;
}

// The check comes before s_current is set, so a refused second engine leaves the first one
// current. The two scenes made here take handles 1 and 2; the first loaded scene gets 3.
Engine::Engine(std::unique_ptr<Clock> clock, EngineSettings settings) : clock_(std::move(clock)), settings_(settings) {
    if (s_current) throw std::logic_error("only one engine may run at a time");
    s_current = this;
    activeScene_ = std::make_unique<Scene>();
    activeScene_->handle = nextSceneHandle_++;
    persistentScene_ = std::make_unique<Scene>();
    persistentScene_->name = "DontDestroyOnLoad";
    persistentScene_->persistent = true;
    persistentScene_->handle = nextSceneHandle_++;
    Time::timeScale = 1.0f;
    realtime_ = lastRealtime_ = clock_->Now();
}

Engine::~Engine() {
    tearingDown_ = true;
    // Objects go first, while s_current, the systems and the resources still exist, because
    // teardown hooks may reach for them. Errors are logged here since an exception must not leave
    // a destructor.
    try {
        TearDownScene(activeScene_.get());
        TearDownScene(persistentScene_.get());
        // Anything left (objects created by teardown hooks) goes too.
        std::vector<Object*> rest;
        for (GameObject* go : objects_)
            if (go && go->alive() && !go->transform()->parent()) rest.push_back(go);
        if (!rest.empty()) DestroyNow(rest);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("engine teardown: ") + e.what());
    }
    routines_.clear();
    systemList_.clear();
    systems_.clear();
    systemsByType_.clear();
    Resources::UnloadAll();
    RunStaticResets();
    // Reset the scale silently: no trace once the engine is gone.
    s_current = nullptr;
    Time::timeScale = 1.0f;
}

Engine& Engine::current() {
    if (!s_current) throw std::logic_error("no engine is running");
    return *s_current;
}

void Engine::InsertSystem(std::unique_ptr<EngineSystem> s) {
    // Phases iterate over a snapshot of raw pointers, so adding a system from a hook is safe.
    systems_.push_back(std::move(s));
    // The stable sort keeps systems of equal priority in the order they were added: with
    // priorities 0 and 10 present, a new 0 lands between them.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->priority() < b->priority(); });
    // A phase may be walking the current list: it keeps its buffer.
    retiredSystemLists_.push_back(std::move(systemList_));
    systemList_.clear();
    for (auto& sys : systems_) systemList_.push_back(sys.get());
}

// ---------------------------------------------------------------- objects and lifecycle

void Engine::OnObjectCreated(GameObject* go) {
    ++structureVersion_;
    go->objectIndex_ = owned_.size();
    owned_.emplace_back(go);
    objects_.push_back(go);
}

void Engine::OnComponentAdded(Component* c) {
    ++structureVersion_;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->engineIndex_ = behaviours_.size();
        behaviours_.push_back(b);
        // Each behaviour starts in all three lists; RunHook later drops it from those whose hook
        // turns out to be empty.
        for (HookList* l : {&fixedUpdates_, &updates_, &lateUpdates_}) l->entries.push_back(b->engineIndex_);
        RefreshBehaviour(b);
    } else if (constructing()) {
        constructionQueue_.push_back(c);
    } else if (c->gameObject()->activeInHierarchy()) {
        c->OnActiveChanged(true);
    }
}

void Engine::CallSafely(const char* hook, Behaviour* b, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(hook) + " of '" + b->name() + "' failed: " + e.what());
    }
}

// Brings a behaviour in line with its object's and its own active state, and may be called
// repeatedly: awoken_ allows one Awake, and enabledState_ holds what the behaviour was last told,
// so OnEnable and OnDisable fire only on a change. Both flags are set before their hook runs, so a
// nested call from inside the hook sees the new state and does not fire it again.
void Engine::RefreshBehaviour(Behaviour* b) {
    if (b->destroying_ || !b->alive()) return;
    if (constructing()) {
        constructionQueue_.push_back(b);
        return;
    }
    GameObject* go = b->gameObject();
    if (go->activeInHierarchy() && !b->awoken_) {
        b->awoken_ = true;
        CallSafely("Awake", b, [b] { b->Awake(); });
        // Awake may have destroyed the behaviour or left a construction scope open; in the second
        // case enabling waits for the queue.
        if (b->destroying_ || constructing()) {
            if (constructing()) constructionQueue_.push_back(b);
            return;
        }
    }
    bool want = go->activeInHierarchy() && b->enabled_ && b->awoken_ && !b->destroying_;
    if (want && !b->enabledState_) {
        b->enabledState_ = true;
        b->OnActiveChanged(true);
        CallSafely("OnEnable", b, [b] { b->OnEnable(); });
        // OnEnable may have switched the behaviour off again through a nested call, so
        // enabledState_ is read afresh before Start is queued.
        if (!b->started_ && !b->startQueued_ && b->enabledState_) {
            b->startQueued_ = true;
            pendingStart_.push_back(b);
        }
    } else if (!want && b->enabledState_) {
        b->enabledState_ = false;
        b->OnActiveChanged(false);
        CallSafely("OnDisable", b, [b] { b->OnDisable(); });
    }
}

void Engine::OnHierarchyActiveChanged(GameObject* go) {
    const bool active = go->activeInHierarchy();
    auto& comps = go->components();
    // Walks by index and rereads the size, since a hook may add a component and make the vector
    // reallocate.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            // An inactive object loses its routines for good, before OnDisable runs; activating it
            // again does not bring them back. RefreshBehaviour alone, as for a disabled behaviour,
            // leaves them running.
            if (!active) StopRoutines(b);
            RefreshBehaviour(b);
        } else if (constructing()) {
            constructionQueue_.push_back(c);
        } else {
            c->OnActiveChanged(active);
        }
    }
}

void Engine::EndConstruction() {
    if (--constructionDepth_ > 0) return;
    constructionDepth_ = 0;
    // Only the outermost scope gets here. The depth is already 0, so RefreshBehaviour runs hooks
    // instead of queueing again. The queue is moved aside because those hooks may add to it, and
    // the loop goes on until nothing is left. A component queued several times is handled once per
    // round, by its state at that moment.
    while (!constructionQueue_.empty()) {
        auto queue = std::move(constructionQueue_);
        constructionQueue_.clear();
        std::set<Component*> seen;
        for (Component* c : queue) {
            if (!seen.insert(c).second || !c->alive()) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c))
                RefreshBehaviour(b);
            else
                c->OnActiveChanged(c->gameObject()->activeInHierarchy());
        }
    }
}

template <class F>
void Engine::ForEachLive(F&& f) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && HookAccess::Live(b)) f(b);
    }
}

// Calls by index into behaviours_, which may grow during the pass. Entries with the empty bit are
// removed only afterwards, so positions do not shift under the loop: entries 0, 1, 2 with 1 found
// empty become 0, 2 for later passes.
template <class Call>
void Engine::RunHook(HookList& list, Call&& call) {
    // Behaviours added by a hook wait for the next pass, as with the full list.
    const size_t n = list.entries.size();
    bool emptyFound = false;
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[list.entries[i]];
        if (!b || !HookAccess::Live(b)) continue;
        try {
            call(b);
        } catch (const std::exception& e) {
            Debug::LogError(std::string(list.name) + " of '" + b->name() + "' failed: " + e.what());
        }
        emptyFound = emptyFound || (b->emptyHooks_ & list.emptyBit) != 0;
    }
    if (!emptyFound) return;
    // Entries whose behaviour was freed meanwhile stay until the next compaction renumbers them.
    auto& e = list.entries;
    e.erase(std::remove_if(e.begin(), e.end(),
                           [&](size_t idx) {
                               const Behaviour* b = behaviours_[idx];
                               return b && (b->emptyHooks_ & list.emptyBit) != 0;
                           }),
            e.end());
}

void Engine::RunStarts() {
    // Behaviours enabled by a Start hook are queued anew and get their own Start in this same
    // call.
    while (!pendingStart_.empty()) {
        auto list = std::move(pendingStart_);
        pendingStart_.clear();
        std::stable_sort(list.begin(), list.end(),
                         [](Behaviour* a, Behaviour* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        for (Behaviour* b : list) {
            // Cleared before the checks, so a behaviour disabled before its Start can be queued
            // again when it is next enabled.
            b->startQueued_ = false;
            if (b->started_ || !b->enabledState_ || b->destroying_) continue;
            b->started_ = true;
            CallSafely("Start", b, [b] { b->Start(); });
        }
    }
}

// Turns scaled frame time into whole fixed steps and carries the rest over. With a step of 0.02, a
// frame of 0.05 runs two steps and keeps 0.01; another 0.05 makes 0.06 and runs three.
void Engine::RunFixedSteps() {
    const double fixed = settings_.fixedDeltaTime;
    fixedAccumulator_ += deltaTime_;
    int n = 0;
    while (fixedAccumulator_ >= fixed - kTimeEpsilon && n < settings_.maxFixedStepsPerFrame) {
        inFixedStep_ = true;
        RunHook(fixedUpdates_, [](Behaviour* b) { b->FixedUpdate(); });
        for (EngineSystem* s : SystemSnapshot()) s->OnFixedStep(static_cast<float>(fixed));
        inFixedStep_ = false;
        fixedAccumulator_ -= fixed;
        ++n;
    }
    // Reached with whole steps left when the cap stopped the loop; they are dropped so that a slow
    // frame does not burden the next. A delta of 1/3 s runs 8 steps, leaving about 0.173, of which
    // about 0.013 is kept.
    if (fixedAccumulator_ >= fixed) fixedAccumulator_ = std::fmod(fixedAccumulator_, fixed);
    // The slack in the loop test can take the last step slightly early and leave a tiny negative
    // rest.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Behaviour* owner, Routine r) {
    if (!owner || !owner->alive()) return {};
    if (!owner->gameObject()->activeInHierarchy() || owner->destroying_) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" + owner->name() + "' is inactive");
        return {};
    }
    auto e = std::make_shared<RoutineEntry>();
    e->owner = owner;
    e->ownerId = owner->GetInstanceID();
    // From here the entry holds the coroutine frame, which must be destroyed by hand exactly once.
    e->handle = r.release();
    if (!e->handle) return {};
    routines_.push_back(e);
    RoutineHandle h{e};
    // The body runs up to its first wait before the caller gets the handle.
    ResumeEntry(e);
    return h;
}

void Engine::ResumeEntry(const std::shared_ptr<RoutineEntry>& e) {
    // While this is set, a routine that stops itself is only marked as stopped, since its frame
    // cannot be destroyed while it executes; the frame is destroyed below, once resume() has
    // returned.
    e->running = true;
    e->handle.resume();
    e->running = false;
    auto& p = e->handle.promise();
    if (p.exception) {
        auto ex = p.exception;
        p.exception = nullptr;
        e->finished = true;
        try {
            std::rethrow_exception(ex);
        } catch (const std::exception& err) {
            Debug::LogError("routine of '" + (e->owner && e->owner->alive() ? e->owner->name() : std::string("?")) +
                            "' failed: " + err.what());
        }
    }
    if (e->handle.done()) e->finished = true;
    if (e->finished || e->stopped) {
        e->handle.destroy();
        e->handle = {};
    }
}

void Engine::StopRoutines(Behaviour* owner) {
    for (auto& e : routines_) {
        if (e->owner != owner || e->finished || e->stopped) continue;
        e->stopped = true;
        if (!e->running && e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    }
}

void Engine::StopRoutine(const RoutineHandle& h) {
    auto e = h.entry().lock();
    if (!e || e->finished || e->stopped) return;
    e->stopped = true;
    if (!e->running && e->handle) {
        e->handle.destroy();
        e->handle = {};
    }
}

bool Engine::WaitDone(WaitState& w, bool endOfFrame) {
    using K = WaitState::Kind;
    if (w.kind == K::EndOfFrame) return endOfFrame;
    if (endOfFrame) return false;
    // Every other wait lasts past its start frame, even one of zero seconds: with startFrame 10 it
    // can end in frame 11 at the earliest.
    if (frame_ <= w.startFrame) return false;
    switch (w.kind) {
        case K::None:
        case K::NextFrame:
            return true;
        case K::Scaled:
            return scaledTime_ >= w.until - kTimeEpsilon;
        case K::Realtime:
            return realtime_ >= w.until - kTimeEpsilon;
        case K::Custom:
            if (w.customDone) return true;
            return !w.custom->keepWaiting();
        case K::Routine: {
            auto sub = w.routine.lock();
            // A routine that was stopped or no longer exists counts as done, so its waiter is not
            // left hanging.
            return !sub || sub->finished || sub->stopped;
        }
        default:
            return true;
    }
}

void Engine::RunRoutines(bool endOfFrame) {
    if (routines_.empty()) return;
    // The copy keeps entries alive and the loop stable while resumed routines start others; those
    // have already run to their first wait and are next looked at in a later pass.
    auto snapshot = routines_;
    for (auto& e : snapshot) {
        if (e->finished || e->stopped || !e->handle) continue;
        if (gamePaused_ && !RunsNow(e->owner)) continue;
        bool done = false;
        try {
            done = WaitDone(e->handle.promise().wait, endOfFrame);
        } catch (const std::exception& err) {
            Debug::LogError(std::string("custom wait failed: ") + err.what());
            // Resuming after a failed wait avoids the same error being logged frame after frame.
            done = true;
        }
        if (done && !e->stopped && e->handle) ResumeEntry(e);
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const auto& e) { return e->finished || e->stopped; }),
        routines_.end());
}

// ---------------------------------------------------------------- scenes

int Engine::RegisterScene(std::string name, std::function<void()> build) {
    if (BuildIndexOf(name) >= 0) throw std::logic_error("scene '" + name + "' registered twice");
    buildList_.push_back({std::move(name), std::move(build)});
    return static_cast<int>(buildList_.size()) - 1;
}

int Engine::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Engine::RequestLoad(int buildIndex) {
    // Only noted here and carried out by EndFrame(); a later request in the same frame replaces
    // this one.
    pendingLoad_ = buildIndex;
}

void Engine::TearDownScene(Scene* scene) {
    std::vector<Object*> roots;
    for (GameObject* go : objects_)
        if (go && go->alive() && go->scene() == scene && !go->transform()->parent()) roots.push_back(go);
    if (!roots.empty()) DestroyNow(std::move(roots));
    // Destroys queued by the teardown hooks for this scene's objects are moot now.
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [](const QueuedDestroy& q) { return !q.life->alive; }),
                        destroyQueue_.end());
}

void Engine::LoadSceneNow(const std::string& name) {
    int i = BuildIndexOf(name);
    // Checked before anything is torn down, so an unknown name leaves the current scene as it was.
    if (i < 0) throw std::invalid_argument("unknown scene '" + name + "'");
    DoLoad(i);
}

void Engine::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size()))
        throw std::invalid_argument("unknown scene index " + std::to_string(buildIndex));
    DoLoad(buildIndex);
}

void Engine::DoLoad(int buildIndex) {
    SetGamePaused(false);
    gamePaused_ = false;  // the new scene runs at once
    for (EngineSystem* s : SystemSnapshot()) s->OnSceneUnloading(*activeScene_);
    TearDownScene(activeScene_.get());
    // Queued destroys of survivors still apply; those of freed objects were dropped above.
    auto scene = std::make_unique<Scene>();
    scene->name = buildList_[static_cast<size_t>(buildIndex)].name;
    scene->buildIndex = buildIndex;
    scene->handle = nextSceneHandle_++;
    // Must precede build(), because sceneForNewObjects() returns the active scene.
    activeScene_ = std::move(scene);
    Compact();
    {
        ConstructionScope scope;
        buildList_[static_cast<size_t>(buildIndex)].build();
    }
    ProcessDestroys();
    Compact();
    Trace::Emit("scene", Json{{"name", activeScene_->name}, {"index", buildIndex}});
    for (EngineSystem* s : SystemSnapshot()) s->OnSceneLoaded(*activeScene_);
    onSceneLoaded.Invoke(*activeScene_);
}

// ---------------------------------------------------------------- app events

void Engine::Pause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    Trace::Emit("pause", Json{{"value", paused}});
    ForEachLive([&](Behaviour* b) { CallSafely("OnApplicationPause", b, [&] { b->OnApplicationPause(paused); }); });
    for (EngineSystem* s : SystemSnapshot()) s->OnPause(paused);
    onPause.Invoke(paused);
}

void Engine::Quit() {
    if (quitRequested_) return;
    // Set before the hooks, so a hook that calls Quit() again returns at once.
    quitRequested_ = true;
    Trace::Emit("quit");
    ForEachLive([&](Behaviour* b) { CallSafely("OnApplicationQuit", b, [&] { b->OnApplicationQuit(); }); });
    onQuit.Invoke();
    Trace::Flush();
}

// ---------------------------------------------------------------- the frame

void Engine::Frame() {
    retiredSystemLists_.clear();  // no phase walks them now
    gamePaused_ = pauseWanted_;
    if (gamePaused_) {
        PausedFrame();
        return;
    }
    inFrame_ = true;
    realtime_ = heldSeconds_ > 0 ? clock_->Minus(clock_->Now(), heldSeconds_) : clock_->Now();
    // The first frame has a delta of 0, and long gaps are clamped: after a 2 s stall the default
    // limit gives 1/3 s, which timeScale 0.5 turns into about 0.167. lastRealtime_ still takes the
    // full reading, so the excess is lost, not carried into the next frame.
    double unscaled =
        firstFrame_ ? 0.0 : std::min(realtime_ - lastRealtime_, static_cast<double>(settings_.maximumDeltaTime));
    if (unscaled < 0) unscaled = 0;
    firstFrame_ = false;
    lastRealtime_ = realtime_;
    unscaledDeltaTime_ = static_cast<float>(unscaled);
    deltaTime_ = static_cast<float>(unscaled * Time::timeScale.value());
    scaledTime_ += static_cast<double>(deltaTime_);

    for (EngineSystem* s : SystemSnapshot()) s->OnInput();
    RunStarts();
    RunFixedSteps();
    for (EngineSystem* s : SystemSnapshot()) s->OnUIDispatch();
    RunHook(updates_, [](Behaviour* b) { b->Update(); });
    RunRoutines(false);
    for (EngineSystem* s : SystemSnapshot()) s->OnAnimate(deltaTime_);
    for (EngineSystem* s : SystemSnapshot()) s->OnAfterAnimate(deltaTime_);
    RunHook(lateUpdates_, [](Behaviour* b) { b->LateUpdate(); });
    for (EngineSystem* s : SystemSnapshot()) s->OnRender();
    EndFrame();
}

void Engine::EndFrame() {
    RunRoutines(true);
    for (EngineSystem* s : SystemSnapshot()) s->OnEndOfFrame();
    ProcessDestroys();
    if (pendingLoad_ >= 0) {
        const int i = pendingLoad_;
        // Cleared before loading, so a request made by the new scene's hooks survives for the next
        // frame's end.
        pendingLoad_ = -1;
        DoLoad(i);
    }
    Compact();
    ++frame_;
    inFrame_ = false;
}

}  // namespace engine

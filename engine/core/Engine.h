#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

/// A subsystem stepped by the frame loop (physics, UI, animation, audio, render...).
/// Each phase hook runs once per frame (OnFixedStep once per fixed step), systems in priority order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int priority() const { return 0; }
    virtual void OnInput() {}
    /// After all FixedUpdate hooks of one step: step the simulation, deliver contact hooks.
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnUIDispatch() {}
    virtual void OnAnimate(float /*dt*/) {}
    /// Navigation agents and tweens.
    virtual void OnAfterAnimate(float /*dt*/) {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    /// Right before a scene's objects are torn down, and after the new one is built.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    virtual void OnPause(bool /*paused*/) {}
};

/// Settings of an engine instance.
struct EngineSettings {
    float fixedDeltaTime = 0.02f;
    /// Longest frame delta the loop accepts (seconds); longer gaps are clamped.
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Cap on physics steps per frame.
    int maxFixedStepsPerFrame = 8;
    bool headless = true;
};

/// The engine: owns scenes and objects, the clock, the systems and the frame loop.
/// One engine is current at a time; the static facades (Time, SceneManager, Object::Destroy...)
/// reach it. Destroying it tears everything down and resets static caches.
class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock, EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull() { return s_current; }

    /// Runs one frame in the documented order (docs/frame.md).
    void Frame();
    /// Loads a scene now (outside a frame), as at start-up.
    void LoadSceneNow(const std::string& name);
    void LoadSceneNow(int buildIndex);

    /// Raises the app's pause hooks (paused = true on pause, false on resume).
    void Pause(bool paused);
    bool paused() const { return paused_; }
    /// The game's own pause (a pause menu), unlike the app's pause: frames go on, but the game's
    /// scaled and real-time clocks stand still (no wait, timer, tween, advert or delayed destroy
    /// falls due), and only the behaviours of objects marked `runsWhilePaused` (and their
    /// children) get their Start, Update, LateUpdate and routines; there are no fixed steps,
    /// animation, navigation or tweens. Input, UI dispatch and drawing go on. When it ends the
    /// game carries on as if the paused frames had never been: every clock reads what it read
    /// before. No app pause hooks are raised. A scene load ends it.
    void SetGamePaused(bool paused);
    /// Whether the current frame is a paused one (a pause asked for takes effect from the next
    /// frame, and so does its end).
    bool gamePaused() const { return gamePaused_; }
    /// Whether a game pause is on, or asked for from the next frame.
    bool gamePauseWanted() const { return pauseWanted_; }
    /// Real seconds spent in game pauses so far (the clock's reading minus the game's).
    double gamePausedSeconds() const { return heldSeconds_; }
    /// Raises the app's quit hooks once and marks the run as quitting.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    /// Raised after the quit hooks and on pause changes (for the save-file store, the runner).
    Event<> onQuit;
    Event<bool> onPause;
    /// Raised when a scene finished loading (its creation hooks have run).
    Event<const Scene&> onSceneLoaded;

    // Systems.
    template <class T>
    T* GetSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T, class... A>
    T* AddSystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = s.get();
        systemsByType_[std::type_index(typeid(T))] = raw;
        InsertSystem(std::move(s));
        return raw;
    }
    template <class T>
    T* GetOrAddSystem() {
        if (T* s = GetSystem<T>()) return s;
        return AddSystem<T>();
    }

    // Scenes.
    int RegisterScene(std::string name, std::function<void()> build);
    const std::vector<SceneInfo>& buildList() const { return buildList_; }
    int BuildIndexOf(const std::string& name) const;
    void RequestLoad(int buildIndex);
    const Scene& activeScene() const { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }

    // Objects.
    const std::vector<GameObject*>& allObjects() const { return objects_; }
    /// Changes whenever an object is created or a component joins or leaves an object: while it
    /// stays, every object's component list stays as it was.
    std::uint64_t structureVersion() const { return structureVersion_; }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        // Every component of type T, alive or not, active or not, is listed again only after a
        // component of type T joined an object or was freed; each call then filters the list
        // instead of testing the type of every component of every object.
        TypeCache& cache = typeCaches_[std::type_index(typeid(T))];
        if (!cache.fresh) {
            cache.holds = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
            cache.items.clear();
            for (GameObject* go : objects_) {
                if (!go || !go->alive()) continue;
                for (auto& c : go->components()) {
                    if (auto* t = dynamic_cast<T*>(c.get()))
                        cache.items.push_back({c.get(), dynamic_cast<Behaviour*>(c.get()), static_cast<void*>(t)});
                }
            }
            cache.fresh = true;
            cache.listing = ++typeListings_;
        }
        std::vector<T*> out;
        for (const TypeCache::Item& item : cache.items) {
            if (!item.component->alive()) continue;
            GameObject* go = item.component->gameObject();
            if (!go->alive()) continue;
            if (!includeInactive) {
                if (!go->activeInHierarchy()) continue;
                if (item.behaviour && !item.behaviour->enabled()) continue;
            }
            out.push_back(static_cast<T*>(item.typed));
        }
        return out;
    }
    void DestroyLater(Object* obj, float delay);
    void MarkPersistent(GameObject* go);

    // Time.
    double realtime() const { return realtime_; }
    double scaledTime() const { return scaledTime_; }
    float deltaTime() const { return inFixedStep_ ? settings_.fixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    long frameCount() const { return frame_; }
    /// True while Frame() runs (a wait begun between frames may end in the coming frame).
    bool inFrame() const { return inFrame_; }
    EngineSettings& settings() { return settings_; }
    Clock& clock() { return *clock_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Routines (used by Behaviour).
    RoutineHandle StartRoutine(Behaviour* owner, Routine r);
    void StopRoutines(Behaviour* owner);
    void StopRoutine(const RoutineHandle& h);

    // Construction scopes (used by prefabs and scene builders).
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();
    bool constructing() const { return constructionDepth_ > 0; }

    // Internal hooks for GameObject/Behaviour.
    void OnObjectCreated(GameObject* go);
    void OnComponentAdded(Component* c);
    /// A component joins an object's list (before its attach hook runs).
    void OnComponentAttaching(const Component* c) {
        ++structureVersion_;
        TypeListsChange(c);
    }
    void RefreshBehaviour(Behaviour* b);
    void OnHierarchyActiveChanged(GameObject* go);
    Scene* sceneForNewObjects() const { return activeScene_.get(); }

private:
    void InsertSystem(std::unique_ptr<EngineSystem> s);
    /// The systems in phase order. A phase walks the list it started with: a system added
    /// meanwhile gets a new list and the old one lives on until the next frame begins.
    const std::vector<EngineSystem*>& SystemSnapshot() const { return systemList_; }
    void RunStarts();
    void RunFixedSteps();
    void RunRoutines(bool endOfFrame);
    void ResumeEntry(const std::shared_ptr<RoutineEntry>& e);
    bool WaitDone(WaitState& w, bool endOfFrame);
    void ProcessDestroys();
    void DestroyNow(std::vector<Object*> targets);
    void CollectTree(GameObject* go, std::vector<GameObject*>& out);
    void TearDownScene(Scene* scene);
    void DoLoad(int buildIndex);
    void Compact();
    /// The end of every frame, paused or not: end-of-frame waits and hooks, destroys, a pending
    /// scene load, list compaction, the frame count.
    void EndFrame();
    template <class F>
    void ForEachLive(F&& f);
    /// A frame hook's dispatch list: the engine indices of the behaviours that may have the hook
    /// (creation order), the ones found to have Behaviour's empty hook left out.
    struct HookList {
        std::vector<std::size_t> entries;
        unsigned emptyBit = 0;
        const char* name = "";
    };
    /// Calls the hook on every live behaviour of the list, in creation order.
    template <class Call>
    void RunHook(HookList& list, Call&& call);
    void CallSafely(const char* hook, Behaviour* b, const std::function<void()>& f);
    /// Whether `b` runs now: always, or while the game is paused only under `runsWhilePaused`.
    bool RunsNow(Behaviour* b) const;
    void PausedFrame();
    void EachRunning(void (*hook)(Behaviour*), const char* name);

    std::unique_ptr<Clock> clock_;
    EngineSettings settings_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemList_;
    std::vector<std::vector<EngineSystem*>> retiredSystemLists_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;

    std::vector<SceneInfo> buildList_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    int pendingLoad_ = -1;
    std::uint64_t nextSceneHandle_ = 1;

    std::vector<std::unique_ptr<GameObject>> owned_;  // creation order
    std::vector<GameObject*> objects_;                // creation order, null once freed
    std::vector<Behaviour*> behaviours_;              // creation order, null once freed
    HookList fixedUpdates_{{}, Behaviour::kEmptyFixedUpdate, "FixedUpdate"};
    HookList updates_{{}, Behaviour::kEmptyUpdate, "Update"};
    HookList lateUpdates_{{}, Behaviour::kEmptyLateUpdate, "LateUpdate"};
    /// Bumped whenever an object or component is created or freed.
    std::uint64_t structureVersion_ = 0;
    /// FindObjectsOfType's list of one type.
    struct TypeCache {
        struct Item {
            Component* component;
            Behaviour* behaviour;  // the same component, when it is one
            void* typed;           // the same component as the listed type
        };
        /// Whether a component is of the listed type.
        bool (*holds)(const Component*) = nullptr;
        /// False until listed, and again once a component of the type joins an object or is freed.
        bool fresh = false;
        /// When it was listed (the count of listings so far then).
        std::uint64_t listing = 0;
        std::vector<Item> items;
    };
    mutable std::unordered_map<std::type_index, TypeCache> typeCaches_;
    mutable std::uint64_t typeListings_ = 0;
    /// The lists of the types `c` is of are to be made again (it joins an object, or it is to be freed).
    void TypeListsChange(const Component* c) {
        for (auto& [type, cache] : typeCaches_)
            if (cache.fresh && cache.holds(c)) cache.fresh = false;
    }
    /// Lists made after the `listing`-th (while components were being freed) are to be made again.
    void TypeListsMadeSince(std::uint64_t listing) {
        for (auto& [type, cache] : typeCaches_)
            if (cache.listing > listing) cache.fresh = false;
    }
    std::vector<Behaviour*> pendingStart_;
    std::vector<Component*> constructionQueue_;
    int constructionDepth_ = 0;

    struct DelayedDestroy {
        Object* target;
        std::shared_ptr<LifeToken> life;
        double due;  // scaled time
    };
    std::vector<DelayedDestroy> delayed_;
    struct QueuedDestroy {
        Object* target;
        std::shared_ptr<LifeToken> life;  // the target may be freed by an earlier teardown
    };
    std::vector<QueuedDestroy> destroyQueue_;
    bool compactNeeded_ = false;

    std::vector<std::shared_ptr<RoutineEntry>> routines_;

    double realtime_ = 0, lastRealtime_ = 0, scaledTime_ = 0, fixedAccumulator_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    long frame_ = 0;
    bool firstFrame_ = true;
    bool inFixedStep_ = false;
    bool inFrame_ = false;
    bool paused_ = false;
    bool gamePaused_ = false, pauseWanted_ = false;
    double heldSince_ = 0, heldSeconds_ = 0;  // clock readings: the game pause's start, its total
    bool quitRequested_ = false;
    bool tearingDown_ = false;

    static inline Engine* s_current = nullptr;
};

/// All active components of type T in creation order (disabled behaviours skipped).
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::current().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    auto v = Engine::current().FindObjectsOfType<T>(includeInactive);
    return v.empty() ? nullptr : v.front();
}

}  // namespace engine

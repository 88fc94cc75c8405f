#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"

namespace Tamsel {

/// Scene singleton: a behaviour reached through `T::instance`, set by its creation hook.
///
/// There is no check for an existing instance: a second one in the same scene takes over
/// `instance` and both keep running. Nothing clears `instance` when the scene unloads; the handle
/// then reads null until the next scene's creation hook sets it again.
template <class T>
class Singleton : public engine::Behaviour {
public:
    static inline engine::Ref<T> instance;

protected:
    /// Subclasses that override it call the base first.
    void Awake() override {
        static const bool resetRegistered = [] {
            engine::RegisterStaticReset([] { instance.reset(); });
            return true;
        }();
        (void)resetRegistered;
        instance = GetComponent<T>();
    }
};

}  // namespace Tamsel

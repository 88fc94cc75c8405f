#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"

namespace Tamsel {

/// Persistent singleton: the first one created keeps itself in `T::instance` and marks its
/// object to survive scene loads; a later one destroys its whole scene object.
///
/// The destruction takes effect after the current frame's hooks (after a scene load's creation
/// hooks), so code a subclass runs after the base call still runs once for the duplicate; keep it
/// harmless (guard one-time set-up, or test `isInstance()`).
template <class T>
class ManagerSingleton : public engine::Behaviour {
public:
    static inline engine::Ref<T> instance;

    /// Whether this component is the kept instance (false for a duplicate on its way out).
    bool isInstance() const { return instance.get() == static_cast<const T*>(this); }

protected:
    /// Subclasses that override it call the base first.
    void Awake() override {
        static const bool resetRegistered = [] {
            engine::RegisterStaticReset([] { instance.reset(); });
            return true;
        }();
        (void)resetRegistered;
        if (!instance) {
            instance = GetComponent<T>();
            engine::Object::DontDestroyOnLoad(gameObject());
        } else {
            engine::Object::Destroy(gameObject());
        }
    }
};

}  // namespace Tamsel

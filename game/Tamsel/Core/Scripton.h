#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"
#include "engine/math/Color.h"
#include "game/Tamsel/Core/String.h"
#include "game/Tamsel/Core/TypeName.h"

namespace Tamsel {

/// Self-creating singleton: the first access to `instance()` creates a scene object named
/// "----------" + the type's simple name + "----------", adds T to it and keeps it across scene
/// loads for the rest of the run.
template <class T>
class Scripton : public engine::Behaviour {
public:
    static constexpr const char* pattern = "----------";
    static inline engine::Ref<T> _instance;

    /// The instance, created on first use (and again if it was destroyed).
    static T* instance() {
        static const bool resetRegistered = [] {
            engine::RegisterStaticReset([] { _instance.reset(); });
            return true;
        }();
        (void)resetRegistered;
        if (!_instance) {
            auto* go = engine::GameObject::Create(std::string(pattern) + TypeName<T>() + pattern);
            _instance = go->template AddComponent<T>();
            engine::Object::DontDestroyOnLoad(go);
        }
        return _instance.get();
    }

    /// Creates the instance if there is none and logs "<object name> Initialized." in blue;
    /// does nothing (and logs nothing) when it exists.
    static void Init() {
        if (_instance) return;
        T* created = instance();
        engine::Debug::Log(String::color(created->gameObject()->name + " Initialized.", engine::Color::blue()));
    }
};

}  // namespace Tamsel

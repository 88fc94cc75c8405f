/*
 * Gives each engine object its id and a shared liveness token, and hands requests for destruction
 * or persistence to the current Engine.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
std::uint64_t g_nextId = 1;
}

Object::Object() : id_(g_nextId++), life_(std::make_shared<LifeToken>()) {}

// Handles co-own the token, so it outlives the object and they can still read it as dead.
Object::~Object() { life_->alive = false; }

void Object::Destroy(Object* obj, float delay) {
    if (!obj || !obj->alive()) return;
    Engine::current().DestroyLater(obj, delay);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj || !obj->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        Engine::current().MarkPersistent(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        Engine::current().MarkPersistent(c->gameObject());
    }
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

/// Shared liveness flag of an engine object; handles read null once it is cleared.
struct LifeToken {
    bool alive = true;
};

/// Thrown when code reaches through a handle whose object is gone.
class NullReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Base of everything the engine owns and hands out by handle: scene objects, components, assets.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Unique per run, increasing in creation order.
    std::uint64_t GetInstanceID() const { return id_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    bool alive() const { return life_->alive; }

    /// Destroys a scene object or a component after the current frame's hooks, or after
    /// `delay` seconds of scaled time.
    static void Destroy(Object* obj, float delay = 0.0f);
    /// Keeps the root of a scene object alive across scene loads.
    static void DontDestroyOnLoad(Object* obj);

protected:
    void Kill() { life_->alive = false; }
    friend class Engine;

private:
    std::uint64_t id_;
    std::shared_ptr<LifeToken> life_;
};

/// A handle to an engine object: reads as null once the object is destroyed (or its scene unloaded).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Object*>(p)->lifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& o) : ptr_(o.get()) {
        if (ptr_) life_ = static_cast<const Object*>(ptr_)->lifeToken();
    }

    /// The object, or nullptr when it is gone.
    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) throw NullReference("reference to a destroyed or missing object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    /// True when the handle was set at some point and is not a plain null (even if the object died).
    bool assigned() const { return ptr_ != nullptr; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator!=(const Ref& a, std::nullptr_t) { return a.get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator!=(const Ref& a, const Ref& b) { return a.get() != b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator!=(const Ref& a, const T* b) { return a.get() != b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace engine

#pragma once
#include "game/Tamsel/Core/ManagerSingleton.h"

namespace Tamsel {

/// A persistent start-up component that initialises one ad settings asset once per run: its
/// creation hook registers the singleton (a later copy destroys its object), its start hook
/// calls Init.
template <class T>
class AdsInitiator : public ManagerSingleton<T> {
protected:
    void Awake() override { ManagerSingleton<T>::Awake(); }
    void Start() override { Init(); }
    virtual void Init() = 0;
};

}  // namespace Tamsel

#pragma once
#include "engine/core/Resources.h"

namespace Tamsel {

/// The abstract base of settings-asset singletons: what every one of them does once, on its
/// first `Init()`.
class ScriptableSingletonBase : public engine::ScriptableObject {
public:
    virtual void OnInitialized() = 0;
};

}  // namespace Tamsel

#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/Tamsel/File/LoaderData.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

/// The launch screen's consent flow. On the first launch it shows the privacy-policy popup; once
/// the policy is accepted (now or on an earlier launch, remembered in `Loader::Data`) it waits
/// `delay` seconds of real time and loads `sceneToLoad`. Its object survives scene loads.
///
/// The acceptance reaches the disk only through the save-file store's quit (and, by setting,
/// pause) handling: a run killed after the press shows the popup again next time.
class Loader : public engine::Behaviour {
public:
    using Data = LoaderData;

    /// The live loader (set by the creation hook; null once destructed).
    static inline engine::Ref<Loader> instance;

    /// The consent popup, inactive until needed (scene-set).
    engine::Ref<engine::GameObject> policyPopup;
    /// Opens the policy page.
    engine::Ref<engine::Button> policyBtn;
    /// Accepts the policy.
    engine::Ref<engine::Button> acceptPolicyBtn;
    /// Address of the policy page (http, https, or the file:// address of the app's own privacy page,
    /// which the launch scene ships).
    std::string policyUrl;
    /// Real-time seconds between acceptance (or the start, when accepted before) and the load.
    float delay = 2;
    /// The scene loaded next.
    std::string sceneToLoad;

    /// Clears `instance` and destroys the loader's object (for scene bindings).
    void Destruct();

protected:
    void Awake() override;
    void Start() override;

private:
    void OpenPolicy();
    void LoadGame();
};

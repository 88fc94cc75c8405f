/*
 * Takes the launch screen from policy consent to the next scene. Awake keeps the object across
 * loads and publishes it as `instance`; Start wires the buttons and either shows the popup or goes
 * straight on. A fresh acceptance and a remembered one both end in LoadGame, which schedules the
 * load.
 */
#include "game/App/Loader.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Trace.h"
#include "engine/platform/OpenUrl.h"
#include "engine/ui/Button.h"
#include "game/Tamsel/Core/Delegate.h"

void Loader::Awake() {
    static const bool resetRegistered = [] {
        engine::RegisterStaticReset([] { instance.reset(); });
        return true;
    }();
    (void)resetRegistered;
    engine::Object::DontDestroyOnLoad(gameObject());
    instance = this;
}

void Loader::Start() {
    policyBtn->onClick.AddListener([this] { OpenPolicy(); });
    acceptPolicyBtn->onClick.AddListener([this] {
        Data::instance()->isPolicyAccepted = true;
        LoadGame();
    });
    if (Data::instance()->isPolicyAccepted) {
        LoadGame();
    } else {
        policyPopup->SetActive(true);
    }
}

void Loader::OpenPolicy() {
    // The address is scene content, but it still goes to the browser only as an http(s) address
    // or as the app's own local page.
    if (!engine::IsOpenableUrl(policyUrl)) {
        engine::Debug::LogWarning(
            "Loader: the policy address is not an http, https or app page address; nothing was opened");
        return;
    }
    // Emitted ahead of the attempt, so the trace holds the request whether or not a browser
    // starts.
    engine::Trace::Emit("open", engine::Json{{"url", policyUrl}});
    if (!engine::OpenUrl(policyUrl, engine::Engine::current().settings().headless))
        engine::Debug::LogWarning("Loader: no browser could be started for the policy page");
}

void Loader::LoadGame() {
    if (policyPopup) policyPopup->SetActive(false);
    Tamsel::Delegate::Schedule(this, delay, [this] { engine::SceneManager::LoadScene(sceneToLoad); });
}

void Loader::Destruct() {
    // Cleared by hand first, so that `instance` stops leading to the loader before its object is
    // destroyed.
    instance.reset();
    engine::Object::Destroy(gameObject());
}

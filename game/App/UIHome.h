#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

/// The home screen: its buttons open the app's modes, each a scene of its own.
class UIHome : public engine::Behaviour {
public:
    /// Plays the button sound, asks the ad pacing for an advert, then loads `scene` (at the end
    /// of the frame; nobody waits for the advert). A scene that is not in this build logs an
    /// error and changes nothing: no sound, no advert, the home screen stays.
    void LoadScene(const std::string& scene);
    /// Opens one of the registered arena levels ("Game_0" .. "Game_9") at random, as LoadScene;
    /// with none registered, logs an error and stays.
    void LoadRandomLevel();
    /// The arena levels in this build, in digit order.
    static std::vector<std::string> ArenaLevels();
};

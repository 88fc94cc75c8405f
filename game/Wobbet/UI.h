#pragma once
#include "game/Tamsel/Core/Singleton.h"

namespace Wobbet {

/// STAND-IN until the HUD lands (the match module replaces this file): the arena HUD.
class UI : public Tamsel::Singleton<UI> {
public:
    /// Re-triggers the kill alert and lights one tally icon per kill (`score` = kill count).
    void AlertScore(int score) { lastAlert = score; }
    /// The stand-in remembers the last alert.
    int lastAlert = -1;
};

}  // namespace Wobbet

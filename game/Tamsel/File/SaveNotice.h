#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace Tamsel {

/// The on-screen notice that progress is not being saved: a strip at the top of the screen
/// reading "Progress can't be saved: " + the reason, above every game canvas and below the
/// adverts, shown once per run for `kSeconds` of real time (the log keeps the full error line).
/// It survives scene loads and catches no touches.
class SaveNotice : public engine::Behaviour {
public:
    static constexpr float kSeconds = 8.0f;
    /// The notice's text for a reason.
    static std::string TextFor(const std::string& reason);
    /// Shows the notice the first time it is called in a run (needs a running engine); later
    /// calls in the same run do nothing.
    static void Show(const std::string& reason);

protected:
    void Update() override;

private:
    float shownAt_ = 0;
};

}  // namespace Tamsel

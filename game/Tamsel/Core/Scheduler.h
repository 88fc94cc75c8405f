#pragma once
#include "engine/core/Behaviour.h"

namespace Tamsel {

/// Deactivates or destroys its own scene object `scheduler.time` seconds of real time after each
/// enable. Every enable starts a fresh countdown; deactivating the object drops the pending one.
class Scheduler : public engine::Behaviour {
public:
    enum class Event : int { Deactive = 0, Destroy = 1 };

    struct Data {
        /// Seconds of real time from enable to the event.
        float time = 0.0f;
        Scheduler::Event Event = Scheduler::Event::Deactive;
    };

    /// Set in the scene.
    Data scheduler;

protected:
    void OnEnable() override;

private:
    void HandleSchedulerEvent();
};

}  // namespace Tamsel

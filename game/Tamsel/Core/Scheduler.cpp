/*
 * Counts down in real time from each enable, then applies the configured event to its own object.
 */
#include "game/Tamsel/Core/Scheduler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/Tamsel/Core/Delegate.h"

namespace Tamsel {

// Capturing `this` relies on the countdown running on this same component.
void Scheduler::OnEnable() { Delegate::Schedule(this, scheduler.time, [this] { HandleSchedulerEvent(); }); }

void Scheduler::HandleSchedulerEvent() {
    switch (scheduler.Event) {
        case Event::Destroy: engine::Object::Destroy(gameObject()); break;
        case Event::Deactive: gameObject()->SetActive(false); break;
    }
}

}  // namespace Tamsel

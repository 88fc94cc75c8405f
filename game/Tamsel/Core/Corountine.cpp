/*
 * Hands a routine over to the component the caller picked, checking for null before the owner is
 * dereferenced.
 */
#include "game/Tamsel/Core/Corountine.h"

#include <stdexcept>
#include <utility>

namespace Tamsel {

engine::RoutineHandle Corountine::Invoke(engine::Routine routine, engine::Behaviour* owner) {
    if (owner == nullptr) throw std::invalid_argument("Corountine::Invoke needs an owner component");
    return owner->StartCoroutine(std::move(routine));
}

}  // namespace Tamsel
